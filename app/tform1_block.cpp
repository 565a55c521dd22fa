// SPDX-License-Identifier: MIT
// The configuration the panels hold, the panels showing a configuration, and the
// parameter block built from the one and spread over the other.
#include "app/tform1.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "app/cp1250_text.h"
#include "app/module_texts.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "config/field_conversion.h"
#include "config/panel_states.h"

namespace kavlo {
namespace {

std::string DelayFieldName(int input) {
    return "zakasnitev " + std::to_string(input + 1) + ". vhoda";
}

}  // namespace

Configuration TForm1::PanelConfiguration() {
    Configuration c;
    // Texts as they stand: the entry rules have already shaped them.
    c.pin = ToCp1250(Edit_pin->text());
    c.accessCode = ToCp1250(Edit_dostop->text());
    for (int k = 0; k < kGsmNumbers; ++k) {
        c.gsmNumber[k] = ToCp1250(Edit_GSM[k]->text());
        c.systemMessageTo[k] = CheckBox_Gdsf[k]->isChecked();   // enabled or not
    }
    c.duplicateSystemMessages = CheckBox_podv_p_sist_s->isChecked();
    c.listenIn = CheckBox_st_zvonenj->isChecked();
    // Read even with listen-in off, although the block then stores 0.
    c.ringCount = ParseByteNumber(ToCp1250(ComboBox_st_zvonenj->currentText()), "število zvonenj");
    c.callMinutes =
        ParseByteNumber(ToCp1250(Edit_trajanje_govorne_zveze->text()), "trajanje govorne zveze");
    for (int n = 0; n < kInputs; ++n) {
        InputSetting& in = c.input[n];
        in.message = ToCp1250(Edit_vs[n]->text());
        for (int k = 0; k < kGsmNumbers; ++k) in.sendTo[k] = CheckBox_vG[n][k]->isChecked();
        in.repeatAlert = CheckBox_vvp[n]->isChecked();
        in.repeatCancel = CheckBox_vpp[n]->isChecked();
        in.longDelay = ParseDelayText(ToCp1250(ComboBox_vcr[n]->currentText()), DelayFieldName(n));
    }
    return c;
}

void TForm1::ShowConfiguration(const Configuration& c) {
    // Texts go through setText so that the filters and the GSM cascade run; check boxes
    // are set directly, so the recipient rule does not. Number 1 comes before the others,
    // so the cascade starts from it.
    Edit_pin->setText(FromCp1250(c.pin));
    Edit_dostop->setText(FromCp1250(c.accessCode));
    for (int k = 0; k < kGsmNumbers; ++k) Edit_GSM[k]->setText(FromCp1250(c.gsmNumber[k]));
    for (int k = 0; k < kGsmNumbers; ++k) CheckBox_Gdsf[k]->setChecked(c.systemMessageTo[k]);
    CheckBox_st_zvonenj->setChecked(c.listenIn);
    ComboBox_st_zvonenj->setCurrentText(QString::number(c.ringCount));
    ComboBox_st_zvonenj->setEnabled(EnableStates(c).ringCountOpen);
    Edit_trajanje_govorne_zveze->setText(QString::number(c.callMinutes));
    CheckBox_podv_p_sist_s->setChecked(c.duplicateSystemMessages);
    for (int n = 0; n < kInputs; ++n) {
        const InputSetting& in = c.input[n];
        Edit_vs[n]->setText(FromCp1250(in.message));
        for (int k = 0; k < kGsmNumbers; ++k) CheckBox_vG[n][k]->setChecked(in.sendTo[k]);
        CheckBox_vvp[n]->setChecked(in.repeatAlert);
        CheckBox_vpp[n]->setChecked(in.repeatCancel);
        ComboBox_vcr[n]->setCurrentText(in.longDelay ? QStringLiteral("10s") : QStringLiteral("1s"));
    }
}

ParameterBlock TForm1::BuildParameterBlock(BlockMode mode) {
    return EncodeParameterBlock(PanelConfiguration(), mode);
}

bool TForm1::ApplyParameterBlock(BlockMode mode, const QByteArray& text) {
    if (!Novakonfiguracija1Click()) return false;

    ParameterBlock block{};   // a short text is extended with 0
    std::memcpy(block.data(), text.constData(),
                static_cast<std::size_t>(std::min<qsizetype>(text.size(), kBlockSize)));
    const DecodeResult decoded = DecodeParameterBlock(block, mode);
    // A decode stopped at a damaged message leaves what follows it as in a new
    // configuration, which is what the panels then show.
    ShowConfiguration(decoded.configuration);
    if (decoded.error) {
        ShowException(std::runtime_error(*decoded.error));
        return false;
    }
    if (!decoded.checksumOk)
        dialogs().message(MessageKind::Error, kParameterError);
    ClearModified();
    return true;
}

}  // namespace kavlo

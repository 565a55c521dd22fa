// SPDX-License-Identifier: MIT
// The entry rules of the panels: every handler marks the configuration modified first;
// number boxes keep digits only, message boxes lose the letters č ć š ž đ, the GSM
// enabling cascade opens what the entered numbers allow, at least one GSM number keeps
// the right to system messages, and the ring count is offered only while listen-in is on.
//
// The edit boxes report changes synchronously, also for texts set by code, so a filter's
// rewrite re-enters its own handler (which then finds nothing to do) and each cascade
// step runs the next handler in full.
#include <QComboBox>
#include <QLineEdit>

#include <vector>

#include "app/cp1250_text.h"
#include "app/configuration_panels.h"
#include "app/tform1.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "config/entry_filters.h"

namespace kavlo {
namespace {

const QString kSystemRecipientWarning =
    QStringLiteral("OPOZORILO: Dstop do sistemskih funkcij mora biti omogočen vsaj na eni GSM številki!");

}  // namespace

void TForm1::ConnectPanelHandlers() {
    const ConfigurationPanels& p = *panels_;
    // Kept in panelConnections_, which ends them before the window's base classes go.
    auto bind = [this](auto* sender, auto signal, auto handler) {
        panelConnections_ << connect(sender, signal, this, handler);
    };
    for (int k = 0; k < kGsmNumbers; ++k) bind(p.Edit_GSM[k], &NotifyingEdit::changed, [this, k] { Edit_GSMNChange(k); });
    bind(p.Edit_pin, &NotifyingEdit::changed, &TForm1::Edit_pinChange);
    bind(p.Edit_dostop, &NotifyingEdit::changed, &TForm1::Edit_dostopChange);
    bind(p.Edit_trajanje_govorne_zveze, &NotifyingEdit::changed, &TForm1::Edit_trajanje_govorne_zvezeChange);
    for (int n = 0; n < kInputs; ++n) bind(p.Edit_vs[n], &NotifyingEdit::changed, [this, n] { Edit_vNsChange(n); });

    // A change the user makes to any box (mouse, space bar) counts at once, wherever the
    // focus goes next; the rules follow on the release or when the focus leaves the box.
    // Code sets boxes with setChecked, which reports no click.
    for (HandlerCheckBox* box : findChildren<HandlerCheckBox*>())
        bind(box, &QAbstractButton::clicked, &TForm1::MarkModified);

    for (int k = 0; k < kGsmNumbers; ++k) {
        bind(p.CheckBox_Gdsf[k], &HandlerCheckBox::mouseUp, [this, k] { CheckBox_GNdsfMouseUp(k); });
        bind(p.CheckBox_Gdsf[k], &HandlerCheckBox::exitFocus, [this, k] { CheckBox_GNdsfExit(k); });
    }
    // This box shares the handler of the first number's box.
    bind(p.CheckBox_podv_p_sist_s, &HandlerCheckBox::mouseUp, [this] { CheckBox_GNdsfMouseUp(0); });
    bind(p.CheckBox_podv_p_sist_s, &HandlerCheckBox::exitFocus, &TForm1::CheckBox_podv_p_sist_sExit);
    bind(p.CheckBox_st_zvonenj, &HandlerCheckBox::mouseUp, &TForm1::CheckBox_st_zvonenjMouseUp);
    bind(p.CheckBox_st_zvonenj, &HandlerCheckBox::exitFocus, &TForm1::CheckBox_st_zvonenjExit);

    for (int n = 0; n < kInputs; ++n) {
        std::vector<HandlerCheckBox*> row(p.CheckBox_vG[n].begin(), p.CheckBox_vG[n].end());
        row.push_back(p.CheckBox_vvp[n]);
        row.push_back(p.CheckBox_vpp[n]);
        for (HandlerCheckBox* box : row) {
            bind(box, &HandlerCheckBox::mouseUp, &TForm1::CheckBox_vXxxxMouseUp);
            bind(box, &HandlerCheckBox::exitFocus, &TForm1::CheckBox_vXxxxExit);
        }
    }

    // The combo boxes report what the user types or picks; texts set by code belong to
    // the reset and the spreading of a block, which settle the flag themselves.
    auto bindCombo = [&bind](QComboBox* combo, const std::function<void()>& handler) {
        bind(combo->lineEdit(), &QLineEdit::textEdited, [handler] { handler(); });
        bind(combo, &QComboBox::activated, [handler] { handler(); });
    };
    bindCombo(p.ComboBox_st_zvonenj, [this] { ComboBox_st_zvonenjChange(); });
    for (int n = 0; n < kInputs; ++n) bindCombo(p.ComboBox_vcr[n], [this, n] { ComboBox_vNcrChange(n); });
}

// ---------------------------------------------------------------- edit boxes

// Each step of the cascade runs the next number's handler in full.
void TForm1::Edit_GSMNChange(int k) {
    MarkModified();
    ApplyEntryFilter(panels_->Edit_GSM[k], FilterNumberText);
    panels_->applyGsmStates(k);
    if (k + 1 < kGsmNumbers) Edit_GSMNChange(k + 1);
}

void TForm1::Edit_pinChange() {
    MarkModified();
    ApplyEntryFilter(panels_->Edit_pin, FilterNumberText);
}

void TForm1::Edit_dostopChange() {
    MarkModified();
    ApplyEntryFilter(panels_->Edit_dostop, FilterNumberText);
}

void TForm1::Edit_vNsChange(int n) {
    MarkModified();
    ApplyEntryFilter(panels_->Edit_vs[n], FilterMessageText);
}

void TForm1::Edit_trajanje_govorne_zvezeChange() { MarkModified(); }

void TForm1::ApplyEntryFilter(NotifyingEdit* edit, FilterResult (*filter)(const std::string&)) {
    const FilterResult result = filter(ToCp1250(edit->text()));
    if (!result.changed) return;
    edit->setText(FromCp1250(result.text));   // runs the box's handler again
    edit->setCursorPosition(result.caret);
}

// ---------------------------------------------------------------- system recipients

bool TForm1::CheckSystemRecipients() {
    if (panels_->anySystemRecipient()) return true;
    dialogs().message(MessageKind::Warning, kSystemRecipientWarning);
    return false;
}

void TForm1::CheckBox_GNdsfMouseUp(int k) {
    MarkModified();
    if (!CheckSystemRecipients()) panels_->CheckBox_Gdsf[k]->setChecked(true);
}

void TForm1::CheckBox_GNdsfExit(int k) { CheckBox_GNdsfMouseUp(k); }

// Passing through this box marks the configuration modified, as for every other box.
void TForm1::CheckBox_podv_p_sist_sExit() { MarkModified(); }

// ---------------------------------------------------------------- listen-in

void TForm1::CheckBox_st_zvonenjMouseUp() {
    MarkModified();
    panels_->applyRingCountState();
}

void TForm1::CheckBox_st_zvonenjExit() { CheckBox_st_zvonenjMouseUp(); }

// ---------------------------------------------------------------- the rest

void TForm1::ComboBox_st_zvonenjChange() { MarkModified(); }

void TForm1::ComboBox_vNcrChange(int) { MarkModified(); }

void TForm1::CheckBox_vXxxxMouseUp() { MarkModified(); }

void TForm1::CheckBox_vXxxxExit() { MarkModified(); }

}  // namespace kavlo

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
#include "app/palette_colours.h"
#include "app/tform1.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "config/entry_filters.h"
#include "config/panel_states.h"

namespace kavlo {
namespace {

const QString kSystemRecipientWarning =
    QStringLiteral("OPOZORILO: Dstop do sistemskih funkcij mora biti omogočen vsaj na eni GSM številki!");

// The record as far as the cascade depends on it: the GSM numbers as their boxes hold them.
Configuration GsmNumbersOf(const TForm1& w) {
    Configuration c;
    for (int k = 0; k < kGsmNumbers; ++k) c.gsmNumber[k] = ToCp1250(w.Edit_GSM[k]->text());
    return c;
}

void SetGridColumnEnabled(TForm1& w, int k, bool enabled) {
    for (auto& row : w.CheckBox_vG) row[k]->setEnabled(enabled);
}

// Step k (0-based) of the GSM enabling cascade: the controls of number k and the next
// number's box as the record's enable states have them.
void GsmCascadeStep(TForm1& w, int k) {
    const PanelStates states = EnableStates(GsmNumbersOf(w));
    const bool usable = states.gsmNumberUsable[k];

    if (k + 1 < kGsmNumbers) w.SetEditEnabled(w.Edit_GSM[k + 1], states.gsmNumberOpen[k + 1]);
    w.CheckBox_Gdsf[k]->setEnabled(usable);
    if (!usable) {
        // Number 1 keeps its tick: without numbers, system messages still go to it.
        if (k > 0) w.CheckBox_Gdsf[k]->setChecked(false);
        if (k + 1 < kGsmNumbers) {
            w.CheckBox_Gdsf[k + 1]->setChecked(false);
            w.CheckBox_Gdsf[k + 1]->setEnabled(states.gsmNumberUsable[k + 1]);
        }
    }
    SetGridColumnEnabled(w, k, usable);
    if (k == 0) {
        for (int n = 0; n < kInputs; ++n) {
            w.SetEditEnabled(w.Edit_vs[n], states.inputsOpen);
            w.CheckBox_vvp[n]->setEnabled(states.inputsOpen);
            w.CheckBox_vpp[n]->setEnabled(states.inputsOpen);
            w.ComboBox_vcr[n]->setEnabled(states.inputsOpen);
        }
    }
}

}  // namespace

void TForm1::ConnectPanelHandlers() {
    // Kept in panelConnections_, which ends them before the window's base classes go.
    auto bind = [this](auto* sender, auto signal, auto handler) {
        panelConnections_ << connect(sender, signal, this, handler);
    };
    for (int k = 0; k < kGsmNumbers; ++k) bind(Edit_GSM[k], &NotifyingEdit::changed, [this, k] { Edit_GSMNChange(k); });
    bind(Edit_pin, &NotifyingEdit::changed, &TForm1::Edit_pinChange);
    bind(Edit_dostop, &NotifyingEdit::changed, &TForm1::Edit_dostopChange);
    bind(Edit_trajanje_govorne_zveze, &NotifyingEdit::changed, &TForm1::Edit_trajanje_govorne_zvezeChange);
    for (int n = 0; n < kInputs; ++n) bind(Edit_vs[n], &NotifyingEdit::changed, [this, n] { Edit_vNsChange(n); });

    // A change the user makes to any box (mouse, space bar) counts at once, wherever the
    // focus goes next; the rules follow on the release or when the focus leaves the box.
    // Code sets boxes with setChecked, which reports no click.
    for (HandlerCheckBox* box : findChildren<HandlerCheckBox*>())
        bind(box, &QAbstractButton::clicked, &TForm1::MarkModified);

    for (int k = 0; k < kGsmNumbers; ++k) {
        bind(CheckBox_Gdsf[k], &HandlerCheckBox::mouseUp, [this, k] { CheckBox_GNdsfMouseUp(k); });
        bind(CheckBox_Gdsf[k], &HandlerCheckBox::exitFocus, [this, k] { CheckBox_GNdsfExit(k); });
    }
    // This box shares the handler of the first number's box.
    bind(CheckBox_podv_p_sist_s, &HandlerCheckBox::mouseUp, [this] { CheckBox_GNdsfMouseUp(0); });
    bind(CheckBox_podv_p_sist_s, &HandlerCheckBox::exitFocus, &TForm1::CheckBox_podv_p_sist_sExit);
    bind(CheckBox_st_zvonenj, &HandlerCheckBox::mouseUp, &TForm1::CheckBox_st_zvonenjMouseUp);
    bind(CheckBox_st_zvonenj, &HandlerCheckBox::exitFocus, &TForm1::CheckBox_st_zvonenjExit);

    for (int n = 0; n < kInputs; ++n) {
        std::vector<HandlerCheckBox*> row(CheckBox_vG[n].begin(), CheckBox_vG[n].end());
        row.push_back(CheckBox_vvp[n]);
        row.push_back(CheckBox_vpp[n]);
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
    bindCombo(ComboBox_st_zvonenj, [this] { ComboBox_st_zvonenjChange(); });
    for (int n = 0; n < kInputs; ++n) bindCombo(ComboBox_vcr[n], [this, n] { ComboBox_vNcrChange(n); });
}

// ---------------------------------------------------------------- edit boxes

// Each step of the cascade runs the next number's handler in full.
void TForm1::Edit_GSMNChange(int k) {
    MarkModified();
    ApplyEntryFilter(Edit_GSM[k], FilterNumberText);
    GsmCascadeStep(*this, k);
    if (k + 1 < kGsmNumbers) Edit_GSMNChange(k + 1);
}

void TForm1::Edit_pinChange() {
    MarkModified();
    ApplyEntryFilter(Edit_pin, FilterNumberText);
}

void TForm1::Edit_dostopChange() {
    MarkModified();
    ApplyEntryFilter(Edit_dostop, FilterNumberText);
}

void TForm1::Edit_vNsChange(int n) {
    MarkModified();
    ApplyEntryFilter(Edit_vs[n], FilterMessageText);
}

void TForm1::Edit_trajanje_govorne_zvezeChange() { MarkModified(); }

void TForm1::ApplyEntryFilter(NotifyingEdit* edit, FilterResult (*filter)(const std::string&)) {
    const FilterResult result = filter(ToCp1250(edit->text()));
    if (!result.changed) return;
    edit->setText(FromCp1250(result.text));   // runs the box's handler again
    edit->setCursorPosition(result.caret);
}

void TForm1::SetEditEnabled(NotifyingEdit* edit, bool enabled) {
    // An open box keeps the scheme's own colours, so typed text reads on any scheme.
    edit->setEnabled(enabled);
    SetDisabledEditColours(edit);
}

// ---------------------------------------------------------------- system recipients

bool TForm1::CheckSystemRecipients() {
    for (const HandlerCheckBox* box : CheckBox_Gdsf)
        if (box->isChecked()) return true;
    dialogs().message(MessageKind::Warning, kSystemRecipientWarning);
    return false;
}

void TForm1::CheckBox_GNdsfMouseUp(int k) {
    MarkModified();
    if (!CheckSystemRecipients()) CheckBox_Gdsf[k]->setChecked(true);
}

void TForm1::CheckBox_GNdsfExit(int k) { CheckBox_GNdsfMouseUp(k); }

// Passing through this box marks the configuration modified, as for every other box.
void TForm1::CheckBox_podv_p_sist_sExit() { MarkModified(); }

// ---------------------------------------------------------------- listen-in

void TForm1::CheckBox_st_zvonenjMouseUp() {
    MarkModified();
    Configuration listenIn;
    listenIn.listenIn = CheckBox_st_zvonenj->isChecked();
    ComboBox_st_zvonenj->setEnabled(EnableStates(listenIn).ringCountOpen);
}

void TForm1::CheckBox_st_zvonenjExit() { CheckBox_st_zvonenjMouseUp(); }

// ---------------------------------------------------------------- the rest

void TForm1::ComboBox_st_zvonenjChange() { MarkModified(); }

void TForm1::ComboBox_vNcrChange(int) { MarkModified(); }

void TForm1::CheckBox_vXxxxMouseUp() { MarkModified(); }

void TForm1::CheckBox_vXxxxExit() { MarkModified(); }

}  // namespace kavlo

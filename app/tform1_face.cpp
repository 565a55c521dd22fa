// SPDX-License-Identifier: MIT
// The Qt face of the window's form: the form's calls drawn on TForm1's widgets, and the
// controls' events handed to the form. Nothing here decides what a command or an entry
// rule does.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include "app/configuration_panels.h"
#include "app/palette_colours.h"
#include "app/qt_face.h"
#include "app/shell_texts.h"
#include "app/tform1.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "app/widgets/search_animation.h"
#include "app/widgets/sunken_status_bar.h"
#include "form/form.h"
#include "serial/tform_pick_port.h"

namespace kavlo {

using form::Control;

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string Utf8(const QString& text) { return text.toStdString(); }

QColor ToneColour(form::Tone tone) {
    switch (tone) {
        case form::Tone::FoundBySearch: return kFoundBySearchColour;
        case form::Tone::FoundByHand: return kFoundByHandColour;
        case form::Tone::NotFound: return kNotFoundColour;
        case form::Tone::Plain: break;
    }
    return kSearchingColour;
}

void ShowInBar(QStatusBar* bar, const QString& text) {
    if (text.isEmpty()) {
        bar->clearMessage();
    } else {
        bar->showMessage(text);
    }
}

}  // namespace

// ---------------------------------------------------------------- the controls

NotifyingEdit* QtFace::edit(Control control) const {
    switch (control.id) {
        case FieldId::GsmNumber: return panels_.Edit_GSM[control.place.gsm];
        case FieldId::Pin: return panels_.Edit_pin;
        case FieldId::AccessCode: return panels_.Edit_dostop;
        case FieldId::CallMinutes: return panels_.Edit_trajanje_govorne_zveze;
        case FieldId::Message: return panels_.Edit_vs[control.place.input];
        default: return nullptr;
    }
}

HandlerCheckBox* QtFace::box(Control control) const {
    switch (control.id) {
        case FieldId::SystemMessageTo: return panels_.CheckBox_Gdsf[control.place.gsm];
        case FieldId::DuplicateSystemMessages: return panels_.CheckBox_podv_p_sist_s;
        case FieldId::ListenIn: return panels_.CheckBox_st_zvonenj;
        case FieldId::SendTo: return panels_.CheckBox_vG[control.place.input][control.place.gsm];
        case FieldId::RepeatAlert: return panels_.CheckBox_vvp[control.place.input];
        case FieldId::RepeatCancel: return panels_.CheckBox_vpp[control.place.input];
        default: return nullptr;
    }
}

QComboBox* QtFace::combo(Control control) const {
    switch (control.id) {
        case FieldId::RingCount: return panels_.ComboBox_st_zvonenj;
        case FieldId::LongDelay: return panels_.ComboBox_vcr[control.place.input];
        default: return nullptr;
    }
}

void QtFace::setText(Control control, std::string_view text, std::optional<int> caret) {
    if (NotifyingEdit* e = edit(control)) {
        e->setText(Text(text));
        if (caret) e->setCursorPosition(*caret);
    } else if (QComboBox* c = combo(control)) {
        c->setCurrentText(Text(text));
    }
}

void QtFace::setChecked(Control control, bool checked) {
    if (HandlerCheckBox* b = box(control)) b->setChecked(checked);
}

void QtFace::setEnabled(Control control, bool enabled) {
    if (NotifyingEdit* e = edit(control)) {
        ConfigurationPanels::SetEditEnabled(e, enabled);
    } else if (HandlerCheckBox* b = box(control)) {
        b->setEnabled(enabled);
    } else if (QComboBox* c = combo(control)) {
        c->setEnabled(enabled);
    }
}

void QtFace::focusForCorrection(Control control) {
    if (NotifyingEdit* e = edit(control)) {
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
    }
}

// ---------------------------------------------------------------- the window

void QtFace::setCommandEnabled(form::Command command, bool enabled) {
    QAction* action = nullptr;
    switch (command) {
        case form::Command::New: action = window_.Novakonfiguracija1; break;
        case form::Command::Open: action = window_.Odprikonfiguracijo1; break;
        case form::Command::Save: action = window_.Shranikonfiguracijo1; break;
        case form::Command::Exit: action = window_.Izhod1; break;
        case form::Command::Search: action = window_.PoisciKAVLO011; break;
        case form::Command::ChoosePort: action = window_.RonodoloiCOMport1; break;
        case form::Command::Write: action = window_.PrenospodatkovvKAVLO011; break;
        case form::Command::Read: action = window_.PrenospodatkovizKAVLO011; break;
        case form::Command::Version: action = window_.VerzijaprogramskeopremeKAVLO011; break;
        case form::Command::Reset: action = window_.ResetiranjeKAVLO011; break;
        case form::Command::Help: action = window_.Kazalo1; break;
        case form::Command::About: action = window_.Oavtorju1; break;
    }
    action->setEnabled(enabled);
}

void QtFace::setModifiedMarker(bool shown) { window_.miModified->setVisible(shown); }

void QtFace::setCaption(std::string_view fileName) {
    const QString caption =
        fileName.empty() ? kProgramTitle : kProgramTitle + QStringLiteral(" - [") + Text(fileName) + ']';
    // The display name first: the platform may append it to a title that differs from it.
    QApplication::setApplicationDisplayName(caption);
    window_.setWindowTitle(caption);
}

void QtFace::setLabel(form::Label label, std::string_view text, form::Tone tone, std::string_view tooltip) {
    switch (label) {
        case form::Label::Title: window_.Label1->setText(Text(text)); break;
        case form::Label::Port:
            SetLabelTextColour(window_.LabelPort, ToneColour(tone));
            window_.LabelPort->setText(Text(text));
            window_.LabelPort->setToolTip(Text(tooltip));
            break;
        case form::Label::PortReasons:
            // The full reasons are the link label's tooltip too; selectable below it, so the
            // command that gives the permission can be copied.
            window_.LabelPort->setToolTip(Text(text));
            window_.LabelPortReasons->setText(Text(text));
            window_.LabelPortReasons->setVisible(!text.empty());
            break;
    }
}

void QtFace::setStatus(const form::StatusText& status) {
    QStatusBar* bar = window_.StatusBar1;
    QString text = Text(status.text);
    const int width = StatusMessageWidth(bar);
    if (!status.shortened.empty() && bar->fontMetrics().horizontalAdvance(text) > width)
        text = bar->fontMetrics().elidedText(Text(status.shortened), Qt::ElideMiddle, width);
    const QString details = Text(status.details);
    statusText_ = text;
    // The bar's accessible name is its message, and Qt tells a screen reader when the
    // message changes; a result that repeats the last one (a second read of as many
    // characters) is news all the same, so it is told too. The full reasons of a port
    // that failed, in the tooltip for the eye, are the bar's description.
    const bool same = bar->currentMessage() == text;
    ShowInBar(bar, text);
    bar->setToolTip(details);
    bar->setAccessibleDescription(details);
    if (same) {
        QAccessibleEvent repeated(bar, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&repeated);
    }
}

void TForm1::ShowHint(const QString& hint) { ShowInBar(StatusBar1, hint.isEmpty() ? face_->statusText() : hint); }

void QtFace::showProgress(bool shown) { window_.ProgressBar1->setVisible(shown); }

void QtFace::setProgress(int percent) { window_.ProgressBar1->setValue(percent); }

void QtFace::setBusy(bool busy) {
    if (busy)
        window_.setCursor(Qt::WaitCursor);
    else
        window_.unsetCursor();
}

void QtFace::setAnimation(bool playing) {
    SearchAnimation* animation = window_.Animate1;
    if (playing) {
        animation->setFrames(1, 15);
        animation->show();
        animation->play();
    } else {
        animation->stop();
        animation->hide();
    }
}

void QtFace::advanceAnimation() { window_.Animate1->advance(); }

// ---------------------------------------------------------------- questions

form::Answer QtFace::ask(form::MessageKind kind, std::string_view text, form::Buttons buttons) {
    DialogButtons shown = DialogButton::Ok;
    switch (buttons) {
        case form::Buttons::Ok: break;
        case form::Buttons::YesNo: shown = DialogButton::Yes | DialogButton::No; break;
        case form::Buttons::YesNoCancel: shown = DialogButton::Yes | DialogButton::No | DialogButton::Cancel; break;
        case form::Buttons::AbortRetry: shown = DialogButton::Abort | DialogButton::Retry; break;
    }
    switch (window_.dialogs().message(kind, Text(text), shown)) {
        case DialogButton::Ok: return form::Answer::Ok;
        case DialogButton::Cancel: return form::Answer::Cancel;
        case DialogButton::Yes: return form::Answer::Yes;
        case DialogButton::No: return form::Answer::No;
        case DialogButton::Abort: return form::Answer::Abort;
        case DialogButton::Retry: return form::Answer::Retry;
        case DialogButton::None: break;
    }
    return form::Answer::None;
}

std::optional<form::FileChoice> QtFace::chooseFile(const form::FileRequest& request) {
    QStringList filters;
    for (const std::string& filter : request.filters) filters << Text(filter);
    const FileDialogResult result = window_.dialogs().chooseFile(
        {request.save, Text(request.title), filters, request.filterIndex, Text(request.fileName)});
    if (!result.accepted) return std::nullopt;
    return form::FileChoice{Utf8(result.fileName), result.filterIndex};
}

std::optional<int> QtFace::pickPort(const form::PortPick& pick) { return PickFromChoices(&window_.dialogs(), pick); }

// ---------------------------------------------------------------- the event loop

void QtFace::pump(form::Pump what) {
    // Paint only: while the scan listens or the upload runs the window still answers the
    // window system (repaint, timers, the desktop's "is it responding" ping), so it is
    // never taken for hung; the user's input waits until it is over.
    if (what == form::Pump::PaintOnly)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    else
        QCoreApplication::processEvents();
}

void QtFace::startTimer(form::Timer timer, std::chrono::milliseconds delay) {
    if (timer == form::Timer::Search) {
        window_.TimerActivation->start(static_cast<int>(delay.count()));
        return;
    }
    QTimer::singleShot(delay, &window_, [this] {
        if (events_) events_->timerTick(form::Timer::Quit);
    });
}

void QtFace::stopTimer(form::Timer timer) {
    if (timer == form::Timer::Search) window_.TimerActivation->stop();
}

void QtFace::endProgram() { window_.close(); }

// ---------------------------------------------------------------- the controls' events

void TForm1::ConnectPanelHandlers() {
    // Kept in panelConnections_, which ends them before the window's base classes go.
    auto bind = [this](auto* sender, auto signal, auto handler) {
        panelConnections_ << connect(sender, signal, this, handler);
    };
    form::Form& f = *form_;
    for (const Control& control : form::AllControls()) {
        if (NotifyingEdit* e = face_->edit(control)) {
            // Also for texts set by code; the form takes the one it set as an echo.
            bind(e, &NotifyingEdit::changed, [&f, e, control] { f.textChanged(control, Utf8(e->text())); });
            e->setInputFilter([&f, control](const QString& pasted) {
                return Text(f.pasteFit(control, Utf8(pasted)));
            });
        } else if (HandlerCheckBox* b = face_->box(control)) {
            // The tick as it stands, whoever set it; a change the user makes (mouse, space
            // bar) counts at once, and the rules follow on the release or when the focus
            // leaves the box.
            bind(b, &QAbstractButton::toggled, [&f, control](bool checked) { f.syncChecked(control, checked); });
            bind(b, &QAbstractButton::clicked, [&f, control](bool checked) { f.clicked(control, checked); });
            bind(b, &HandlerCheckBox::mouseUp, [&f, control] { f.mouseUp(control); });
            bind(b, &HandlerCheckBox::exitFocus, [&f, control] { f.focusLeft(control); });
        } else if (QComboBox* c = face_->combo(control)) {
            // What the user types or picks is a change; a text set by code is only taken.
            bind(c, &QComboBox::currentTextChanged, [&f, control](const QString& text) { f.syncText(control, Utf8(text)); });
            bind(c->lineEdit(), &QLineEdit::textEdited, [&f, control](const QString& text) { f.comboEdited(control, Utf8(text)); });
            bind(c, &QComboBox::activated, [&f, c, control] { f.comboPicked(control, Utf8(c->currentText())); });
        }
    }
}

}  // namespace kavlo

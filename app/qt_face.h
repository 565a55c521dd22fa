// SPDX-License-Identifier: MIT
// The window's form drawn with Qt: TForm1's widgets and the panels' controls take the
// form's texts, ticks and states, its questions go to the window's dialogs, its pump is
// Qt's event loop.
#pragma once

#include <QString>

#include "form/face.h"

class QComboBox;
class QWidget;

namespace kavlo {

class ConfigurationPanels;
class HandlerCheckBox;
class NotifyingEdit;
class TForm1;

class QtFace final : public form::Face {
public:
    QtFace(TForm1& window, ConfigurationPanels& panels) : window_(window), panels_(panels) {}

    // Where the timers' ticks go.
    void setEvents(form::FaceEvents* events) { events_ = events; }
    // The last text of a device operation, which comes back when a hint goes.
    const QString& statusText() const { return statusText_; }

    // The control's widget: an edit box, a check box or a combo box (null for the others).
    NotifyingEdit* edit(form::Control control) const;
    HandlerCheckBox* box(form::Control control) const;
    QComboBox* combo(form::Control control) const;

    void setText(form::Control control, std::string_view text, std::optional<int> caret) override;
    void setChecked(form::Control control, bool checked) override;
    void setEnabled(form::Control control, bool enabled) override;
    void focusForCorrection(form::Control control) override;
    void setCommandEnabled(form::Command command, bool enabled) override;
    void setModifiedMarker(bool shown) override;
    void setCaption(std::string_view fileName) override;
    void setLabel(form::Label label, std::string_view text, form::Tone tone, std::string_view tooltip) override;
    void setStatus(const form::StatusText& status) override;
    void showProgress(bool shown) override;
    void setProgress(int percent) override;
    void setBusy(bool busy) override;
    void setAnimation(bool playing) override;
    void advanceAnimation() override;
    form::Answer ask(form::MessageKind kind, std::string_view text, form::Buttons buttons) override;
    std::optional<form::FileChoice> chooseFile(const form::FileRequest& request) override;
    std::optional<int> pickPort(const form::PortPick& pick) override;
    void pump(form::Pump what) override;
    void startTimer(form::Timer timer, std::chrono::milliseconds delay) override;
    void stopTimer(form::Timer timer) override;
    void endProgram() override;

private:
    TForm1& window_;
    ConfigurationPanels& panels_;
    form::FaceEvents* events_ = nullptr;
    QString statusText_;
};

}  // namespace kavlo

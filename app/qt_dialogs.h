// SPDX-License-Identifier: MIT
// The real dialogs: Qt's standard message boxes and file dialogs, and the port picker.
#pragma once

#include "app/window_dialogs.h"

class QWidget;

namespace kavlo {

class QtDialogs : public WindowDialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    DialogButton message(MessageKind kind, const QString& text, DialogButtons buttons) override;
    FileDialogResult chooseFile(const FileDialogRequest& request) override;
    bool pickPort(TformPickPort& form) override;

private:
    QWidget* parent_;
};

}  // namespace kavlo

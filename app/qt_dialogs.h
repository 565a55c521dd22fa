// SPDX-License-Identifier: MIT
// The real dialogs: Qt's standard message boxes and file dialogs, and the port picker.
#pragma once

#include "app/window_dialogs.h"

class QWidget;

namespace kavlo {

class QtDialogs : public WindowDialogs {
public:
    // Keeps the settings of Qt's own dialogs off the disk (see qt_dialogs.cpp).
    explicit QtDialogs(QWidget* parent);
    DialogButton message(MessageKind kind, const QString& text, DialogButtons buttons) override;
    FileDialogResult chooseFile(const FileDialogRequest& request) override;
    bool pickPort(TformPickPort& form) override;

private:
    QWidget* parent_;
};

}  // namespace kavlo

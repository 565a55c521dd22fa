// SPDX-License-Identifier: MIT
// Every message box and the port picker of the serial component and the window go
// through this interface (the window adds its file dialogs, app/window_dialogs.h). The
// program installs QtDialogs (real modal dialogs); tests install a scripted one that
// answers and records what was shown.
#pragma once

#include <QFlags>
#include <QString>

#include "form/face.h"

namespace kavlo {

class TformPickPort;

// Plain (OK, the program's title as caption), Information, Warning, Error, Confirmation:
// the kinds the window's form asks with.
using MessageKind = form::MessageKind;

enum class DialogButton : unsigned {
    None = 0,
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // `text` is the system's own text with its "\n\r" line breaks. Returns the button
    // pressed (Cancel or None when closed).
    virtual DialogButton message(MessageKind kind, const QString& text, DialogButtons buttons = DialogButton::Ok) = 0;

    // Shows the filled-in port picker modally; true when it was closed with OK.
    virtual bool pickPort(TformPickPort& form) = 0;
};

}  // namespace kavlo

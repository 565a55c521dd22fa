// SPDX-License-Identifier: MIT
// Every message box, file dialog and the port picker of the program goes through this
// interface. The program installs QtDialogs (real modal dialogs); tests install a
// scripted one that answers and records what was shown.
#pragma once

#include <QString>
#include <QStringList>

namespace kavlo {

class TformPickPort;

enum class MessageKind {
    Plain,          // OK button, the application's title as caption (module answers, About)
    Information,
    Warning,
    Error,
    Confirmation,
};

enum class DialogButton : unsigned {
    None = 0,
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
};

constexpr unsigned operator|(DialogButton a, DialogButton b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
constexpr unsigned operator|(unsigned a, DialogButton b) { return a | static_cast<unsigned>(b); }

struct FileDialogRequest {
    bool save = false;
    QString title;
    QStringList filters;     // "KAVLO-01 konfiguracijske datoteke (*.kavlo)", ...
    int filterIndex = 1;     // 1-based, as the filter list is numbered for the user
    QString fileName;        // proposed name (the dialog's last one)
};

struct FileDialogResult {
    bool accepted = false;
    QString fileName;
    int filterIndex = 1;     // 1-based filter entry the user left selected
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // `text` is the system's own text with its "\n\r" line breaks; `buttons` is a set of
    // DialogButton values. Returns the button pressed (Cancel or None when closed).
    virtual DialogButton message(MessageKind kind, const QString& text, unsigned buttons) = 0;

    virtual FileDialogResult chooseFile(const FileDialogRequest& request) = 0;

    // Shows the filled-in port picker modally; true when it was closed with OK.
    virtual bool pickPort(TformPickPort& form) = 0;
};

}  // namespace kavlo

// SPDX-License-Identifier: MIT
// A WindowDialogs implementation for tests: answers from a script and records what was shown.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

#include "app/window_dialogs.h"

namespace kavlo::test {

struct ShownMessage {
    MessageKind kind;
    QString text;
    DialogButtons buttons;
};

class ScriptedDialogs : public WindowDialogs {
public:
    // Answers for message boxes, in order; when none is left, `defaultAnswer`.
    std::deque<DialogButton> answers;
    DialogButton defaultAnswer = DialogButton::Ok;
    std::deque<FileDialogResult> fileAnswers;        // when empty: cancelled
    // Port picker: the index to select (-1 none) and whether OK is pressed.
    std::deque<std::pair<int, bool>> portAnswers;    // when empty: cancelled
    // Runs while a message box is "open", e.g. to act like a user meanwhile.
    std::function<void(const ShownMessage&)> onMessage;

    std::vector<ShownMessage> messages;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<QStringList> pickPortItems;          // items the picker offered, per call
    std::vector<int> pickPortPreselected;
    // Ports the picker showed but did not offer (disabled), as "COM1 <device>: <reason>".
    std::vector<QStringList> pickPortUnavailable;

    DialogButton message(MessageKind kind, const QString& text, DialogButtons buttons) override;
    FileDialogResult chooseFile(const FileDialogRequest& request) override;
    bool pickPort(TformPickPort& form) override;

    QStringList texts() const;                      // the texts of all shown messages
    void clear();
};

}  // namespace kavlo::test

// SPDX-License-Identifier: MIT
#include "tests/support/scripted_dialogs.h"

#include <QGroupBox>
#include <QRadioButton>

#include "serial/tform_pick_port.h"

namespace kavlo::test {

// The message is recorded before the hook runs and the answer is taken after it, so onMessage may
// still queue the answer for the box it sees.
DialogButton ScriptedDialogs::message(MessageKind kind, const QString& text, DialogButtons buttons) {
    messages.push_back({kind, text, buttons});
    if (onMessage) onMessage(messages.back());
    if (answers.empty()) return defaultAnswer;
    const DialogButton answer = answers.front();
    answers.pop_front();
    return answer;
}

FileDialogResult ScriptedDialogs::chooseFile(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    if (fileAnswers.empty()) return {};
    FileDialogResult answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

// Works on the form without showing it. Each call adds one entry to each of the three pickPort
// lists, cancelled or not, so equal indexes belong to the same call.
bool ScriptedDialogs::pickPort(TformPickPort& form) {
    QStringList items;
    for (int i = 0; i < form.itemCount(); ++i) items << form.itemText(i);
    pickPortItems.push_back(items);
    QStringList unavailable;
    for (const QRadioButton* radio : form.radioCom->findChildren<QRadioButton*>())
        if (!radio->isEnabled()) unavailable << radio->text() + QLatin1Char(' ') + radio->accessibleDescription();
    pickPortUnavailable.push_back(unavailable);
    pickPortPreselected.push_back(form.selectedIndex());
    if (portAnswers.empty()) return false;
    const auto [index, ok] = portAnswers.front();
    portAnswers.pop_front();
    // {-2, true} presses OK on the form's own choice, {-1, true} with nothing selected.
    if (index != -2) form.setSelectedIndex(index);   // -2 keeps the preselection
    return ok;
}

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const auto& m : messages) result << m.text;
    return result;
}

// Drops the records only: queued answers, defaultAnswer and onMessage stay in force for the next
// calls.
void ScriptedDialogs::clear() {
    messages.clear();
    fileRequests.clear();
    pickPortItems.clear();
    pickPortPreselected.clear();
    pickPortUnavailable.clear();
}

}  // namespace kavlo::test

// SPDX-License-Identifier: MIT
#include "app/widgets/notifying_edit.h"

#include "app/widgets/focus_reasons.h"

#include <QFocusEvent>
#include <QValidator>

#include <algorithm>
#include <utility>

#include "app/qt_cp1250_text.h"

namespace kavlo {
namespace {

qsizetype CountForeign(const QString& text) {
    qsizetype count = 0;
    for (QChar c : text)
        if (!IsCp1250Representable(c)) ++count;
    return count;
}

// An edit that makes the text longer than `limit`: the inserted characters are filtered
// and cut to what fits, the caret after them. False when none of them fits (a typed
// character beyond the limit) or nothing would change.
bool FitInsertion(const QString& before, QString& input, int& caret, int limit,
                  const NotifyingEdit::InputFilter& filter) {
    // The caret stands right after the inserted characters; what follows them is unchanged.
    const qsizetype tail = input.size() - caret;
    if (caret < 0 || tail > before.size() || !input.endsWith(QStringView(before).right(tail))) return false;
    const qsizetype headMax = std::min<qsizetype>(caret, before.size() - tail);
    qsizetype head = 0;
    while (head < headMax && input[head] == before[head]) ++head;
    const qsizetype room = limit - head - tail;
    if (room <= 0) return false;
    QString inserted = input.mid(head, caret - head);
    if (filter) inserted = filter(inserted);
    inserted.truncate(room);
    QString fitted = input.left(head) + inserted + input.right(tail);
    if (fitted == before) return false;
    input = std::move(fitted);
    caret = static_cast<int>(head + inserted.size());
    return true;
}

// Checks what the user types, pastes or drops. Texts set by code reach the validator
// with the box unmodified (setText clears the flag) and always pass, so they are never
// cut. A refused edit is undone by the line edit as a whole, before any signal; a fitted
// one replaces the edit's text before the change is reported.
class UserInputCheck : public QValidator {
public:
    explicit UserInputCheck(NotifyingEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& caret) const override {
        if (!edit_->isModified()) return Acceptable;
        const QString& before = edit_->previousText();
        if (edit_->singleByteOnly() && CountForeign(input) > CountForeign(before)) return Invalid;
        // Growing past the limit is fitted or refused; shortening a longer text set by
        // code is not.
        const int limit = edit_->maxChars();
        if (limit > 0 && input.size() > limit && input.size() > before.size())
            return FitInsertion(before, input, caret, limit, edit_->inputFilter()) ? Acceptable : Invalid;
        return Acceptable;
    }

private:
    NotifyingEdit* edit_;
};

}  // namespace

NotifyingEdit::NotifyingEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new UserInputCheck(this));
    // QLineEdit may report an edit that leaves the same text (a selection typed over
    // with itself); only real changes go on.
    connect(this, &QLineEdit::textChanged, this, &NotifyingEdit::onTextChanged);
}

void NotifyingEdit::setMaxChars(int maxChars) { maxChars_ = maxChars < 0 ? 0 : maxChars; }

void NotifyingEdit::setSingleByteOnly(bool on) { singleByteOnly_ = on; }

void NotifyingEdit::setEchoOnlyWhileEditing(bool on) {
    echoOnlyWhileEditing_ = on;
    setEchoMode(on && !hasFocus() ? QLineEdit::Password : QLineEdit::Normal);
}

void NotifyingEdit::onTextChanged(const QString& text) {
    if (text == lastText_) return;
    lastText_ = text;
    emit changed();
}

void NotifyingEdit::focusInEvent(QFocusEvent* event) {
    if (echoOnlyWhileEditing_) setEchoMode(QLineEdit::Normal);
    QLineEdit::focusInEvent(event);
}

void NotifyingEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving for a dialog or a menu is not the end of editing.
    if (echoOnlyWhileEditing_ && FocusLeftForAnotherControl(*event)) setEchoMode(QLineEdit::Password);
}

}  // namespace kavlo

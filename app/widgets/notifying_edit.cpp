#include "app/widgets/notifying_edit.h"

#include "app/widgets/focus_reasons.h"

#include <QFocusEvent>
#include <QValidator>

#include "app/cp1250_text.h"

namespace kavlo {
namespace {

qsizetype CountForeign(const QString& text) {
    qsizetype count = 0;
    for (QChar c : text)
        if (!IsCp1250Representable(c)) ++count;
    return count;
}

// Checks what the user types, pastes or drops. Texts set by code reach the validator
// with the box unmodified (setText clears the flag) and always pass, so they are never
// cut. A refused edit is undone by the line edit as a whole, before any signal.
class UserInputCheck : public QValidator {
public:
    explicit UserInputCheck(NotifyingEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int&) const override {
        if (!edit_->isModified()) return Acceptable;
        const QString& before = edit_->previousText();
        // Growing past the limit is refused; shortening a longer text set by code is not.
        if (edit_->maxChars() > 0 && input.size() > edit_->maxChars() && input.size() > before.size())
            return Invalid;
        if (edit_->singleByteOnly() && CountForeign(input) > CountForeign(before)) return Invalid;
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

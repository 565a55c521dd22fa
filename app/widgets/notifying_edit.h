// SPDX-License-Identifier: MIT
// An edit box whose `changed` signal fires synchronously, only when the text really
// changes, for user edits and for texts set by code alike, and may re-enter itself.
#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

namespace kavlo {

class NotifyingEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NotifyingEdit(QWidget* parent = nullptr);
    // The most characters the user may type or paste (0: no limit). A typed character
    // beyond it is refused; a paste or drop is run through the input filter and cut to
    // what fits, and refused only when none of it fits. Text set by code is not cut, as
    // the entry rules look at up to 20 characters of it.
    void setMaxChars(int maxChars);
    int maxChars() const { return maxChars_; }
    // What the box's change handler will leave of a text (its digits, say); none: all of it.
    using InputFilter = std::function<QString(const QString&)>;
    void setInputFilter(InputFilter filter) { inputFilter_ = std::move(filter); }
    const InputFilter& inputFilter() const { return inputFilter_; }
    // Refuse typed or pasted characters that Windows-1250 cannot hold.
    void setSingleByteOnly(bool on);
    bool singleByteOnly() const { return singleByteOnly_; }
    // Show the text only while the box has the focus; dots otherwise. Unlike Qt's own
    // PasswordEchoOnEdit this never clears the text when typing starts.
    void setEchoOnlyWhileEditing(bool on);
    bool echoOnlyWhileEditing() const { return echoOnlyWhileEditing_; }

    // The text as it was before the change being made now (used by the input check).
    const QString& previousText() const { return lastText_; }

signals:
    void changed();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onTextChanged(const QString& text);

    int maxChars_ = 0;
    InputFilter inputFilter_;
    bool singleByteOnly_ = false;
    bool echoOnlyWhileEditing_ = false;
    QString lastText_;
};

}  // namespace kavlo

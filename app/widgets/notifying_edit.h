// An edit box whose `changed` signal fires synchronously, only when the text really
// changes, for user edits and for texts set by code alike, and may re-enter itself.
#pragma once

#include <QLineEdit>

namespace kavlo {

class NotifyingEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NotifyingEdit(QWidget* parent = nullptr);
    // The most characters the user may type or paste (0: no limit). Text set by code is
    // not cut, as the entry rules look at up to 20 characters of it.
    void setMaxChars(int maxChars);
    int maxChars() const { return maxChars_; }
    // Refuse characters that Windows-1250 cannot hold.
    void setSingleByteOnly(bool on);

signals:
    void changed();

private:
    int maxChars_ = 0;
    bool singleByteOnly_ = false;
};

}  // namespace kavlo

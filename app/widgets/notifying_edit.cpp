// STUB
#include "app/widgets/notifying_edit.h"
namespace kavlo {
NotifyingEdit::NotifyingEdit(QWidget* p) : QLineEdit(p) {}
void NotifyingEdit::setMaxChars(int m) { maxChars_ = m; }
void NotifyingEdit::setSingleByteOnly(bool on) { singleByteOnly_ = on; }
}  // namespace kavlo

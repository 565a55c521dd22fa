// STUB
#include "app/widgets/handler_check_box.h"
namespace kavlo {
HandlerCheckBox::HandlerCheckBox(const QString& t, QWidget* p) : QCheckBox(t, p) {}
void HandlerCheckBox::mouseReleaseEvent(QMouseEvent* e) { QCheckBox::mouseReleaseEvent(e); }
void HandlerCheckBox::focusOutEvent(QFocusEvent* e) { QCheckBox::focusOutEvent(e); }
}  // namespace kavlo

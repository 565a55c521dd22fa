// STUB
#include "app/widgets/up_down.h"
namespace kavlo {
UpDown::UpDown(QWidget* p) : QWidget(p) {}
void UpDown::setAssociate(NotifyingEdit* e) { associate_ = e; }
void UpDown::setRange(int a, int b) { min_ = a; max_ = b; }
void UpDown::setPosition(int p) { position_ = p; }
void UpDown::stepUp() {}
void UpDown::stepDown() {}
}  // namespace kavlo

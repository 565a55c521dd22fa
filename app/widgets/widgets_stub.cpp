// STUB: each widget gets its own source file.
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "app/widgets/search_animation.h"
#include "app/widgets/up_down.h"
namespace kavlo {
// Gives the widgets their constructors, setters and event handlers. The setters store what they
// are given without checking it, and the range and the position of UpDown are set independently,
// so either may come first. Play and Stop only flip the flag of SearchAnimation.
NotifyingEdit::NotifyingEdit(QWidget* p) : QLineEdit(p) {}
void NotifyingEdit::setMaxChars(int m) { maxChars_ = m; }
void NotifyingEdit::setSingleByteOnly(bool on) { singleByteOnly_ = on; }
HandlerCheckBox::HandlerCheckBox(const QString& t, QWidget* p) : QCheckBox(t, p) {}
// The base call is what toggles the box and emits its signals; without it a click would have no
// effect.
void HandlerCheckBox::mouseReleaseEvent(QMouseEvent* e) { QCheckBox::mouseReleaseEvent(e); }
void HandlerCheckBox::focusOutEvent(QFocusEvent* e) { QCheckBox::focusOutEvent(e); }
UpDown::UpDown(QWidget* p) : QWidget(p) {}
void UpDown::setAssociate(NotifyingEdit* e) { associate_ = e; }
void UpDown::setRange(int a, int b) { min_ = a; max_ = b; }
void UpDown::setPosition(int p) { position_ = p; }
void UpDown::stepUp() {}
void UpDown::stepDown() {}
SearchAnimation::SearchAnimation(QWidget* p) : QWidget(p) {}
void SearchAnimation::SetFrames(int a, int b) { first_ = a; last_ = b; }
void SearchAnimation::Play() { playing_ = true; }
void SearchAnimation::Stop() { playing_ = false; }
void SearchAnimation::Advance() {}
void SearchAnimation::paintEvent(QPaintEvent*) {}
}  // namespace kavlo

// STUB
#include "app/widgets/search_animation.h"
namespace kavlo {
SearchAnimation::SearchAnimation(QWidget* p) : QWidget(p) {}
void SearchAnimation::SetFrames(int a, int b) { first_ = a; last_ = b; }
void SearchAnimation::Play() { playing_ = true; }
void SearchAnimation::Stop() { playing_ = false; }
void SearchAnimation::Advance() {}
void SearchAnimation::paintEvent(QPaintEvent*) {}
}  // namespace kavlo

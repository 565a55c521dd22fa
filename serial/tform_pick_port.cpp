// STUB: to be replaced by the port picker.
#include "serial/tform_pick_port.h"
namespace kavlo {
TformPickPort::TformPickPort(QWidget* parent) : QDialog(parent) {}
void TformPickPort::addItem(const QString& t, const QString&) { texts_ << t; }
int TformPickPort::itemCount() const { return static_cast<int>(texts_.size()); }
QString TformPickPort::itemText(int i) const { return texts_.value(i); }
int TformPickPort::selectedIndex() const { return -1; }
void TformPickPort::setSelectedIndex(int) {}
}  // namespace kavlo

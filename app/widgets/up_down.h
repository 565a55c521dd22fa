// An up-down spinner bound to an edit box: each step writes the new number into the box.
#pragma once

#include <QWidget>

namespace kavlo {

class NotifyingEdit;

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    void setAssociate(NotifyingEdit* edit);
    void setRange(int min, int max);
    int position() const { return position_; }
    void setPosition(int position);
    void stepUp();
    void stepDown();

private:
    NotifyingEdit* associate_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

}  // namespace kavlo

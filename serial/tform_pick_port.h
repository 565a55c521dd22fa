// The "Select Serial Port" dialog of TQCCom32::PickPort: a radio group "Serial Port"
// with one item "COM"n per port that could be opened, and OK and Cancel.
#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

namespace kavlo {

class TformPickPort : public QDialog {
    Q_OBJECT
public:
    explicit TformPickPort(QWidget* parent = nullptr);

    // Adds the item `text` ("COM3"), shown together with its device path.
    void addItem(const QString& text, const QString& devicePath);
    int itemCount() const;
    QString itemText(int index) const;          // "COM3", without the device
    int selectedIndex() const;                  // -1 when no item is selected
    void setSelectedIndex(int index);           // -1 selects nothing

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QGroupBox* radioCom = nullptr;

private:
    QButtonGroup* group_ = nullptr;
    QVBoxLayout* itemsLayout_ = nullptr;
    QStringList texts_;
};

}  // namespace kavlo

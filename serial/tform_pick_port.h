// SPDX-License-Identifier: MIT
// The "Select Serial Port" dialog of TQCCom32::PickPort: a radio group "Serial Port"
// with one item "COM"n per port that could be opened, and OK and Cancel.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

#include "form/face.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace kavlo {

class TformPickPort : public QDialog {
    Q_OBJECT
public:
    explicit TformPickPort(QWidget* parent = nullptr);

    // Adds the item `text` ("COM3"), shown together with its device path.
    void addItem(const QString& text, const QString& devicePath);
    // Adds, after the items, a port that exists but cannot be opened: shown disabled with
    // its device and the reason. It is no item: it cannot be selected or counted.
    void addUnavailableItem(const QString& text, const QString& devicePath, const QString& reason);
    int itemCount() const;
    QString itemText(int index) const;          // "COM3", without the device
    int selectedIndex() const;                  // -1 when no item is selected
    void setSelectedIndex(int index);           // -1 selects nothing

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QGroupBox* radioCom = nullptr;

private:
    // A radio button with its description below it, as row `row` of the group; disabled
    // unless `available`.
    QRadioButton* addRow(int row, const QString& text, const QString& description, bool available);

    QButtonGroup* group_ = nullptr;
    QVBoxLayout* itemsLayout_ = nullptr;
    QStringList texts_;
    int unavailableCount_ = 0;
};

class Dialogs;

// Shows the picker with `pick`'s ports through `dialogs` (none: nothing is shown): the COM
// number chosen, none when cancelled or when nothing was selected.
std::optional<int> PickFromChoices(Dialogs* dialogs, const form::PortPick& pick);

}  // namespace kavlo

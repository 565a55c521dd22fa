// SPDX-License-Identifier: MIT
#include "serial/tform_pick_port.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kavlo {

namespace {

QFont SansSerif(int pixelSize, bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, QStyle::StandardPixmap icon) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    button->setObjectName(name);
    button->setFixedSize(95, 33);
    return button;
}

}  // namespace

TformPickPort::TformPickPort(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formPickPort"));
    setWindowTitle(QStringLiteral("Select Serial Port"));
    // A dialog border with a caption but no title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Colours stay those of the desktop's scheme, light or dark.
    setFont(SansSerif(14, true));

    radioCom = new QGroupBox(QStringLiteral("Serial Port"), this);
    radioCom->setObjectName(QStringLiteral("radioCom"));
    radioCom->setFont(SansSerif(17, false));
    radioCom->setMinimumSize(134, 156);
    itemsLayout_ = new QVBoxLayout(radioCom);
    itemsLayout_->addStretch();
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);

    OKBtn = MakeButton(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), QStyle::SP_DialogOkButton);
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    CancelBtn = MakeButton(this, QStringLiteral("CancelBtn"), QStringLiteral("Cancel"),
                           QStyle::SP_DialogCancelButton);
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);   // Esc rejects too

    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 10, 0, 0);
    buttons->setSpacing(6);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 5, 11, 7);
    layout->setSpacing(18);
    layout->addWidget(radioCom, 1);
    layout->addLayout(buttons);
    setMinimumSize(268, 168);
    OKBtn->setFocus();
}

QRadioButton* TformPickPort::addRow(int row, const QString& text, const QString& description, bool available) {
    auto* radio = new QRadioButton(text, radioCom);
    radio->setObjectName(text);
    radio->setAccessibleDescription(description);
    radio->setToolTip(description);
    radio->setEnabled(available);
    auto* device = new QLabel(description, radioCom);
    device->setFont(SansSerif(11, false));
    device->setIndent(22);
    device->setBuddy(radio);
    if (!available) {
        // A reason can be long: wrapped, in lines wide enough to read, in the scheme's
        // full text colour and selectable, so a command in it can be copied. The greyed
        // radio button already says that the port cannot be chosen.
        device->setWordWrap(true);
        device->setMinimumWidth(260);
        device->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        device->setFocusPolicy(Qt::ClickFocus);
    }
    // Rows go above the stretch that keeps them at the top of the group.
    itemsLayout_->insertWidget(2 * row, radio);
    itemsLayout_->insertWidget(2 * row + 1, device);
    return radio;
}

void TformPickPort::addItem(const QString& text, const QString& devicePath) {
    // Above the ports that cannot be opened.
    QRadioButton* radio = addRow(static_cast<int>(texts_.size()), text, devicePath, true);
    group_->addButton(radio, static_cast<int>(texts_.size()));
    texts_ << text;
    OKBtn->setFocus();
}

void TformPickPort::addUnavailableItem(const QString& text, const QString& devicePath, const QString& reason) {
    addRow(static_cast<int>(texts_.size()) + unavailableCount_, text, devicePath + QStringLiteral(": ") + reason,
           false);
    ++unavailableCount_;
}

int TformPickPort::itemCount() const { return static_cast<int>(texts_.size()); }

QString TformPickPort::itemText(int index) const { return texts_.value(index); }

int TformPickPort::selectedIndex() const { return group_->checkedId(); }

void TformPickPort::setSelectedIndex(int index) {
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that to show none.
    group_->setExclusive(false);
    for (QAbstractButton* button : group_->buttons()) button->setChecked(false);
    group_->setExclusive(true);
}

}  // namespace kavlo

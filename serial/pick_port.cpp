// SPDX-License-Identifier: MIT
// The port picker over the ports' choices, and TQCCom32::PickPort, the one operation of
// the component that shows a dialog: they live with the dialog in the widgets part of
// serial/, so the rest links Qt Core only.
#include "serial/tqccom32.h"

#include <optional>

#include "serial/dialogs.h"
#include "serial/tform_pick_port.h"

namespace kavlo {

std::optional<int> PickFromChoices(Dialogs* dialogs, const form::PortPick& pick) {
    TformPickPort form;
    for (const form::PortEntry& entry : pick.ports) {
        const QString name = QStringLiteral("COM%1").arg(entry.number);
        if (entry.unavailable.empty())
            form.addItem(name, QString::fromLocal8Bit(entry.device));
        else
            form.addUnavailableItem(name, QString::fromLocal8Bit(entry.device), QString::fromStdString(entry.unavailable));
    }
    const QString current = QStringLiteral("COM%1").arg(pick.current);
    int selected = -1;
    for (int i = 0; i < form.itemCount(); ++i)
        if (form.itemText(i) == current) selected = i;
    form.setSelectedIndex(selected);

    const bool accepted = dialogs && dialogs->pickPort(form);
    const int index = form.selectedIndex();
    if (!accepted || index < 0) return std::nullopt;
    return form.itemText(index).mid(3, 1).toInt();
}

bool TQCCom32::PickPort() {
    const std::optional<int> chosen = PickFromChoices(dialogs_, PortChoices());
    if (!chosen) return false;
    SetPort(*chosen);
    return true;
}

}  // namespace kavlo

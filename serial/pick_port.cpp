// SPDX-License-Identifier: MIT
// TQCCom32::PickPort, the one operation of the component that shows a dialog: it lives
// with the dialog in the widgets part of serial/, so the rest links Qt Core only.
#include "serial/tqccom32.h"

#include <utility>
#include <vector>

#include "os/com_port_map.h"
#include "serial/dialogs.h"
#include "serial/tform_pick_port.h"

namespace kavlo {

bool TQCCom32::PickPort() {
    TformPickPort form;
    const bool savedShowErrors = showErrors_;
    const std::int32_t savedPort = port_;
    showErrors_ = false;
    std::vector<std::pair<std::int32_t, OpenFailure>> unavailable;
    for (std::int32_t n = 1; n <= kComPortCount; ++n) {
        port_ = n;
        if (OpenPort())
            form.addItem(QStringLiteral("COM%1").arg(n), DevicePath(n));
        else if (DeviceExistsButFailed(lastOpenFailure_))
            unavailable.emplace_back(n, lastOpenFailure_);
        // Nothing stays held while the user chooses.
        ClosePort();
    }
    // Below the ports that can be chosen: those that exist but did not open, and why.
    for (const auto& [n, failure] : unavailable)
        form.addUnavailableItem(QStringLiteral("COM%1").arg(n), DevicePath(n), DescribeOpenFailure(failure));
    showErrors_ = savedShowErrors;
    port_ = savedPort;

    const QString current = QStringLiteral("COM%1").arg(port_);
    int selected = -1;
    for (int i = 0; i < form.itemCount(); ++i)
        if (form.itemText(i) == current) selected = i;
    form.setSelectedIndex(selected);

    const bool accepted = dialogs_ && dialogs_->pickPort(form);
    const int index = form.selectedIndex();
    if (!accepted || index < 0) return false;
    const QString text = form.itemText(index);
    SetPort(text.mid(3, 1).toInt());
    return true;
}

}  // namespace kavlo

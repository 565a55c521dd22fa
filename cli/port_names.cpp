// SPDX-License-Identifier: MIT
#include "cli/port_names.h"

#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/port_listing.h"
#include "os/com_port_map.h"
#include "os/device_identity.h"

namespace kavlo::cli {

QString PortName::Shown() const {
    const QString path = QString::fromLocal8Bit(device);
    if (given == path || device.empty()) return given;
    return given + QStringLiteral(" (") + path + QStringLiteral(")");
}

PortName ParsePortName(const QString& argument, const std::string& sysRoot) {
    if (argument.startsWith(QLatin1Char('/'))) return {argument, argument.toLocal8Bit().toStdString()};
    if (argument.startsWith(QStringLiteral("usb:"), Qt::CaseInsensitive) && argument.size() > 4) {
        const std::vector<std::string> devices = DevicesWithUsbSerial(argument.mid(4), sysRoot);
        if (devices.size() == 1) return {argument, devices.front()};
        throw CommandError(Exit::CannotOpen,
                           argument + (devices.empty() ? QStringLiteral(": ni vmesnika USB s to serijsko številko")
                                                       : QStringLiteral(": to serijsko številko ima %1 naprav")
                                                             .arg(devices.size())));
    }
    if (argument.size() == 4 && argument.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive)) {
        const int number = argument.mid(3).toInt();
        if (number >= 1 && number <= kComPortCount)
            return {QStringLiteral("COM%1").arg(number), ComPortDevice(number)};
    }
    throw CommandError(Exit::BadInput, argument + QStringLiteral(": neznana vrata (COM1 do COM4, pot do naprave, "
                                                                 "npr. /dev/ttyUSB0, ali usb:SERIJSKA)"));
}

void WarnAboutExtraComPorts() {
    const char* list = std::getenv("KAVLO01_PORTS");
    if (list == nullptr) return;
    const std::vector<std::string> devices = ParsePortList(list);
    QStringList beyond;
    for (std::size_t i = kComPortCount; i < devices.size(); ++i) beyond << QString::fromLocal8Bit(devices[i]);
    if (!beyond.isEmpty())
        PrintMessage(QStringLiteral("KAVLO01_PORTS: številke COM so le COM1 do COM%1; brez številke ostanejo: ")
                         .arg(kComPortCount) +
                     beyond.join(QStringLiteral(", ")) + QStringLiteral(" (navedite jih s -p)"));
}

std::string DeviceIdentity(const std::string& device) {
    if (const auto identity = IdentityOfPath(device); identity && identity->characterDevice)
        return "rdev " + std::to_string(identity->rdev);
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(device, ec);
    return ec ? device : resolved.string();
}

}  // namespace kavlo::cli

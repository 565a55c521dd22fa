// SPDX-License-Identifier: MIT
#include "cli/port_names.h"

#include "cli/exit_codes.h"
#include "serial/com_port_map.h"

namespace kavlo::cli {

QString PortName::Shown() const {
    const QString path = QString::fromLocal8Bit(device);
    if (given == path || device.empty()) return given;
    return given + QStringLiteral(" (") + path + QStringLiteral(")");
}

PortName ParsePortName(const QString& argument) {
    if (argument.startsWith(QLatin1Char('/'))) return {argument, argument.toLocal8Bit().toStdString()};
    if (argument.size() == 4 && argument.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive)) {
        const int number = argument.mid(3).toInt();
        if (number >= 1 && number <= kComPortCount)
            return {QStringLiteral("COM%1").arg(number), ComPortDevice(number)};
    }
    throw CommandError(Exit::BadInput, argument + QStringLiteral(": neznana vrata (COM1 do COM4 ali pot do naprave, "
                                                                 "npr. /dev/ttyUSB0)"));
}

}  // namespace kavlo::cli

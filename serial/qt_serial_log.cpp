// SPDX-License-Identifier: MIT
#include "serial/qt_serial_log.h"

#include "os/serial_log.h"

// Debug messages only, so that nothing shows unless asked for.
Q_LOGGING_CATEGORY(lcSerial, "kavlo.serial", QtInfoMsg)

namespace kavlo {

void RouteSerialLog() {
    SetSerialLogHook([](const std::string& line) { qCDebug(lcSerial, "%s", line.c_str()); });
}

namespace {

// Any program that uses the category gets the serial layer's lines in it.
const bool kRouted = (RouteSerialLog(), true);

}  // namespace

}  // namespace kavlo

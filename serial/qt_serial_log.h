// SPDX-License-Identifier: MIT
// The logging category of the serial link: every failed open, write and hang-up with the
// device's path and the system's error text, as debug messages, off by default and turned
// on with QT_LOGGING_RULES="kavlo.serial.debug=true". The window's reasons for ports that
// exist but cannot be opened are info messages, which show. The serial layer's own log
// (os/serial_log.h) is routed here once this library is linked.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSerial)

namespace kavlo {

// Sends the serial layer's log lines to lcSerial as debug messages.
void RouteSerialLog();

}  // namespace kavlo

// SPDX-License-Identifier: MIT
// The logging category of the serial link: every failed open, write and hang-up with the
// device's path and the system's error text. Off by default; turned on with
// QT_LOGGING_RULES="kavlo.serial.debug=true".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSerial)

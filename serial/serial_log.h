// SPDX-License-Identifier: MIT
// The logging category of the serial link: every failed open, write and hang-up with the
// device's path and the system's error text, as debug messages, off by default and turned
// on with QT_LOGGING_RULES="kavlo.serial.debug=true". The window's reasons for ports that
// exist but cannot be opened are info messages, which show.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSerial)

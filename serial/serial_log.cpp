// SPDX-License-Identifier: MIT
#include "serial/serial_log.h"

// Debug messages only, so that nothing shows unless asked for.
Q_LOGGING_CATEGORY(lcSerial, "kavlo.serial", QtInfoMsg)

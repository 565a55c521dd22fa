// SPDX-License-Identifier: MIT
// What must hold before a configuration goes to the module, for the window and the
// command line alike.
#pragma once

#include "config/parameter_block.h"

namespace kavlo {

// The first that applies: GSM number 1 not entered, a PIN or an access code that is not
// four characters long (without the 0xFF bytes that pad a short code in a block).
enum class WriteRefusal { None, GsmNumber, Pin, AccessCode };

WriteRefusal RefusalBeforeWrite(const Configuration& configuration);

}  // namespace kavlo

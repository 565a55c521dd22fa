// SPDX-License-Identifier: MIT
// Why a port cannot be opened, in the words the user sees after "<port>: ".
#pragma once

#include <QString>

#include <string>

namespace kavlo::cli {

// The serial layer's reason (no permission with the group and the usermod command, in use,
// or the system's text), found by trying the device once more.
QString PortOpenFailureReason(const std::string& device);

}  // namespace kavlo::cli

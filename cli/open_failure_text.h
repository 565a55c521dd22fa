// Why a port cannot be opened, in the words the user sees after "<port>: ".
#pragma once

#include <QString>

#include <string>

namespace kavlo::cli {

// For now the system's own text for the error the device gives on opening ("Permission
// denied", "Device or resource busy", ...). This is the one place that turns the reason
// into words, so the serial layer's own description of an open failure can replace it.
QString PortOpenFailureReason(const std::string& device);

}  // namespace kavlo::cli

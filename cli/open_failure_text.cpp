// SPDX-License-Identifier: MIT
#include "cli/open_failure_text.h"

#include "serial/open_failure.h"
#include "serial/termios_port.h"

namespace kavlo::cli {

QString PortOpenFailureReason(const std::string& device) {
    OpenFailure failure;
    // Tried once more to learn why: the reason is the serial layer's, in the window's words.
    if (TermiosPort::Open(device, LineSettings{}, &failure)) return QStringLiteral("zdaj se odpre");
    return DescribeOpenFailure(failure);
}

}  // namespace kavlo::cli

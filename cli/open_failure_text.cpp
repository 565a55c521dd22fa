#include "cli/open_failure_text.h"

#include <cerrno>
#include <system_error>

#include "serial/termios_port.h"

namespace kavlo::cli {

QString PortOpenFailureReason(const std::string& device) {
    TermiosPort::OpenError error = TermiosPort::OpenError::None;
    errno = 0;
    const auto port = TermiosPort::Open(device, LineSettings{}, &error);
    const int code = errno;
    switch (error) {
    case TermiosPort::OpenError::None:
        return QStringLiteral("zdaj se odpre");
    case TermiosPort::OpenError::Busy:
        // The lock another program holds says "would block"; what it means is "busy".
        return QString::fromStdString(std::system_category().message(EBUSY));
    case TermiosPort::OpenError::NoDevice:
    case TermiosPort::OpenError::Failed:
        return QString::fromStdString(std::system_category().message(code != 0 ? code : ENOENT));
    }
    return {};
}

}  // namespace kavlo::cli

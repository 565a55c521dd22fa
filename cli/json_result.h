// SPDX-License-Identifier: MIT
// The one JSON document --json prints on standard output: the program, the command, its
// exit code and every port's outcome.
#pragma once

#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "cli/port_report.h"

namespace kavlo::cli {

// `error` is the message that ended the command early, if one did. `sysRoot` and
// `devRoot` are where the adapters' sysfs entries and by-id links are looked up.
std::string ResultDocument(const std::string& command, Exit exit, const RunReport& report,
                           const std::optional<std::string>& error, const std::string& sysRoot = "/sys",
                           const std::string& devRoot = "/dev");

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
// Texts from a file or a module on their way to a terminal: a control character in a
// message (ESC, a C1 control from an unassigned Windows-1250 byte, ...) could clear or
// retitle the terminal, so it is shown escaped instead.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kavlo::cli {

// UTF-8 as its text, control characters and any byte that is not part of valid UTF-8
// (a Latin-2 "č" from a FAT stick) as "\xNN".
std::string Printable(std::string_view text);
// The same for Windows-1250 bytes.
std::string PrintableCp1250(const std::string& bytes);
// A file name, which is the system's bytes.
std::string PrintableFileName(const std::filesystem::path& name);

}  // namespace kavlo::cli

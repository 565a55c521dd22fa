// SPDX-License-Identifier: MIT
// UTF-8 text to and from the Windows-1250 bytes the module and the configuration files
// keep, by the core's table (config/cp1250.h).
#pragma once

#include <string>
#include <string_view>

namespace kavlo::texts {

// Characters Windows-1250 cannot hold become '?', one for each UTF-16 unit they take (as
// the window's edits count them); a byte that is no valid UTF-8 becomes '?' too.
std::string Utf8ToCp1250(std::string_view text);

// Every byte has a character, so the bytes come back unchanged through Utf8ToCp1250.
std::string Cp1250ToUtf8(std::string_view bytes);

}  // namespace kavlo::texts

// SPDX-License-Identifier: MIT
// The end-of-response text of the serial component: "#" followed by a decimal number stands
// for the byte with that code.
#pragma once

#include <string>
#include <string_view>

namespace kavlo::protocol {

// "#13" -> CR, "#13#10" -> CR LF, "OK#13" -> "OK" CR; a text that does not convert
// ("#13OK", "##", "# 13", "#+13": only decimal digits make a number) is used as it
// stands; a lone "#" gives an empty end text.
std::string DecodeEndOfResponse(std::string_view endOfResponse);

}  // namespace kavlo::protocol

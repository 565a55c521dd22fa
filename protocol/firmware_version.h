// SPDX-License-Identifier: MIT
// The module's answer to "VER?": "... FIRMWARE ... V<version>" and a CR.
#pragma once

#include <string>
#include <string_view>

namespace kavlo::protocol {

// True when the reply is a firmware answer at all.
bool IsFirmwareReply(std::string_view reply);

// The version text: what follows the first " V" of the line that holds "FIRMWARE", up to
// that line's CR (without a CR: without the reply's last byte). Without " V" it runs
// from the line's second byte to the one before its last. Lines before and after it
// (the module's presence text) play no part.
std::string FirmwareVersionText(std::string_view reply);

}  // namespace kavlo::protocol

// SPDX-License-Identifier: MIT
// How the system's message texts are shown outside its own message boxes.
#pragma once

#include <string>
#include <string_view>

namespace kavlo::texts {

// The system breaks its lines with "\n\r" (line feed, then carriage return); shown, each
// pair is one line break.
std::string MessageDisplayText(std::string_view text);

// MessageDisplayText without the line breaks and spaces around it: the message as one
// line of a terminal ("\n\rKAVLO-01 je resetiran!\n\r" is "KAVLO-01 je resetiran!").
std::string MessageLine(std::string_view text);

}  // namespace kavlo::texts

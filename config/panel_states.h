// SPDX-License-Identifier: MIT
// Which of the panels' controls are open to the user, as a function of the record: the
// GSM numbers entered so far and listen-in. The window's entry rules set its controls so.
#pragma once

#include <array>

#include "config/parameter_block.h"

namespace kavlo {

struct PanelStates {
    std::array<bool, kGsmNumbers> gsmNumberOpen{};     // its box can be edited: all numbers before it entered
    std::array<bool, kGsmNumbers> gsmNumberUsable{};   // it and all before it entered: its system-recipient
                                                       // box and its column of input recipients are open
    bool inputsOpen = false;                           // messages, repeat boxes and delays: number 1 usable
    bool ringCountOpen = false;                        // the ring count: listen-in on

    bool operator==(const PanelStates&) const = default;
};

PanelStates EnableStates(const Configuration& configuration);

}  // namespace kavlo

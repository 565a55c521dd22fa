// SPDX-License-Identifier: MIT
// The message for a write that the record's rules refuse, as the window and kavlo01-cli
// both show it.
#pragma once

#include <string>
#include <string_view>

#include "config/parameter_block.h"

#include "config/write_rules.h"
#include "texts/module_texts.h"

namespace kavlo::texts {

constexpr std::string_view WriteRefusalText(WriteRefusal refusal) {
    switch (refusal) {
        case WriteRefusal::GsmNumber: return kWrongGsmNumber;
        case WriteRefusal::Pin: return kWrongPin;
        case WriteRefusal::AccessCode: return kWrongAccessCode;
        case WriteRefusal::None: break;
    }
    return {};
}

// kavlo01-cli's words for the same refusal, which a file's reader cannot see in a form:
// the window's first line, then what is wrong and what to enter ("\n" between them).
std::string WriteRefusalExplained(WriteRefusal refusal, const Configuration& configuration);

}  // namespace kavlo::texts

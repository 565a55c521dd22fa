// SPDX-License-Identifier: MIT
// The window's message for a write that the record's rules refuse; kavlo01-cli shows the
// same words.
#pragma once

#include <QString>

#include "app/module_texts.h"
#include "config/write_rules.h"

namespace kavlo {

inline QString WriteRefusalText(WriteRefusal refusal) {
    switch (refusal) {
        case WriteRefusal::GsmNumber: return kWrongGsmNumber;
        case WriteRefusal::Pin: return kWrongPin;
        case WriteRefusal::AccessCode: return kWrongAccessCode;
        case WriteRefusal::None: break;
    }
    return {};
}

}  // namespace kavlo

// SPDX-License-Identifier: MIT
// The configuration as JSON: one object with the record's names (gsmNumber,
// systemMessageTo, ..., input[].message ...), texts in UTF-8 where the block holds
// Windows-1250.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "config/fields.h"
#include "config/parameter_block.h"

namespace kavlo::cli {

// Indented, in the record's order, ending in a line feed. PIN and access code without
// the bytes that pad them to four.
std::string ConfigurationToJson(const Configuration& configuration);

// A field's value as the configuration's JSON holds it.
nlohmann::ordered_json FieldValueJson(const FieldValue& value, FieldType type);

// Checks every key, type and limit and throws CommandError (BadInput) naming the first
// bad one by its path: "input[3].message: daljše od 22 znakov". Unknown and missing
// keys are errors too.
Configuration ConfigurationFromJson(const std::string& utf8);

}  // namespace kavlo::cli

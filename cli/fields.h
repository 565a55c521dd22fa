// SPDX-License-Identifier: MIT
// The configuration field by field, with the window's labels: for listing a file and for
// telling which fields two blocks differ in.
#pragma once

#include <string>
#include <vector>

#include "config/fields.h"

namespace kavlo::cli {

struct Difference {
    std::string what;    // "input[3].message (vhod 4, sporočilo)", or "bajt 45" for bytes no field holds
    std::string first;   // shown: "\"Vlom\"", "da", "13", "10s"
    std::string second;
    std::string field;   // its JSON name, "ringCount"; "" for a byte no field holds
    // The values themselves, as the configuration's JSON holds them (a byte as a number).
    FieldType type = FieldType::Number;
    FieldValue firstValue;
    FieldValue secondValue;
};

// The fields in which two device-mode blocks differ; bytes that differ outside every
// field (reserved bytes, flag bits the record does not hold, the checksum) are listed
// by offset when no field differs. Empty when the blocks are equal.
std::vector<Difference> CompareBlocks(const ParameterBlock& first, const ParameterBlock& second);

// A readable listing with the window's labels, lines ending in '\n'.
std::string Listing(const Configuration& configuration);

}  // namespace kavlo::cli

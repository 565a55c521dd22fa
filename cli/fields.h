// SPDX-License-Identifier: MIT
// The configuration field by field, with the window's labels: for listing a file and for
// telling which fields two blocks differ in.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "config/parameter_block.h"

namespace kavlo::cli {

// A PIN or access code as the user sees it: the 0xFF bytes that pad it to four dropped.
std::string CodeWithoutPads(const std::string& code);

struct Field {
    std::string path;   // the JSON name: "gsmNumber[0]", "input[3].message"
    QString label;      // the window's words: "GSM številka 1", "vhod 4, sporočilo"
    QString value;      // shown: "\"Vlom\"", "da", "13", "10s"
};

// Every field of the record, in the record's order.
std::vector<Field> ConfigurationFields(const Configuration& configuration);

struct Difference {
    QString what;       // "input[3].message (vhod 4, sporočilo)", or "bajt 45" for bytes no field holds
    QString first;
    QString second;
    std::string field;  // its JSON name, "ringCount"; "" for a byte no field holds
};

// The fields in which two device-mode blocks differ; bytes that differ outside every
// field (reserved bytes, flag bits the record does not hold, the checksum) are listed
// by offset when no field differs. Empty when the blocks are equal.
std::vector<Difference> CompareBlocks(const ParameterBlock& first, const ParameterBlock& second);

// A readable listing with the window's labels, lines ending in '\n'.
QString Listing(const Configuration& configuration);

}  // namespace kavlo::cli

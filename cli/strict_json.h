// SPDX-License-Identifier: MIT
// A JSON text read strictly: a key given twice in one object is an error, not "the last
// one wins", so a configuration never means something other than it seems to.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace kavlo::cli {

// Throws CommandError (BadInput): "neveljaven JSON (vrstica 3, stolpec 14)" for a text
// that does not parse, "input[2].message: ključ je naveden dvakrat" for a repeated key.
nlohmann::ordered_json ParseStrictJson(const std::string& utf8);

}  // namespace kavlo::cli

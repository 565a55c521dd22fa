// SPDX-License-Identifier: MIT
// The 256-byte parameter block as the bytes that go to a file or to the module.
#pragma once

#include <string_view>

#include "config/parameter_block.h"

namespace kavlo {

inline std::string_view BlockView(const ParameterBlock& block) {
    return {reinterpret_cast<const char*>(block.data()), block.size()};
}

}  // namespace kavlo

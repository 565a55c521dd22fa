// SPDX-License-Identifier: MIT
// The 256-byte parameter block as the window's bytes.
#pragma once

#include <QByteArray>

#include "config/block_bytes.h"

namespace kavlo {

inline QByteArray BlockBytes(const ParameterBlock& block) {
    const std::string_view bytes = BlockView(block);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace kavlo

// SPDX-License-Identifier: MIT
// The 256-byte parameter block as the bytes that go to a file or to the module.
#pragma once

#include <QByteArray>

#include "config/parameter_block.h"

namespace kavlo {

inline QByteArray BlockBytes(const ParameterBlock& block) {
    return QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
}

}  // namespace kavlo

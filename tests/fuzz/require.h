// SPDX-License-Identifier: MIT
// An invariant check for the fuzz targets: a broken one is named in the crash report.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace kavlo::fuzz {

inline void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace kavlo::fuzz

#define Require(condition) ::kavlo::fuzz::Check((condition), #condition)

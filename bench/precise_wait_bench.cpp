// SPDX-License-Identifier: MIT
// How long the waits of 15 ms between the bytes of an upload last on this system: the
// program's precise wait beside a plain sleep of the C++ library. Standard C++ only, so
// that the Windows build runs it too (under wine or on Windows itself).
//   precise_wait_bench [COUNT]     COUNT waits of each kind, 200 by default
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "os/precise_wait.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kGap{15};

struct Figures {
    double meanMs = 0;
    double maxMs = 0;
    double minMs = 0;
};

template <typename Wait>
Figures Measure(int count, Wait wait) {
    Figures f{0, 0, 1e9};
    for (int i = 0; i < count; ++i) {
        const Clock::time_point start = Clock::now();
        wait(start + kGap);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        f.meanMs += ms / count;
        f.maxMs = std::max(f.maxMs, ms);
        f.minMs = std::min(f.minMs, ms);
    }
    return f;
}

void Print(const char* what, const Figures& f) {
    std::printf("%-34s mean %6.3f ms  max %6.3f ms  min %6.3f ms  mean / 15 ms = %.3f\n", what, f.meanMs, f.maxMs,
                f.minMs, f.meanMs / kGap.count());
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::printf("%d waits of 15 ms each\n", count);
    Print("kavlo::SleepUntil (the upload's)", Measure(count, [](Clock::time_point t) { kavlo::SleepUntil(t); }));
    Print("std::this_thread::sleep_for(15 ms)",
          Measure(count, [](Clock::time_point) { std::this_thread::sleep_for(kGap); }));
    return 0;
}

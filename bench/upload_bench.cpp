// SPDX-License-Identifier: MIT
// Timing of the link against the simulated module: how close the paced upload comes to
// its 15 ms per byte, the shortest gap between two bytes as the module saw them, and what
// a waiting read costs in CPU time.
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "serial/link_operations.h"
#include "serial/tqccom32.h"
#include "tests/support/sim_process.h"

namespace {

using Clock = std::chrono::steady_clock;

struct QuietDisplay : kavlo::LinkDisplay {
    void setStatusText(const QString& text) override { last = text; }
    void setProgress(int) override {}
    QString last;
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The module's upload.log ("index value gap-in-us" a line): the shortest gap after the
// first byte, in microseconds; -1 without two bytes.
long long ShortestGapSeen(const QByteArray& log) {
    long long shortest = -1;
    for (const QByteArray& line : log.split('\n')) {
        const auto parts = line.split(' ');
        if (parts.size() != 3 || parts[0].toInt() == 0) continue;
        const long long gap = parts[2].toLongLong();
        if (shortest < 0 || gap < shortest) shortest = gap;
    }
    return shortest;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    kavlo::test::SimProcess module({"--presence-ms", "0"});
    if (!module.started()) {
        std::fprintf(stderr, "the simulated module did not start\n");
        return 1;
    }
    kavlo::test::SetComPorts({module.path()});
    QByteArray block(256, '\0');
    for (int i = 0; i < 256; ++i) block[i] = static_cast<char>(i);

    constexpr double kPacedSeconds = 257 * 0.015;
    double worst = 0;
    for (int run = 1; run <= 3; ++run) {
        kavlo::TQCCom32 com;
        QuietDisplay display;
        const auto start = Clock::now();
        const bool ok = kavlo::SendParameters(com, "STOREPAR" + block, display);
        const double wall = Seconds(Clock::now() - start);
        const double ratio = wall / kPacedSeconds;
        worst = std::max(worst, ratio);
        // The module stamps a byte when the pseudo-terminal hands it over, which a busy
        // machine delays: its view is a figure, the sender's pacing is tested.
        std::printf("run %d: %s, %.3f s, shortest gap the module saw %lld us\n", run, ok ? "uploaded" : "FAILED",
                    wall, ShortestGapSeen(module.readStateFile("upload.log")));
    }
    std::printf("upload wall time / (257 x 15 ms) = %.3f (target <= 1.05), worst of 3 runs\n", worst);
    module.stop();

    kavlo::test::SimProcess silent({"--silent"});
    if (!silent.started()) {
        std::fprintf(stderr, "the silent module did not start\n");
        return 1;
    }
    kavlo::test::SetComPorts({silent.path()});
    kavlo::TQCCom32 com;
    QuietDisplay display;
    QByteArray reply;
    const double cpuStart = ProcessCpuSeconds();
    const auto start = Clock::now();
    kavlo::SendCommand(com, "VER?", reply, display);   // waits its 4.5 s response time
    const double wall = Seconds(Clock::now() - start);
    const double cpu = ProcessCpuSeconds() - cpuStart;
    std::printf("silent wait: %.3f s wall, %.4f s CPU, timed out: %s\n", wall, cpu,
                com.TimedOut() ? "yes" : "no");
    std::printf("CPU time during a 4.5 s silent wait / wall time = %.2f %% (target <= 2 %%)\n",
                100.0 * cpu / wall);
    return 0;
}

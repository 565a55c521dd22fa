// SPDX-License-Identifier: MIT
// Prints how long the configurator takes from its start to its first drawn window, and
// its peak memory, each beside the same figure for a bare Qt main window (a menu bar and a
// status bar, nothing else) started by this program as `startup_bench --bare`, measured
// the same way in the same run, on Qt's offscreen platform.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Run {
    double seconds = 0;
    long peakKiB = 0;
};

// The furniture every main window has: a menu bar with a menu, a status bar with a text.
int BareWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Datoteka"))->addAction(QStringLiteral("&Izhod"));
    window.statusBar()->showMessage(QStringLiteral("Konfigurator KAVLO-01"));
    window.resize(723, 549);
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.repaint(); QApplication::exit(0); });
    return QApplication::exec();
}

bool Measure(const std::vector<std::string>& command, Run& run) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        std::vector<char*> args;
        for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return BareWindow(argc, argv);

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("KAVLO01_QUIT_WHEN_SHOWN", "1", 1);
    setenv("KAVLO01_PORTS", "", 1);   // no ports: start-up never touches a device anyway
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
    const std::vector<std::string> bare = {self, "--bare"};
    const std::vector<std::string> program = {KAVLO01_PROGRAM_PATH};

    // One start of each first, uncounted, so that both find their files in the page
    // cache; then alternating starts, many of them, since a start of some 20 ms on a
    // shared machine is easily held up.
    constexpr int kRuns = 31;
    std::vector<double> bareTimes, programTimes;
    long barePeak = 0, programPeak = 0;
    for (int i = -1; i < kRuns; ++i) {
        Run b, p;
        if (!Measure(bare, b) || !Measure(program, p)) {
            std::fprintf(stderr, "a start-up run failed\n");
            return 1;
        }
        if (i < 0) continue;
        bareTimes.push_back(b.seconds);
        programTimes.push_back(p.seconds);
        barePeak = std::max(barePeak, b.peakKiB);
        programPeak = std::max(programPeak, p.peakKiB);
    }
    const double bareMedian = Median(bareTimes), programMedian = Median(programTimes);
    std::printf("start-up to first drawn window: kavlo01 %.1f ms, bare Qt window %.1f ms (medians of %d)\n",
                programMedian * 1000, bareMedian * 1000, kRuns);
    std::printf("start-up ratio kavlo01 / bare window = %.2f (target <= 1.5)\n", programMedian / bareMedian);
    std::printf("peak memory: kavlo01 %.1f MiB, bare window %.1f MiB, difference %+.1f MiB (target <= +15 MiB)\n",
                programPeak / 1024.0, barePeak / 1024.0, (programPeak - barePeak) / 1024.0);
    return 0;
}

// SPDX-License-Identifier: MIT
// Prints how long the configurator takes from its start to its first drawn window, and
// its peak memory, each beside the same figure for a bare Qt main window (a menu bar and a
// status bar, nothing else) started by this program as `startup_bench --bare`, measured
// the same way in the same run, on Qt's offscreen platform. Given several builds of the
// configurator, it measures them side by side.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <fcntl.h>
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
        // Qt's notes on the offscreen platform would fill the screen; a failed start is
        // told by its exit status.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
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

// Usage: startup_bench [--runs N] [PROGRAM...]
// Without programs it measures the configurator of this build. With several (builds of
// the configurator that differ in one change) it starts them in turn with the bare
// window, so that the machine's drift falls on all of them alike, and prints each one's
// median beside the others'.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return BareWindow(argc, argv);

    int runs = 201;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else {
            programs.emplace_back(argv[i]);
        }
    }
    if (runs < 1) {
        std::fprintf(stderr, "usage: startup_bench [--runs N] [PROGRAM...]\n");
        return 2;
    }
    if (programs.empty()) programs.emplace_back(KAVLO01_PROGRAM_PATH);

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("KAVLO01_QUIT_WHEN_SHOWN", "1", 1);
    setenv("KAVLO01_PORTS", "", 1);   // no ports: start-up never touches a device anyway
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
    const std::vector<std::string> bare = {self, "--bare"};

    // One start of each first, uncounted, so that all find their files in the page
    // cache; then alternating starts, many of them, since a start of some 20 ms on a
    // shared machine is easily held up.
    std::vector<double> bareTimes;
    std::vector<std::vector<double>> programTimes(programs.size());
    long barePeak = 0;
    std::vector<long> programPeaks(programs.size(), 0);
    for (int i = -1; i < runs; ++i) {
        Run b;
        if (!Measure(bare, b)) {
            std::fprintf(stderr, "a start of the bare window failed\n");
            return 1;
        }
        if (i >= 0) bareTimes.push_back(b.seconds);
        barePeak = std::max(barePeak, b.peakKiB);
        for (std::size_t k = 0; k < programs.size(); ++k) {
            Run p;
            if (!Measure({programs[k]}, p)) {
                std::fprintf(stderr, "a start of %s failed\n", programs[k].c_str());
                return 1;
            }
            if (i < 0) continue;
            programTimes[k].push_back(p.seconds);
            programPeaks[k] = std::max(programPeaks[k], p.peakKiB);
        }
    }
    const double bareMedian = Median(bareTimes);
    std::printf("bare Qt window: %.1f ms, %.1f MiB peak (median of %d starts)\n", bareMedian * 1000,
                barePeak / 1024.0, runs);
    for (std::size_t k = 0; k < programs.size(); ++k) {
        const double median = Median(programTimes[k]);
        std::printf("%s: %.1f ms, %.1f MiB peak; start-up ratio to the bare window = %.2f (target <= 1.5), "
                    "memory %+.1f MiB (target <= +15 MiB)\n",
                    programs[k].c_str(), median * 1000, programPeaks[k] / 1024.0, median / bareMedian,
                    (programPeaks[k] - barePeak) / 1024.0);
    }
    return 0;
}

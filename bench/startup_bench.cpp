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
    // cache; then many starts in turn, since a start of some 20 ms on a shared machine is
    // easily held up. The order turns each round: the one started right after another
    // ends tends to be slower, and that must fall on all alike.
    std::vector<std::vector<std::string>> commands = {bare};
    for (const std::string& program : programs) commands.push_back({program});
    std::vector<std::vector<double>> times(commands.size());
    std::vector<long> peaks(commands.size(), 0);
    for (int i = -1; i < runs; ++i) {
        for (std::size_t j = 0; j < commands.size(); ++j) {
            const std::size_t k = (j + static_cast<std::size_t>(i + 1)) % commands.size();
            Run run;
            if (!Measure(commands[k], run)) {
                std::fprintf(stderr, "a start of %s failed\n", k == 0 ? "the bare window" : commands[k][0].c_str());
                return 1;
            }
            peaks[k] = std::max(peaks[k], run.peakKiB);
            if (i >= 0) times[k].push_back(run.seconds);
        }
    }
    const double bareMedian = Median(times[0]);
    const long barePeak = peaks[0];
    std::printf("bare Qt window: %.1f ms, %.1f MiB peak (median of %d starts)\n", bareMedian * 1000,
                barePeak / 1024.0, runs);
    for (std::size_t k = 0; k < programs.size(); ++k) {
        const double median = Median(times[k + 1]);
        std::printf("%s: %.1f ms, %.1f MiB peak; start-up ratio to the bare window = %.2f (target <= 1.5), "
                    "memory %+.1f MiB (target <= +15 MiB)\n",
                    programs[k].c_str(), median * 1000, peaks[k + 1] / 1024.0, median / bareMedian,
                    (peaks[k + 1] - barePeak) / 1024.0);
    }
    return 0;
}

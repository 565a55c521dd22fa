// SPDX-License-Identifier: MIT
// Timing of kavlo01-cli write against simulated modules: eight modules at once against
// one, one write (backup read, upload, read-back) against the 257 paced bytes x 15 ms,
// and the CPU time the program spends per port while it waits for silent modules.
#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/parameter_block.h"
#include "tests/support/sim_process.h"

// Starts answering and silent simulated modules, writes a configuration into a temporary folder
// and runs the command-line program on it as a child process: three rounds of one port against
// eight, then once with the silent ones. Each run comes back as an Outcome, from which main works
// out the ratios. Targets are printed but not enforced: the exit code is 1 when modules do not
// start or a write in the rounds fails, not when a ratio is too high. The modules must stay alive
// in their vectors, since the ports passed to the program are theirs.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Outcome {
    // Stays -1 when the program could not be started or was ended by a signal.
    int exitCode = -1;
    double wallSeconds = 0;
    double cpuSeconds = 0;   // user + system time of the program
};

// Runs kavlo01-cli with its output thrown away, as a script that pipes it would.
Outcome RunCli(const std::vector<std::string>& arguments) {
    // The array holds bare pointers into `arguments`, which must therefore stay unchanged until
    // the spawn. By convention the program's path comes first and a null pointer ends the list.
    std::vector<char*> argv{const_cast<char*>(KAVLO01_CLI_PATH)};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child only, so the bench's own output still appears.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Outcome outcome;
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, KAVLO01_CLI_PATH, &actions, nullptr, argv.data(), environ) != 0) return outcome;
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, where getrusage with RUSAGE_CHILDREN would add up
    // all the runs so far.
    wait4(pid, &status, 0, &usage);
    outcome.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    // 2 s and 500000 us make 2.5.
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    outcome.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return outcome;
}

// All or nothing: if one module fails to start, those already started are dropped too, and an
// empty vector tells the caller.
std::vector<std::unique_ptr<kavlo::test::SimProcess>> StartModules(int count, const QStringList& arguments) {
    std::vector<std::unique_ptr<kavlo::test::SimProcess>> modules;
    for (int i = 0; i < count; ++i) {
        modules.push_back(std::make_unique<kavlo::test::SimProcess>(arguments));
        if (!modules.back()->started()) modules.clear();
        if (modules.empty()) break;
    }
    return modules;
}

std::vector<std::string> WriteArguments(const std::string& file, const std::string& backups,
                                        const std::vector<std::unique_ptr<kavlo::test::SimProcess>>& modules,
                                        std::size_t count) {
    // For two modules this gives: write FILE --backup-dir DIR -p PORT1 -p PORT2. `count` must not
    // exceed the number of modules, as the index is not checked.
    std::vector<std::string> arguments{"write", file, "--backup-dir", backups};
    for (std::size_t i = 0; i < count; ++i) {
        arguments.push_back("-p");
        arguments.push_back(modules[i]->path().toStdString());
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    kavlo::Configuration c = kavlo::NewConfiguration();
    c.gsmNumber[0] = "38641123456";
    c.pin = "1234";
    c.accessCode = "5678";
    c.input[0].message = "Vlom";
    const kavlo::ParameterBlock block = kavlo::EncodeParameterBlock(c, kavlo::BlockMode::File);
    const std::string file = dir.filePath("bench.kavlo").toStdString();
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(block.data(), 1, block.size(), f);
        std::fclose(f);
    }
    const std::string backups = dir.filePath("backups").toStdString();

    constexpr int kModules = 8;
    const auto modules = StartModules(kModules, {});
    const auto silent = StartModules(kModules, {"--silent"});
    if (modules.empty() || silent.empty()) {
        std::fprintf(stderr, "kavlo01-sim did not start\n");
        return 1;
    }

    // 3.855 s, the time the pacing alone takes; a ratio of 1.15 thus allows about 4.43 s for a
    // whole write.
    constexpr double kPacedSeconds = 257 * 0.015;
    double worstBatch = 0, worstSingle = 0;
    for (int run = 1; run <= 3; ++run) {
        const Outcome one = RunCli(WriteArguments(file, backups, modules, 1));
        const Outcome eight = RunCli(WriteArguments(file, backups, modules, kModules));
        // Checked before the division, so that a run that never started, with its wall time of 0,
        // cannot spoil the ratios.
        if (one.exitCode != 0 || eight.exitCode != 0) {
            std::fprintf(stderr, "a write failed (exit %d and %d)\n", one.exitCode, eight.exitCode);
            return 1;
        }
        // Near 1 when the ports are served side by side, near 8 if they were served one after
        // another.
        const double batch = eight.wallSeconds / one.wallSeconds;
        const double single = one.wallSeconds / kPacedSeconds;
        worstBatch = std::max(worstBatch, batch);
        worstSingle = std::max(worstSingle, single);
        std::printf("run %d: one module %.3f s, eight modules %.3f s (CPU %.3f s)\n", run, one.wallSeconds,
                    eight.wallSeconds, eight.cpuSeconds);
    }
    std::printf("write to 8 modules at once / write to one = %.3f (worst of 3; target <= 1.15)\n", worstBatch);
    std::printf("one write (backup read, upload, read-back) / (257 x 15 ms) = %.3f (worst of 3; target <= 1.15)\n",
                worstSingle);

    // Eight silent modules: every port waits out its response time for the backup read.
    const Outcome waiting = RunCli(WriteArguments(file, backups, silent, kModules));
    // The exit code is only shown here: modules that do not answer are the point of this run.
    std::printf("8 silent modules: exit %d, %.3f s wall, %.4f s CPU\n", waiting.exitCode, waiting.wallSeconds,
                waiting.cpuSeconds);
    // Percent of one core for each port: 0.08 s of CPU in 5 s of wall time over 8 ports is 0.2 %.
    std::printf("CPU time while waiting, per port / wall time = %.3f %% of a core (target <= 1 %%)\n",
                100.0 * waiting.cpuSeconds / waiting.wallSeconds / kModules);
    return 0;
}

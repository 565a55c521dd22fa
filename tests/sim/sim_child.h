// SPDX-License-Identifier: MIT
// The real kavlo01-sim as a child process, and a peer that uses its line the way the
// configurator does: open raw, flush input, write or read, close again.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/pty_pair.h"

namespace kavlo::sim::test {

class SimChild {
public:
    // Starts kavlo01-sim with `arguments` and a fresh state folder; waits for "PTY <path>".
    // The pseudo-terminal's number is not handed out again while the object lives.
    explicit SimChild(std::vector<std::string> arguments = {});
    ~SimChild();
    SimChild(const SimChild&) = delete;
    SimChild& operator=(const SimChild&) = delete;

    bool started() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    const std::string& stateDir() const { return stateDir_; }
    std::string ReadStateFile(const std::string& name) const;
    std::string ErrorOutput() const { return ReadStateFile("../stderr.txt"); }

    // SIGTERM and wait; returns the exit status, or -1 when it had to be killed.
    int Terminate();
    // Waits up to `limit` for the process to end by itself; its exit status or -1.
    int WaitForExit(std::chrono::milliseconds limit);
    // stdout after the first line.
    std::string RestOfStdout();

private:
    std::string root_;       // holds state/ and stderr.txt
    std::string stateDir_;
    std::string path_;
    pid_t pid_ = -1;
    int stdout_ = -1;
    int status_ = -1;
    ::kavlo::test::HeldPtyNumber number_;
};

// One exchange as the configurator makes it: the command written, the port closed,
// reopened (input flushed) and read until a CR, `size` bytes, or `limit`.
struct ReadUntil {
    bool cr = true;
    std::size_t size = 0;    // 0: no size limit
    std::chrono::milliseconds limit{1000};
};
std::string Exchange(const std::string& path, const std::string& frame, ReadUntil until = {});
// Opens the port, flushes, listens for `duration` and returns what came.
std::string Listen(const std::string& path, std::chrono::milliseconds duration);
// Opens, writes `bytes` in one write, closes. False when the port cannot be opened.
bool WriteOnce(const std::string& path, const std::string& bytes);

}  // namespace kavlo::sim::test

// SPDX-License-Identifier: MIT
// When the program's own write() calls began and returned, on the steady clock: the
// pacing of an upload measured where it is made, which a busy machine cannot make look
// faster than it is (the receiver's times can: two bytes read together look 0 ms apart).
// This test program's write() stands in for the C library's and passes every call on.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace kavlo::test {

struct WriteCall {
    int fd;
    bool terminal;   // the descriptor is a terminal (a serial device)
    ssize_t result;
    std::chrono::steady_clock::time_point began;
    std::chrono::steady_clock::time_point returned;
};

// Records every write() of the process while it lives (one recorder at a time).
class WriteRecorder {
public:
    WriteRecorder();
    ~WriteRecorder();
    WriteRecorder(const WriteRecorder&) = delete;
    WriteRecorder& operator=(const WriteRecorder&) = delete;

    // The calls on terminals that wrote something, in order: the bytes sent to the
    // device, without the lock file's and the logs'.
    std::vector<WriteCall> terminalCalls() const;
};

}  // namespace kavlo::test

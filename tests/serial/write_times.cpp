// SPDX-License-Identifier: MIT
#include "tests/serial/write_times.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

using Write = ssize_t (*)(int, const void*, size_t);

std::atomic<bool> recording{false};
std::mutex mutex;
std::vector<kavlo::test::WriteCall>* calls = nullptr;

Write RealWrite() {
    // RTLD_NEXT finds the definition that follows this one in the library search order. Calling
    // write by name here would enter the replacement again and never end.
    static const Write real = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    return real;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t size) {
    if (!recording.load()) return RealWrite()(fd, buffer, size);
    const auto began = std::chrono::steady_clock::now();
    const ssize_t result = RealWrite()(fd, buffer, size);
    const auto returned = std::chrono::steady_clock::now();
    // Asked after the second time stamp, so that the check does not count as part of the measured
    // write.
    const bool terminal = ::isatty(fd) == 1;
    const std::lock_guard lock(mutex);
    // The flag is read before the mutex is held, so a recorder can end between the two. The list
    // is then null and the call goes unrecorded, though it was still passed on.
    if (calls) calls->push_back({fd, terminal, result, began, returned});
    return result;
}

namespace kavlo::test {

WriteRecorder::WriteRecorder() {
    RealWrite();   // looked up before any call is timed
    const std::lock_guard lock(mutex);
    calls = new std::vector<WriteCall>;
    recording = true;
}

WriteRecorder::~WriteRecorder() {
    recording = false;
    const std::lock_guard lock(mutex);
    delete calls;
    calls = nullptr;
}

std::vector<WriteCall> WriteRecorder::terminalCalls() const {
    const std::lock_guard lock(mutex);
    std::vector<WriteCall> result;
    for (const WriteCall& call : *calls)
        if (call.terminal && call.result > 0) result.push_back(call);
    return result;
}

}  // namespace kavlo::test

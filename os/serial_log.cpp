// SPDX-License-Identifier: MIT
#include "os/serial_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace kavlo {

namespace {

std::atomic<SerialLogHook> gHook{nullptr};

}  // namespace

void SetSerialLogHook(SerialLogHook hook) { gHook.store(hook); }

void LogSerial(const char* format, ...) {
    // Read once, so the test and the call below see one hook even if it is replaced meanwhile.
    const SerialLogHook hook = gHook.load();
    if (!hook) return;
    va_list args;
    va_start(args, format);
    char line[1024];
    // Longer text is cut to 1023 characters.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    hook(line);
}

}  // namespace kavlo

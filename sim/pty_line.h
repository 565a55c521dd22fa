// SPDX-License-Identifier: MIT
// The module's end of the line: a pseudo-terminal whose slave the configurator opens.
#pragma once

#include <cstdint>
#include <string>

namespace kavlo::sim {

class PtyLine {
public:
    PtyLine() = default;
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    std::string Open();   // returns an error text or ""
    int fd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    // Non-blocking; returns bytes read, 0 when nothing is there, -1 on a lost line.
    long Read(std::uint8_t* buffer, std::size_t size);
    // Writes what the line takes now; the rest is dropped, as on a line nobody drains.
    void Write(const std::string& bytes);
    // Waits, at most `limitMs`, until the configurator's side has read (or flushed)
    // what was sent: closing the master earlier would throw those bytes away.
    void WaitUntilTaken(int limitMs);

private:
    int master_ = -1;
    // Held open all the time so the master never sees a hang-up while the
    // configurator closes and reopens the port between exchanges.
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace kavlo::sim

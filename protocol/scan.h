// SPDX-License-Identifier: MIT
// The search for the module over a range of COM numbers: on each port that opens, it
// listens for the text the module sends of its own accord, then sends the probe and looks
// for the answer.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace kavlo::protocol {

// The ports as the search needs them. The program's serial component opens and listens
// with its own policy.
class ScanLine {
public:
    virtual ~ScanLine() = default;
    // Opens "COM" `port`; false when it cannot be opened.
    virtual bool open(int port) = 0;
    // The bytes received up to the end of a reply, or within `wait`.
    virtual std::string listen(std::chrono::milliseconds wait) = 0;
    // Writes all of `bytes`; false when not all of them went.
    virtual bool write(std::string_view bytes) = 0;
};

// How long the search listens on a port for the module's own text, and then for its answer.
inline constexpr std::chrono::milliseconds kSearchWait{4000};

struct ScanWords {
    std::string_view presence;   // heard from a port before the probe is sent
    std::string_view probe;
    std::string_view reply;      // only its last character is looked for ("Y" of "READY")
};

// The first port of `first`..`last` on which the answer came, or -1.
int ScanPorts(ScanLine& line, int first, int last, std::chrono::milliseconds wait, const ScanWords& words);

}  // namespace kavlo::protocol

// SPDX-License-Identifier: MIT
#include "protocol/scan.h"

namespace kavlo::protocol {

int ScanPorts(ScanLine& line, int first, int last, std::chrono::milliseconds wait, const ScanWords& words) {
    // An empty range (`first` above `last`) opens nothing and gives -1.
    for (int port = first; port <= last; ++port) {
        if (!line.open(port)) continue;
        if (line.listen(wait).find(words.presence) == std::string::npos) continue;
        line.write(words.probe);
        const std::string answer = line.listen(wait);
        // back() needs a non-empty view, hence the test before it; without a reply word no port
        // can match.
        if (!words.reply.empty() && answer.find(words.reply.back()) != std::string::npos) return port;
    }
    return -1;
}

}  // namespace kavlo::protocol

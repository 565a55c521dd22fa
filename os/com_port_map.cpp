// SPDX-License-Identifier: MIT
#include "os/com_port_map.h"

#include <cstdlib>

namespace kavlo {

std::vector<std::string> ParsePortList(const std::string& list) {
    std::vector<std::string> paths;
    size_t start = 0;
    for (;;) {
        const size_t colon = list.find(':', start);
        // Empty entries are kept so that later ones hold their numbers: "a::b" gives "a", "" and
        // "b", with "b" still COM3.
        paths.push_back(list.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // An empty list leaves the loop as one empty entry and becomes none; ":" stays two.
    if (paths.size() == 1 && paths.front().empty()) paths.clear();
    return paths;
}

std::vector<std::string> ComPortDevices() {
    // Set but empty still counts as set: no devices, without falling back to detection.
    if (const char* list = std::getenv("KAVLO01_PORTS")) return ParsePortList(list);
    return SystemComPortDevices();
}

std::string ComPortDevice(int number) {
    // Keeps the index `number - 1` below from wrapping.
    if (number < 1) return {};
    if (!std::getenv("KAVLO01_PORTS")) return SystemComPortDevice(number);
    const auto devices = ComPortDevices();
    return static_cast<size_t>(number) <= devices.size() ? devices[number - 1] : std::string();
}

}  // namespace kavlo

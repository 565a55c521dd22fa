// SPDX-License-Identifier: MIT
#include "os/posix/serial_devices_posix.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "os/com_port_map.h"

namespace kavlo {

namespace {

// "ttyUSB3" -> (0, 3), "ttyACM1" -> (1, 1), "ttyS2" -> (2, 2); -1 for anything else.
std::tuple<int, long> SerialRank(const std::string& name) {
    static const std::pair<const char*, int> kPrefixes[] = {{"ttyUSB", 0}, {"ttyACM", 1}, {"ttyS", 2}};
    for (const auto& [prefix, rank] : kPrefixes) {
        const std::string p = prefix;
        // A bare prefix such as "ttyS" is no device: at least one digit must follow.
        if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0) continue;
        const std::string digits = name.substr(p.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // At most six digits, so that std::stol cannot overflow and throw.
        if (digits.size() > 6) continue;
        return {rank, std::stol(digits)};
    }
    return {-1, 0};
}

// serial_core publishes the UART type; 0 is PORT_UNKNOWN, a slot without hardware.
bool UartPresent(const std::string& name) {
    std::ifstream typeFile("/sys/class/tty/" + name + "/type");
    int type = -1;
    // The type file settles it without opening the device; only when it cannot be read is the
    // driver asked through TIOCGSERIAL.
    if (typeFile >> type) return type != PORT_UNKNOWN;
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the port from
    // becoming the controlling terminal.
    const int fd = ::open(("/dev/" + name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    serial_struct info{};
    const bool present = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return present;
}

}  // namespace

std::vector<std::string> SerialDevices() {
    std::vector<std::string> names;
    std::error_code ec;
    // With `ec`, a /dev that cannot be opened gives an empty list, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec))
        names.push_back(entry.path().filename().string());
    std::vector<std::string> ordered = OrderSerialDevices(names, &UartPresent);
    for (auto& name : ordered) name = "/dev/" + name;
    return ordered;
}

std::string SystemDeviceName(const std::string&) { return {}; }

PortNaming SystemPortNaming() { return PortNaming::DevicePaths; }

std::vector<std::string> SystemComPortDevices() {
    std::vector<std::string> ordered = SerialDevices();
    // Only ever cut: a plain resize would pad a short list with empty names.
    if (ordered.size() > static_cast<size_t>(kComPortCount)) ordered.resize(kComPortCount);
    return ordered;
}

// The list is built anew on each call, so a number can mean another device once an adapter comes
// or goes. With ttyUSB0 and a present ttyS0, 1 is /dev/ttyUSB0 and 2 is /dev/ttyS0.
std::string SystemComPortDevice(int number) {
    const auto devices = SystemComPortDevices();
    return number >= 1 && static_cast<size_t>(number) <= devices.size() ? devices[number - 1] : std::string();
}

std::vector<std::string> OrderSerialDevices(const std::vector<std::string>& names,
                                            bool (*present)(const std::string& name)) {
    std::vector<std::pair<std::tuple<int, long>, std::string>> ranked;
    for (const auto& name : names) {
        const auto rank = SerialRank(name);
        if (std::get<0>(rank) < 0) continue;
        // Only on-board UARTs (rank 2) are asked about; an adapter's entry is enough.
        if (std::get<0>(rank) == 2 && !present(name)) continue;
        ranked.emplace_back(rank, name);
    }
    // Rank is compared first, then the number as a number, so ttyUSB2 comes before ttyUSB10.
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> ordered;
    for (auto& [rank, name] : ranked) ordered.push_back(std::move(name));
    return ordered;
}

}  // namespace kavlo

// SPDX-License-Identifier: MIT
// Which device each COM number names: the KAVLO01_PORTS list, and the order of detected
// devices when it is not set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "os/com_port_map.h"
#include "os/posix/serial_devices_posix.h"
#include "tests/support/sim_process.h"

namespace kavlo {
namespace {

using Paths = std::vector<std::string>;

TEST(ComPortMapTest, PortListEntriesInComOrder) {
    struct Case {
        std::string list;
        Paths paths;
    };
    const Case cases[] = {
        {"", {}},
        {"/dev/pts/3", {"/dev/pts/3"}},
        {"/dev/pts/3:/dev/pts/4", {"/dev/pts/3", "/dev/pts/4"}},
        {":/dev/pts/4::/dev/ttyUSB0", {"", "/dev/pts/4", "", "/dev/ttyUSB0"}},
        {"/dev/a:", {"/dev/a", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(ParsePortList(c.list), c.paths);
    }
}

TEST(ComPortMapTest, AdaptersFirstThenPresentUarts) {
    static const std::set<std::string> present = {"ttyS0", "ttyS2", "ttyS10"};
    auto isPresent = [](const std::string& name) { return present.count(name) > 0; };
    const Paths names = {"tty0",    "ttyS10", "ttyS2",   "ttyS1",   "ttyACM0", "ttyUSB10",
                         "ttyUSB2", "ttyS0",  "ttyUSBx", "console", "ttyS",    "pts"};
    EXPECT_EQ(OrderSerialDevices(names, +isPresent),
              (Paths{"ttyUSB2", "ttyUSB10", "ttyACM0", "ttyS0", "ttyS2", "ttyS10"}));
}

TEST(ComPortMapTest, EnvironmentDecidesAtEveryLookup) {
    test::SetComPorts({"/dev/pts/7", "", "/dev/pts/9"});
    EXPECT_EQ(ComPortDevice(1), "/dev/pts/7");
    EXPECT_EQ(ComPortDevice(2), "");
    EXPECT_EQ(ComPortDevice(3), "/dev/pts/9");
    EXPECT_EQ(ComPortDevice(4), "");
    EXPECT_EQ(ComPortDevice(0), "");
    test::SetComPorts({"", "/dev/pts/8"});
    EXPECT_EQ(ComPortDevice(1), "");
    EXPECT_EQ(ComPortDevice(2), "/dev/pts/8");
    test::SetComPorts({});
    EXPECT_TRUE(ComPortDevices().empty());
}

TEST(ComPortMapTest, DetectionOffersAtMostFourExistingSerialDevices) {
    ::unsetenv("KAVLO01_PORTS");
    const Paths devices = ComPortDevices();
    EXPECT_LE(devices.size(), 4u);
    for (const auto& path : devices) {
        EXPECT_EQ(path.rfind("/dev/tty", 0), 0u) << path;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
}

}  // namespace
}  // namespace kavlo

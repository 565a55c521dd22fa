// SPDX-License-Identifier: MIT
// Which device each COM number names: the KAVLO01_PORTS list, and the order of detected
// devices when it is not set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "os/com_port_map.h"
#include "os/posix/serial_devices_posix.h"
#include "os/serial_devices.h"
#include "tests/support/sim_process.h"

namespace kavlo {
namespace {

using Paths = std::vector<std::string>;

// An entry's place in the list is its COM number less one, so empty entries must survive parsing:
// ":/dev/pts/4::/dev/ttyUSB0" leaves COM1 and COM3 without a device and keeps COM4 on ttyUSB0. An
// empty list gives no entries, not one empty entry.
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
    // Static, so that the lambda below can use it without a capture; only a captureless lambda
    // turns into a plain function pointer with the unary +.
    static const std::set<std::string> present = {"ttyS0", "ttyS2", "ttyS10"};
    auto isPresent = [](const std::string& name) { return present.count(name) > 0; };
    // Shuffled on purpose. Numbers sort by value (ttyUSB2 before ttyUSB10), ttyS1 drops out as not
    // present, and the adapters stay although isPresent would deny them.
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
    // A second list in the same process: a result cached from the first would still give COM1 a
    // device.
    test::SetComPorts({"", "/dev/pts/8"});
    EXPECT_EQ(ComPortDevice(1), "");
    EXPECT_EQ(ComPortDevice(2), "/dev/pts/8");
    test::SetComPorts({});
    EXPECT_TRUE(ComPortDevices().empty());
}

// Without the list, COM1 to COM4 are the first four serial devices of this machine, in
// their order (OrderSerialDevices above). The limit shows only where there are more.
TEST(ComPortMapTest, DetectionOffersTheFirstFourSerialDevices) {
    ::unsetenv("KAVLO01_PORTS");
    const Paths all = SerialDevices();
    for (const auto& path : all) {
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(path.rfind("/dev/tty", 0), 0u) << path;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    // The min keeps the end iterator inside the list when fewer than four devices exist.
    const Paths firstFour(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(all.size(), 4)));
    EXPECT_EQ(ComPortDevices(), firstFour);
    // Runs one past the limit; with two devices, COM3 to COM5 must be empty.
    for (int number = 1; number <= 5; ++number)
        EXPECT_EQ(ComPortDevice(number), number <= static_cast<int>(firstFour.size()) ? firstFour[number - 1] : "")
            << "COM" << number;
    if (all.size() <= 4)
        GTEST_SKIP() << "this machine has " << all.size()
                     << " serial device(s): that COM5 and later name none shows only with more than four";
}

}  // namespace
}  // namespace kavlo

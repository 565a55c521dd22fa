// SPDX-License-Identifier: MIT
// What "ports" says about the adapter behind a device, from a small sysfs tree.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "cli/json_result.h"
#include "cli/port_listing.h"
#include "cli/port_names.h"

namespace kavlo::cli {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text << "\n";
}

// A USB serial adapter as the kernel shows it: the tty's "device" link points at the
// interface's tty folder, two levels below the USB device that carries the ids.
void UsbAdapter(const fs::path& sys, const std::string& tty, const std::string& usb, bool withSerial) {
    const fs::path device = sys / "devices/pci0000:00/usb1" / usb;
    Write(device / "idVendor", "0403");
    Write(device / "idProduct", "6001");
    Write(device / "manufacturer", "FTDI");
    Write(device / "product", "FT232R USB UART");
    // Without a serial number the file is absent, not empty.
    if (withSerial) Write(device / "serial", "A50285BI");
    // For tty "ttyUSB0" and usb "1-1" this is devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0. Two
    // steps up from there is 1-1, the folder that holds idVendor and the other files.
    const fs::path interface = device / (usb + ":1.0") / tty;
    fs::create_directories(interface);
    fs::create_directories(sys / "class/tty" / tty);
    fs::create_directory_symlink(interface, sys / "class/tty" / tty / "device");
}

TEST(DescribeAdapter, NamesTheAdapterFromItsUsbDevice) {
    QTemporaryDir dir;
    const fs::path sys = dir.path().toStdString();
    UsbAdapter(sys, "ttyUSB0", "1-1", true);
    UsbAdapter(sys, "ttyUSB1", "1-2", false);
    // A built-in port also has a "device" link, but no folder above its target carries USB ids.
    // The link alone must not make it a USB adapter.
    fs::create_directories(sys / "devices/platform/serial8250/tty/ttyS0");
    fs::create_directories(sys / "class/tty/ttyS0");
    fs::create_directory_symlink(sys / "devices/platform/serial8250/tty/ttyS0", sys / "class/tty/ttyS0/device");

    // The temporary tree has entries for ttyUSB0, ttyUSB1 and ttyS0 only. The remaining four paths
    // have none, so their descriptions cannot come from sysfs attributes.
    const struct {
        const char* device;
        const char* description;
    } cases[] = {
        {"/dev/ttyUSB0", "FTDI FT232R USB UART, USB 0403:6001, serijska številka A50285BI"},
        {"/dev/ttyUSB1", "FTDI FT232R USB UART, USB 0403:6001"},
        {"/dev/ttyS0", "vgrajen serijski vmesnik"},
        {"/dev/ttyACM7", "ne obstaja"},
        {"/etc/passwd", "navadna datoteka"},
        {"/", "mapa"},
        {"/dev/pts/3", "psevdoterminal"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeAdapter(c.device, sys.string()), c.description) << c.device;
}

TEST(PortNames, UsbSerialNumberNamesTheAdaptersTty) {
    QTemporaryDir dir;
    const fs::path sys = dir.path().toStdString();
    UsbAdapter(sys, "ttyUSB0", "1-1", true);   // serial A50285BI
    UsbAdapter(sys, "ttyUSB1", "1-2", false);
    Write(sys / "devices/pci0000:00/usb1/1-3/serial", "B7");   // a twin: two interfaces, one serial number
    for (const char* tty : {"ttyUSB2", "ttyUSB3"}) {
        const fs::path device = sys / "devices/pci0000:00/usb1/1-3";
        Write(device / "idVendor", "0403");
        // The character at index 6 is the digit that ends the tty's name, so ttyUSB2 gets
        // interface 1-3:1.2 and ttyUSB3 gets 1-3:1.3. Both lie under the one device 1-3 and so
        // lead to the same serial file.
        fs::create_directories(device / (std::string("1-3:1.") + tty[6]) / tty);
        fs::create_directories(sys / "class/tty" / tty);
        fs::create_directory_symlink(device / (std::string("1-3:1.") + tty[6]) / tty, sys / "class/tty" / tty / "device");
    }
    EXPECT_EQ(ParsePortName("usb:A50285BI", sys.string()).device, "/dev/ttyUSB0");
    // A path is handed back as given: it is neither resolved to a tty nor looked up in the tree,
    // which has no such link.
    EXPECT_EQ(ParsePortName("/dev/serial/by-id/usb-x", sys.string()).device, "/dev/serial/by-id/usb-x");
    // A serial number that does not lead to exactly one tty is CannotOpen, while a name of no
    // known form, "usb:" with nothing after it included, is BadInput. The count in the usb:B7
    // message is of ttys: the two share a single USB device and still give 2. The doubled colon in
    // "usb:: " is the name's own followed by the message's.
    const struct {
        const char* name;
        Exit code;
        const char* says;
    } refused[] = {
        {"usb:NOPE", Exit::CannotOpen, "usb:NOPE: ni vmesnika USB s to serijsko številko"},
        {"usb:B7", Exit::CannotOpen, "usb:B7: to serijsko številko ima 2 naprav"},
        {"usb:", Exit::BadInput, "usb:: neznana vrata"},
        {"COM5", Exit::BadInput, "COM5: neznana vrata"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // A call that returns goes on to ADD_FAILURE, so accepting the name fails the case. An
        // exception of another type is not caught here and fails the whole test.
        try {
            ParsePortName(c.name, sys.string());
            ADD_FAILURE() << "accepted";
        } catch (const CommandError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_TRUE(e.message().starts_with(c.says)) << e.message();
        }
    }
}

TEST(ByIdName, IsTheLinkThatLeadsToTheDevice) {
    QTemporaryDir dir;
    const fs::path dev = dir.path().toStdString();
    Write(dev / "ttyUSB0", "");
    Write(dev / "ttyUSB1", "");
    fs::create_directories(dev / "serial/by-id");
    // The target is relative to the folder of the link: from serial/by-id, two steps up is `dev`,
    // which makes it dev/ttyUSB0. Comparing the link's raw text with the device's path would not
    // find it.
    fs::create_symlink("../../ttyUSB0", dev / "serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0");
    EXPECT_EQ(ByIdName((dev / "ttyUSB0").string(), dev.string()), "usb-FTDI_FT232R_A50285BI-if00-port0");
    EXPECT_EQ(ByIdName((dev / "ttyUSB1").string(), dev.string()), "");
}

// The name a write-back command gives a device: one that still leads to it after an unplug.
TEST(StableDeviceName, ByIdPathElseUsbSerialElseTheDevice) {
    QTemporaryDir dir;
    const fs::path dev = fs::path(dir.path().toStdString()) / "dev";
    const fs::path sys = fs::path(dir.path().toStdString()) / "sys";
    UsbAdapter(sys, "ttyUSB0", "1-1", true);    // serial A50285BI, no by-id link
    UsbAdapter(sys, "ttyUSB1", "1-2", false);   // no serial, a by-id link
    for (const char* tty : {"ttyUSB0", "ttyUSB1", "ttyS0"}) Write(dev / tty, "");
    fs::create_directories(dev / "serial/by-id");
    fs::create_symlink("../../ttyUSB1", dev / "serial/by-id/usb-FTDI_FT232R-if00-port0");
    // Each device leaves a different source to use: ttyUSB1 has a link, ttyUSB0 only a serial
    // number, and ttyS0 neither of them, nor any entry under `sys`, so its own path is the name.
    const struct {
        const char* tty;
        std::string name;
    } cases[] = {
        {"ttyUSB1", (dev / "serial/by-id/usb-FTDI_FT232R-if00-port0").string()},
        {"ttyUSB0", "usb:A50285BI"},
        {"ttyS0", (dev / "ttyS0").string()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StableDeviceName((dev / c.tty).string(), dev.string(), sys.string()), c.name) << c.tty;
}

// The adapter of a port in the --json document: what sysfs and /dev/serial/by-id tell,
// null for what they do not, and null as a whole for a device that is no USB adapter.
TEST(ResultDocument, NamesEachPortsAdapter) {
    QTemporaryDir dir;
    const fs::path sys = fs::path(dir.path().toStdString()) / "sys";
    const fs::path dev = fs::path(dir.path().toStdString()) / "dev";
    UsbAdapter(sys, "ttyUSB0", "1-1", true);
    UsbAdapter(sys, "ttyUSB1", "1-2", false);
    for (const char* tty : {"ttyUSB0", "ttyUSB1", "ttyS0"}) Write(dev / tty, "");
    fs::create_directories(dev / "serial/by-id");
    fs::create_symlink("../../ttyUSB0", dev / "serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0");
    RunReport report;
    for (const char* tty : {"ttyUSB0", "ttyUSB1", "ttyS0"})
        report.ports.emplace_back(PortName{tty, (dev / tty).string()}, Outcome::Available, "na voljo");
    // A port without a device has an empty path in the report. The document must show that as
    // null, not as an empty string.
    report.ports.emplace_back(PortName{"COM4", ""}, Outcome::NoDevice, "ni naprave");

    const auto document = nlohmann::json::parse(ResultDocument("ports", Exit::Done, report, std::nullopt, sys, dev));
    // One entry per port, in the order of the report. A USB adapter keeps all five keys, with null
    // for what is unknown, and `byId` is the full path of the link, unlike the bare name ByIdName
    // returns. The last two are null as a whole: ttyS0 has no sysfs entry and COM4 has no device.
    const nlohmann::json expected[] = {
        {{"vendor", "FTDI"},
         {"model", "FT232R USB UART"},
         {"usbId", "0403:6001"},
         {"serial", "A50285BI"},
         {"byId", (dev / "serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0").string()}},
        {{"vendor", "FTDI"}, {"model", "FT232R USB UART"}, {"usbId", "0403:6001"}, {"serial", nullptr}, {"byId", nullptr}},
        nullptr,
        nullptr,
    };
    // This has to stop the test on a mismatch, since the lines below index four ports in a const
    // document, where an index past the end is undefined behaviour.
    ASSERT_EQ(document["ports"].size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(document["ports"][i]["adapter"], expected[i]) << i;
    EXPECT_EQ(document["ports"][3]["device"], nullptr);
    EXPECT_EQ(document["ports"][3]["outcome"], "no-device");
}

}  // namespace
}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
#include "cli/port_listing.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "os/serial_devices.h"
#include "texts/utf8.h"

namespace kavlo::cli {
namespace {

namespace fs = std::filesystem;

// Reads the first line only. A file that is missing or cannot be read leaves the line empty, which
// is how an untold attribute shows up in UsbAdapter.
std::string Attribute(const fs::path& folder, const char* name) {
    std::ifstream file(folder / name);
    std::string line;
    std::getline(file, line);
    return texts::Trimmed(line);
}

// The device a name leads to; KAVLO01_PORTS may name a link to it.
fs::path RealDevice(const std::string& device) {
    // The error code overload does not throw for a path that cannot be resolved. The name is then
    // used as it was given.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(device, ec);
    return ec ? fs::path(device) : real;
}

// The folder of the USB device behind tty `name` (the one with the ids): up from the
// tty's device folder through its parents.
std::optional<fs::path> UsbDeviceFolder(const std::string& name, const std::string& sysRoot) {
    std::error_code ec;
    // A tty without a device folder sets ec, which keeps the loop below from starting.
    fs::path folder = fs::canonical(fs::path(sysRoot) / "class/tty" / name / "device", ec);
    std::error_code rootError;
    const fs::path root = fs::weakly_canonical(sysRoot, rootError);
    // Climbs until a folder holds idVendor, for example from .../1-2/1-2:1.0/ttyUSB0 up to
    // .../1-2. It stops at sysRoot or the file system's root, so a tty that is not on USB ends
    // with no folder.
    for (; !ec && folder != root && folder != folder.root_path(); folder = folder.parent_path())
        if (fs::exists(folder / "idVendor", ec)) return folder;
    return std::nullopt;
}

}  // namespace

std::optional<UsbAdapter> FindUsbAdapter(const std::string& device, const std::string& sysRoot) {
    // Sysfs knows the tty by its bare name, so /dev/ttyUSB0, or a link to it, is looked up as
    // ttyUSB0.
    const auto folder = UsbDeviceFolder(RealDevice(device).filename().string(), sysRoot);
    if (!folder) return std::nullopt;
    return UsbAdapter{Attribute(*folder, "manufacturer"), Attribute(*folder, "product"), Attribute(*folder, "idVendor"),
                      Attribute(*folder, "idProduct"), Attribute(*folder, "serial")};
}

std::string DescribeAdapter(const std::string& device, const std::string& sysRoot) {
    // The system's own name comes first. The kinds are then tried from the most specific to the
    // most general.
    if (std::string named = SystemDeviceName(device); !named.empty()) return named;
    const fs::path real = RealDevice(device);
    if (real.parent_path() == "/dev/pts") return "psevdoterminal";
    const std::string name = real.filename().string();
    if (const auto usb = FindUsbAdapter(device, sysRoot)) {
        // Maker and product may each be empty. Trimming removes the joining blank, and the comma
        // is added only if something is left.
        std::string text = texts::Trimmed(usb->manufacturer + ' ' + usb->product);
        if (!text.empty()) text += ", ";
        text += "USB " + usb->vendorId + ':' + usb->productId;
        if (!usb->serial.empty()) text += ", serijska številka " + usb->serial;
        return text;
    }
    // rfind from position 0 can match only at the start, so this is a prefix test.
    if (name.rfind("ttyS", 0) == 0) return "vgrajen serijski vmesnik";
    // A name that KAVLO01_PORTS or -p gave may lead to something else.
    std::error_code error;
    // status() follows links, so the answer concerns the target. A missing target has its own
    // case, while other failures reach the default with the error set.
    switch (fs::status(device, error).type()) {
    case fs::file_type::not_found: return "ne obstaja";
    case fs::file_type::regular: return "navadna datoteka";
    case fs::file_type::directory: return "mapa";
    case fs::file_type::character: return "serijska naprava";
    default: return error ? "ni je mogoče pogledati" : "ni serijska naprava";
    }
}

std::string ByIdName(const std::string& device, const std::string& devRoot) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(device, ec);
    if (ec) return {};
    // If the folder does not exist, ec is set and the loop has no entries, so the result is empty.
    for (const auto& entry : fs::directory_iterator(fs::path(devRoot) / "serial/by-id", ec)) {
        std::error_code linkError;
        // The comparison runs first and sets linkError, which is then tested. A link that cannot
        // be resolved is thereby passed over.
        if (fs::weakly_canonical(entry.path(), linkError) == real && !linkError)
            return entry.path().filename().string();
    }
    return {};
}

std::vector<std::string> DevicesWithUsbSerial(const std::string& serial, const std::string& sysRoot) {
    std::vector<std::string> devices;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(sysRoot) / "class/tty", ec)) {
        const std::string name = entry.path().filename().string();
        const auto folder = UsbDeviceFolder(name, sysRoot);
        // A missing serial file also reads as empty, so an empty `serial` would match adapters
        // that have none. The callers in port_names.cpp pass only non-empty ones. An adapter with
        // several ttys contributes each of them.
        if (folder && Attribute(*folder, "serial") == serial) devices.push_back("/dev/" + name);
    }
    // Directory order is unspecified. Sorting as text makes the list repeatable, though ttyUSB10
    // comes before ttyUSB2.
    std::sort(devices.begin(), devices.end());
    return devices;
}

}  // namespace kavlo::cli

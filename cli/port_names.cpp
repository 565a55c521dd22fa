// SPDX-License-Identifier: MIT
#include "cli/port_names.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/port_listing.h"
#include "cli/printable_text.h"
#include "os/com_port_map.h"
#include "os/device_identity.h"
#include "os/serial_devices.h"

namespace kavlo::cli {
namespace {

// Whether `text` begins with the ASCII word `prefix`, in any capitals.
bool StartsWithWord(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        // Only the text is raised to capitals, so the prefix must be given in capitals itself.
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string PortName::Shown() const {
    // The device is added in parentheses only when it tells more than the name the user gave.
    if (given == device || device.empty()) return Printable(given);
    return Printable(given) + " (" + Printable(device) + ")";
}

std::string PortsAccepted() {
    if (SystemPortNaming() == PortNaming::ComNumbers)
        return "številka COM, npr. COM3, kot jo pokaže upravitelj naprav (Vrata (COM in LPT))";
    return "COM1 do COM4 (tudi po KAVLO01_PORTS), pot do naprave, npr. /dev/ttyUSB0 ali /dev/serial/by-id/..., "
           "ali usb:SERIJSKA (serijska številka vmesnika USB)";
}

PortName ParsePortName(const std::string& argument, const std::string& sysRoot) {
    // A path is taken as it stands, without a check that it exists. That shows when the port is
    // opened.
    if (argument.starts_with('/')) return {argument, argument};
    // Something must follow the four characters of "USB:". A bare "usb:" falls through to the
    // unknown port error at the end.
    if (StartsWithWord(argument, "USB:") && argument.size() > 4) {
        const std::vector<std::string> devices = DevicesWithUsbSerial(argument.substr(4), sysRoot);
        // Only a single match is accepted. With two or more the choice would be a guess, so the
        // error gives their count instead.
        if (devices.size() == 1) return {argument, devices.front()};
        throw CommandError(Exit::CannotOpen,
                           Printable(argument) + (devices.empty() ? std::string(": ni vmesnika USB s to serijsko številko")
                                                       : ": to serijsko številko ima " +
                                                             std::to_string(devices.size()) + " naprav"));
    }
    // Windows numbers its ports up to COM255; elsewhere COM1 to COM4 are the window's.
    const int highest = SystemPortNaming() == PortNaming::ComNumbers ? 255 : kComPortCount;
    // Four to six characters leave one to three digits, so the number cannot exceed 999 or
    // overflow. A leading zero, as in "COM03", is refused.
    if (argument.size() > 3 && argument.size() <= 6 && StartsWithWord(argument, "COM") && argument[3] != '0') {
        int number = 0;
        // A character that is no digit sets the number to -1, which ends the loop and fails the
        // range check. "com12" goes through 1 to 12, which is accepted where the limit is 255 and
        // refused where it is kComPortCount.
        for (std::size_t i = 3; i < argument.size() && number >= 0; ++i)
            number = argument[i] >= '0' && argument[i] <= '9' ? number * 10 + (argument[i] - '0') : -1;
        // The name is rebuilt in capitals, so "com3" is shown as "COM3".
        if (number >= 1 && number <= highest) return {"COM" + std::to_string(number), ComPortDevice(number)};
    }
    throw CommandError(Exit::BadInput, Printable(argument) + ": neznana vrata (" + PortsAccepted() + ")");
}

std::string StableDeviceName(const std::string& device, const std::string& devRoot, const std::string& sysRoot) {
    // The by-id path is preferred. Next comes the serial number, but only if exactly one device
    // carries it, because ParsePortName() refuses an ambiguous one. The device path itself is the
    // last resort.
    if (const std::string byId = ByIdName(device, devRoot); !byId.empty()) return devRoot + "/serial/by-id/" + byId;
    if (const auto adapter = FindUsbAdapter(device, sysRoot);
        adapter && !adapter->serial.empty() && DevicesWithUsbSerial(adapter->serial, sysRoot).size() == 1)
        return "usb:" + adapter->serial;
    return device;
}

void WarnAboutExtraComPorts() {
    const char* list = std::getenv("KAVLO01_PORTS");
    // An unset variable means there is no list to warn about.
    if (list == nullptr) return;
    const std::vector<std::string> devices = ParsePortList(list);
    std::string beyond;
    // Indexes count from 0, so the first entry without a COM number is at index kComPortCount.
    for (std::size_t i = kComPortCount; i < devices.size(); ++i)
        beyond += (beyond.empty() ? "" : ", ") + Printable(devices[i]);
    if (!beyond.empty())
        PrintMessage("KAVLO01_PORTS: številke COM so le COM1 do COM" + std::to_string(kComPortCount) +
                     "; brez številke ostanejo: " + beyond + " (navedite jih s -p)");
}

std::string DeviceIdentity(const std::string& device) {
    // Two paths to the same character device share its device number and so give the same text,
    // even if neither is a link to the other. Anything else is identified by its resolved path.
    if (const auto identity = IdentityOfPath(device); identity && identity->characterDevice)
        return "rdev " + std::to_string(identity->rdev);
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(device, ec);
    // If the path cannot be resolved, the name as given is the identity.
    return ec ? device : resolved.string();
}

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
// Windows' serial ports: the values of HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, which every
// serial driver fills; the DOS device names when that key cannot be read.
#include "os/serial_devices.h"

#include <windows.h>

#include "os/com_port_map.h"
#include "os/win32/com_names.h"
#include "os/win32/pnp_ports.h"
#include "os/win32/wide_text.h"

namespace kavlo {

namespace {

// Lists the machine's COM ports and looks up the friendly name of one of them. A listing takes the
// registry's names, or the DOS names only when the key does not open, and passes them through
// OrderComNames before they become UTF-8. A key that opens but holds no values therefore gives an
// empty list, without the fallback. No state is kept here between calls.
std::vector<std::wstring> RegisteredPorts(bool* read) {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    *read = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) ==
            ERROR_SUCCESS;
    if (!*read) return names;
    for (DWORD index = 0;; ++index) {
        wchar_t value[256];
        // Both sizes are overwritten by each call, so they are set anew every round: this one
        // counts characters, dataSize bytes.
        DWORD valueSize = 256;
        wchar_t data[64] = {};
        DWORD dataSize = sizeof data - sizeof data[0];
        DWORD type = 0;
        const LONG result = ::RegEnumValueW(key, index, value, &valueSize, nullptr, &type,
                                            reinterpret_cast<BYTE*>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS) break;
        // A value too long for its buffer, or not a string, is passed over and the next index
        // tried.
        if (result == ERROR_SUCCESS && type == REG_SZ) names.emplace_back(data);
    }
    ::RegCloseKey(key);
    return names;
}

std::vector<std::wstring> DosDevicePorts() {
    std::vector<std::wstring> names;
    std::wstring all(65536, L'\0');
    const DWORD length = ::QueryDosDeviceW(nullptr, all.data(), static_cast<DWORD>(all.size()));
    // Names stand end to end, each closed by a null, with an empty one last. For "COM1\0NUL\0\0"
    // start goes 0, 5, 9 and stops there. A failed query has length 0 and yields nothing.
    for (size_t start = 0; start < length && all[start] != L'\0';) {
        const size_t end = all.find(L'\0', start);
        names.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

std::vector<std::string> SerialDevices() {
    bool read = false;
    std::vector<std::wstring> names = RegisteredPorts(&read);
    if (!read) names = DosDevicePorts();
    std::vector<std::string> devices;
    for (const std::wstring& name : OrderComNames(std::move(names))) devices.push_back(Narrow(name));
    return devices;
}

PortNaming SystemPortNaming() { return PortNaming::ComNumbers; }

// Empty in three cases: no COM name in `device`, no present port of that name, or a driver without
// a friendly name.
std::string SystemDeviceName(const std::string& device) {
    const std::wstring name = ComNameOf(device);
    if (name.empty()) return {};
    const auto port = FindPnpPort(name);
    return port ? port->friendlyName : std::string();
}

// Names every number from 1 to kComPortCount inclusive, whether or not such a port exists.
std::vector<std::string> SystemComPortDevices() {
    std::vector<std::string> devices;
    for (int number = 1; number <= kComPortCount; ++number) devices.push_back(SystemComPortDevice(number));
    return devices;
}

std::string SystemComPortDevice(int number) { return number >= 1 ? "COM" + std::to_string(number) : std::string(); }

}  // namespace kavlo

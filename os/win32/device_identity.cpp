// SPDX-License-Identifier: MIT
// A COM port's identity: its name, and the device instance ID of the port of that name
// from SetupAPI where the system gives one.
#include <windows.h>
// clang-format off: initguid.h defines the GUIDs that devguid.h declares.
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>
#include <cfgmgr32.h>
// clang-format on

#include <cerrno>

#include "os/device_identity.h"
#include "os/win32/com_names.h"
#include "os/win32/wide_text.h"

namespace kavlo {

namespace {

bool SameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

// The PortName the device's registry key gives, "" without one.
std::wstring PortNameOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    const HKEY key = ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) return {};
    wchar_t name[64] = {};
    DWORD size = sizeof name - sizeof name[0];
    DWORD type = 0;
    const bool read = ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size) ==
                          ERROR_SUCCESS && type == REG_SZ;
    ::RegCloseKey(key);
    return read ? std::wstring(name) : std::wstring();
}

// The device instance ID of the present port named `portName`, "" when SetupAPI knows
// none (wine's ports, for one).
std::string InstanceIdOf(const std::wstring& portName) {
    const HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return {};
    std::string found;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; found.empty() && ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        if (!SameName(PortNameOf(devices, device), portName)) continue;
        wchar_t id[MAX_DEVICE_ID_LEN + 1] = {};
        if (::SetupDiGetDeviceInstanceIdW(devices, &device, id, MAX_DEVICE_ID_LEN + 1, nullptr))
            found = Narrow(id);
    }
    ::SetupDiDestroyDeviceInfoList(devices);
    return found;
}

}  // namespace

bool DeviceIdentity::sameDevice(const DeviceIdentity& other) const {
    return SameName(Widen(portName), Widen(other.portName)) && instanceId == other.instanceId;
}

std::optional<DeviceIdentity> IdentityOfPath(const std::string& path, int* error) {
    const std::wstring name = ComNameOf(path);
    if (name.empty() || !DosDeviceExists(name)) {
        if (error) *error = ENOENT;
        return std::nullopt;
    }
    DeviceIdentity identity;
    identity.characterDevice = true;
    // A COM port's device number is its COM number: two names of one port share it, two
    // ports never do.
    identity.rdev = static_cast<std::uint64_t>(ComNumberOf(name));
    identity.portName = Narrow(name);
    identity.instanceId = InstanceIdOf(name);
    return identity;
}

}  // namespace kavlo

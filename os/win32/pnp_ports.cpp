// SPDX-License-Identifier: MIT
#include "os/win32/pnp_ports.h"

#include <windows.h>
// clang-format off: initguid.h defines the GUIDs that devguid.h declares.
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>
#include <cfgmgr32.h>
// clang-format on

#include "os/win32/com_names.h"
#include "os/win32/wide_text.h"

namespace kavlo {

namespace {

// The PortName the device's registry key gives, "" without one.
std::wstring PortNameOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    // This key is the device's own, found through its entry in the set, and failure shows as
    // INVALID_HANDLE_VALUE, not null.
    const HKEY key = ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) return {};
    wchar_t name[64] = {};
    // Of the 128 bytes only 126 are offered, so the zeroed last character ends the text even when
    // the registry holds it without a terminator.
    DWORD size = sizeof name - sizeof name[0];
    DWORD type = 0;
    const bool read = ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size) ==
                          ERROR_SUCCESS && type == REG_SZ;
    ::RegCloseKey(key);
    // A value that is too long fails the query and gives "" rather than a cut name.
    return read ? std::wstring(name) : std::wstring();
}

std::string FriendlyNameOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    wchar_t name[256] = {};
    DWORD type = 0;
    // The buffer keeps one character free, so the name always ends.
    if (!::SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, &type,
                                             reinterpret_cast<BYTE*>(name), sizeof name - sizeof name[0], nullptr) ||
        type != REG_SZ)
        return {};
    return Narrow(name);
}

}  // namespace

std::optional<PnpPort> FindPnpPort(const std::wstring& portName) {
    const HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<PnpPort> found;
    SP_DEVINFO_DATA device{};
    // SetupDiEnumDeviceInfo fails unless cbSize is set beforehand, and the loop would then end
    // without looking at a port.
    device.cbSize = sizeof device;
    // The first match whose instance id can be read ends the loop. Where the id cannot be read,
    // `found` stays empty and the search goes on to the next device.
    for (DWORD index = 0; !found && ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        if (!SameComName(PortNameOf(devices, device), portName)) continue;
        wchar_t id[MAX_DEVICE_ID_LEN + 1] = {};
        if (::SetupDiGetDeviceInstanceIdW(devices, &device, id, MAX_DEVICE_ID_LEN + 1, nullptr))
            found = PnpPort{Narrow(id), FriendlyNameOf(devices, device)};
    }
    ::SetupDiDestroyDeviceInfoList(devices);
    return found;
}

}  // namespace kavlo

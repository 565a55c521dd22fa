// SPDX-License-Identifier: MIT
// The names of Windows' COM ports: "COM5", or "\\.\COM5" as CreateFileW takes it.
#pragma once

#include <string>
#include <vector>

namespace kavlo {

// The DOS device name of `path` ("\\.\COM5" and "COM5" -> L"COM5"); "" for a path that
// names no device.
std::wstring ComNameOf(const std::string& path);
// True when `a` and `b` are one name, capitals aside ("com5" is "COM5").
bool SameComName(const std::wstring& a, const std::wstring& b);
// True when the system has a DOS device of that name.
bool DosDeviceExists(const std::wstring& name);
// The number of "COM<n>" (case aside), 0 for any other name.
long ComNumberOf(const std::wstring& name);
// Orders COM names by their numbers (COM2 before COM10) and drops the others and repeats.
std::vector<std::wstring> OrderComNames(std::vector<std::wstring> names);

}  // namespace kavlo

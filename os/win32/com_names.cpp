// SPDX-License-Identifier: MIT
#include "os/win32/com_names.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "os/win32/wide_text.h"

namespace kavlo {

std::wstring ComNameOf(const std::string& path) {
    std::wstring name = Widen(path);
    if (name.rfind(L"\\\\.\\", 0) == 0) name.erase(0, 4);
    // A separator or colon left after the prefix means a path or a drive, as in "C:\x". The name
    // need not be a COM name: "NUL" passes.
    if (name.empty() || name.find_first_of(L"\\/:") != std::wstring::npos) return {};
    return name;
}

bool SameComName(const std::wstring& a, const std::wstring& b) {
    // An ordinal comparison, so the user's locale has no say in which letters match.
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

bool DosDeviceExists(const std::wstring& name) {
    wchar_t target[1024];
    return ::QueryDosDeviceW(name.c_str(), target, 1024) != 0;
}

long ComNumberOf(const std::wstring& name) {
    // "COM" and one to six digits: the letters below can be read without a further check, and the
    // number stays within 999999, which fits a 32-bit long.
    if (name.size() < 4 || name.size() > 9) return 0;
    if (std::towupper(name[0]) != L'C' || std::towupper(name[1]) != L'O' || std::towupper(name[2]) != L'M') return 0;
    long number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < L'0' || name[i] > L'9') return 0;
        number = number * 10 + (name[i] - L'0');
    }
    return number;
}

std::vector<std::wstring> OrderComNames(std::vector<std::wstring> names) {
    // COM0 goes too, since 0 also means "not a COM name".
    std::erase_if(names, [](const std::wstring& name) { return ComNumberOf(name) <= 0; });
    // Sorting puts equal numbers side by side, which std::unique needs. "COM5" and "com5" count as
    // repeats, and which spelling stays is not fixed.
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return ComNumberOf(a) < ComNumberOf(b); });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::wstring& a, const std::wstring& b) {
                                return ComNumberOf(a) == ComNumberOf(b);
                            }),
                names.end());
    return names;
}

}  // namespace kavlo

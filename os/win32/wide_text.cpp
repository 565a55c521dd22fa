// SPDX-License-Identifier: MIT
#include "os/win32/wide_text.h"

#include "os/utf16.h"

namespace kavlo {

// wchar_t is UTF-16 on Windows. The core's own conversion keeps a lone surrogate of a
// file name, which the system's CP_UTF8 turns into U+FFFD.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring Widen(const std::string& utf8) {
    const std::u16string wide = Utf16FromUtf8(utf8);
    return std::wstring(wide.begin(), wide.end());
}

std::string Narrow(const std::wstring& wide) { return Utf8FromUtf16(std::u16string(wide.begin(), wide.end())); }

std::string SystemText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty()) return "error " + std::to_string(error);
    return Narrow(text);
}

}  // namespace kavlo

// SPDX-License-Identifier: MIT
#include "os/user_folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>

#include "os/utf16.h"

namespace kavlo {
namespace {

// %LOCALAPPDATA% as the shell knows it, else as the environment has it; empty when neither says.
std::u16string LocalAppData() {
    PWSTR path = nullptr;
    std::u16string folder;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = reinterpret_cast<const char16_t*>(path);
    ::CoTaskMemFree(path);
    if (folder.empty())
        if (const wchar_t* variable = ::_wgetenv(L"LOCALAPPDATA")) folder = reinterpret_cast<const char16_t*>(variable);
    return folder;
}

}  // namespace

std::string BackupFolder() {
    const std::string base = Utf8FromUtf16(LocalAppData());
    return (base.empty() ? std::string(".") : base) + "\\kavlo01\\backups";
}

}  // namespace kavlo

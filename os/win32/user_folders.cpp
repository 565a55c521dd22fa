// SPDX-License-Identifier: MIT
#include "os/user_folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>

#include "os/win32/wide_text.h"

namespace kavlo {
namespace {

// %LOCALAPPDATA% as the shell knows it, else as the environment has it; empty when neither says.
std::wstring LocalAppData() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = path;
    ::CoTaskMemFree(path);
    if (folder.empty())
        if (const wchar_t* variable = ::_wgetenv(L"LOCALAPPDATA")) folder = variable;
    return folder;
}

}  // namespace

std::string BackupFolder() {
    const std::string base = Narrow(LocalAppData());
    return (base.empty() ? std::string(".") : base) + "\\kavlo01\\backups";
}

}  // namespace kavlo

// SPDX-License-Identifier: MIT
// Files through Windows' wide calls on the name as the path holds it (UTF-16).
#include "os/file_system.h"

#include <windows.h>
#include <sddl.h>

#include <algorithm>

#include "os/win32/wide_text.h"

namespace kavlo {
namespace {

// Only the file's owner may do anything with it; a folder passes this on to what is made
// in it. Without the descriptor (a system that cannot make it) the folder's own rules stay.
class OwnerOnly {
public:
    explicit OwnerOnly(bool inherited) {
        const wchar_t* sddl = inherited ? L"D:P(A;OICI;FA;;;OW)" : L"D:P(A;;FA;;;OW)";
        if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor_, nullptr))
            attributes_ = {sizeof attributes_, descriptor_, FALSE};
    }
    ~OwnerOnly() {
        if (descriptor_) ::LocalFree(descriptor_);
    }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return descriptor_ ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

// A name that Windows turns into a device ("COM1", "NUL", "c:\x\con.txt"), or a pipe:
// opening one may already act on the device, so it is never opened as a file.
bool NamesDevice(const std::filesystem::path& path) {
    const std::wstring& name = path.native();
    if (name.rfind(L"\\\\.\\", 0) == 0) return true;
    wchar_t full[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(name.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH && std::wstring(full, length).rfind(L"\\\\.\\", 0) == 0;
}

class Win32NewFile : public NewFile {
public:
    explicit Win32NewFile(HANDLE handle) : handle_(handle) {}
    ~Win32NewFile() override { close(); }

    bool write(std::string_view bytes) override {
        for (std::size_t done = 0; done < bytes.size();) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(handle_, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
            done += written;
        }
        return true;
    }
    bool sync() override { return ::FlushFileBuffers(handle_) != 0; }
    // ReplaceWith (ReplaceFileW) keeps the replaced file's security and attributes.
    bool adopt(const FileStatus& /*replaced*/) override { return true; }
    bool close() override {
        if (handle_ == INVALID_HANDLE_VALUE) return true;
        const bool ok = ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE handle_;
};

}  // namespace

std::filesystem::path PathFromText(const std::string& name) { return std::filesystem::path(Widen(name)); }
std::string TextOfPath(const std::filesystem::path& path) { return Narrow(path.native()); }

std::optional<FileStatus> StatusOf(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    FileStatus status;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        status.type = FileType::Folder;
    else if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) && !NamesDevice(path))
        status.type = FileType::Regular;
    status.mode = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644;
    return status;
}

// Only a file on a disk is read: a pipe, whichever way asked, is none.
std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t limit, PipeReading) {
    if (NamesDevice(path)) return std::nullopt;
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes(limit, '\0');
    std::size_t got = 0;
    bool ok = ::GetFileType(file) == FILE_TYPE_DISK;
    while (ok && got < limit) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(limit - got, 1u << 30));
        ok = ::ReadFile(file, bytes.data() + got, chunk, &n, nullptr) != 0;
        if (!ok || n == 0) break;
        got += n;
    }
    ok = ::CloseHandle(file) && ok;
    if (!ok) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

NewFileResult CreateNewFile(const std::filesystem::path& path) {
    if (NamesDevice(path)) return {};
    OwnerOnly security(false);
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, security.attributes(), CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return {nullptr, error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS};
    }
    return {std::make_unique<Win32NewFile>(file), false};
}

bool ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to) {
    // ReplaceFileW keeps what the replaced file had (its security, attributes, creation
    // time); with nothing to replace, or where it cannot, the file is moved over it.
    if (::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return true;
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool MakeOwnerOnlyFolder(const std::filesystem::path& path) {
    OwnerOnly security(true);
    if (::CreateDirectoryW(path.c_str(), security.attributes())) return true;
    const std::optional<FileStatus> there = ::GetLastError() == ERROR_ALREADY_EXISTS ? StatusOf(path) : std::nullopt;
    return there && there->type == FileType::Folder;
}

}  // namespace kavlo

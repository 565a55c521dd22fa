// SPDX-License-Identifier: MIT
// Files through POSIX calls on the name's bytes.
#include "os/file_system.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavlo {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return fd_; }
    bool close() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

FileStatus StatusFrom(const struct stat& info) {
    const FileType type = S_ISREG(info.st_mode) ? FileType::Regular
                          : S_ISDIR(info.st_mode) ? FileType::Folder
                                                  : FileType::Other;
    return {type, static_cast<unsigned>(info.st_mode & 07777), info.st_uid, info.st_gid};
}

class PosixNewFile : public NewFile {
public:
    explicit PosixNewFile(int fd) : fd_(fd) {}

    bool write(std::string_view bytes) override {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd_.fd(), bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool sync() override { return ::fsync(fd_.fd()) == 0; }
    bool adopt(const FileStatus& replaced) override {
        struct stat now {};
        if (::fstat(fd_.fd(), &now) != 0) return false;
        // Root saving over a user's file would otherwise take the file from its user.
        if ((now.st_uid != replaced.owner || now.st_gid != replaced.group) &&
            ::fchown(fd_.fd(), static_cast<uid_t>(replaced.owner), static_cast<gid_t>(replaced.group)) != 0)
            return false;
        // After the owner: a change of owner clears the set-user and set-group bits.
        return ::fchmod(fd_.fd(), replaced.mode) == 0;
    }
    bool close() override { return fd_.close(); }

private:
    Descriptor fd_;
};

}  // namespace

std::filesystem::path PathFromText(const std::string& name) { return std::filesystem::path(name); }
std::string TextOfPath(const std::filesystem::path& path) { return path.native(); }

std::optional<FileStatus> StatusOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return StatusFrom(info);
}

std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t limit, PipeReading pipes) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;
    // Read to its end, a pipe (a named one, or bash's <(...)) is waited for: its writer may
    // not have begun yet. A signal while it waits ends the read.
    const bool stream = pipes == PipeReading::ToItsEnd && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
    std::string bytes(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        if (stream) {
            pollfd ready{file.fd(), POLLIN, 0};
            if (::poll(&ready, 1, -1) < 0) return std::nullopt;
        }
        const ssize_t n = ::read(file.fd(), bytes.data() + got, limit - got);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (n == 0 || ((errno == EAGAIN || errno == EWOULDBLOCK) && !stream))
            break;   // the end of the file or stream
        else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return std::nullopt;
    }
    if (!file.close()) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

NewFileResult CreateNewFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return {nullptr, errno == EEXIST};
    auto file = std::make_unique<PosixNewFile>(fd);
    // The umask can only narrow 0600; this keeps a wider one from mattering at all.
    if (::fchmod(fd, 0600) != 0) {
        file.reset();
        ::unlink(path.c_str());
        return {};
    }
    return {std::move(file), false};
}

bool ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool MakeOwnerOnlyFolder(const std::filesystem::path& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    const std::optional<FileStatus> there = errno == EEXIST ? StatusOf(path) : std::nullopt;
    return there && there->type == FileType::Folder;
}

}  // namespace kavlo

// SPDX-License-Identifier: MIT
#include "app/config_file_io.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavlo {
namespace {

// Owns a descriptor; non-blocking so that a FIFO chosen by mistake cannot hang the window.
class ReadOnlyDescriptor {
public:
    explicit ReadOnlyDescriptor(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        struct stat info {};
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) Close();
    }
    ~ReadOnlyDescriptor() { Close(); }
    ReadOnlyDescriptor(const ReadOnlyDescriptor&) = delete;
    ReadOnlyDescriptor& operator=(const ReadOnlyDescriptor&) = delete;

    int fd() const { return fd_; }
    bool Close() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

// The temporary file that QSaveFile creates for a new file would otherwise be readable
// by everyone (mode 0666 less the umask) while the PIN is written into it. The program
// creates files only from the window's thread, so narrowing the umask briefly is safe.
class OwnerOnlyUmask {
public:
    OwnerOnlyUmask() : previous_(::umask(077)) {}
    ~OwnerOnlyUmask() { ::umask(previous_); }
    OwnerOnlyUmask(const OwnerOnlyUmask&) = delete;
    OwnerOnlyUmask& operator=(const OwnerOnlyUmask&) = delete;

private:
    mode_t previous_;
};

// What stands under `path`, following links: nullopt when nothing does.
std::optional<struct stat> Existing(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return info;
}

// Gives the new file the owner, group and mode of the one it replaces (root saving over
// a user's file would otherwise take the file from its user). When that is not allowed,
// the file is not replaced: it would change hands.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After the owner: a change of owner clears the set-user and set-group bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

bool CanOpenForReading(const QString& path) {
    // Only a regular file is opened: opening a device node may already act on its device.
    const std::optional<struct stat> existing = Existing(path);
    return existing && S_ISREG(existing->st_mode) && ReadOnlyDescriptor(path).fd() >= 0;
}

ConfigurationFileRead ReadConfigurationFile(const QString& path, qsizetype limit) {
    ReadOnlyDescriptor file(path);
    if (file.fd() < 0) return {};
    QByteArray bytes(limit, '\0');
    qsizetype got = 0;
    while (got < limit) {
        const ssize_t n = ::read(file.fd(), bytes.data() + got, static_cast<size_t>(limit - got));
        if (n > 0) {
            got += n;
        } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            break;   // end of the file, or an empty FIFO
        } else if (errno != EINTR) {
            return {};
        }
    }
    if (!file.Close()) return {};
    bytes.truncate(got);
    return {true, bytes};
}

bool WriteConfigurationFile(const QString& path, const QByteArray& bytes) {
    // The new file takes the place of what is there: a folder, a FIFO or a device node
    // would be replaced by a file or written into, so only a regular file may be there.
    const std::optional<struct stat> existing = Existing(path);
    if (existing && !S_ISREG(existing->st_mode)) return false;
    QSaveFile file(path);
    bool opened = false;
    {
        OwnerOnlyUmask ownerOnly;
        opened = file.open(QIODevice::WriteOnly);
    }
    if (!opened) return false;
    if (existing ? !KeepOwnerAndMode(file.handle(), *existing)
                 : !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
    }
    if (file.write(bytes) != bytes.size()) file.cancelWriting();
    // The bytes sit in the file's buffer until here. QSaveFile's commit would put the
    // file in place even when writing that buffer out fails (a full disk), so the
    // failure must be seen first; fsync reports what the file system kept back.
    if (!file.flush() || ::fsync(file.handle()) != 0) file.cancelWriting();
    return file.commit();
}

}  // namespace kavlo

// SPDX-License-Identifier: MIT
#include "cli/backups.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/block_bytes.h"
#include "app/message_text.h"
#include "app/module_texts.h"
#include "cli/exit_codes.h"
#include "config/block_mode.h"

namespace kavlo::cli {
namespace {

// Every missing folder of `path` is made readable by its owner only: the backups hold PINs.
bool MakeOwnerOnlyPath(const QString& path) {
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'));
    QString sofar;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        sofar += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        if (sofar.isEmpty()) continue;   // the root of an absolute path
        if (::mkdir(QFile::encodeName(sofar).constData(), 0700) != 0 && errno != EEXIST) return false;
    }
    return QFileInfo(path).isDir();
}

// Creates `path` new, never over an existing file. False when it exists already.
bool WriteNewFile(const QString& path, const QByteArray& bytes, bool& exists) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    exists = fd < 0 && errno == EEXIST;
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        done += ok ? n : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(name.constData());
    return ok;
}

}  // namespace

QString DefaultBackupDir() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory specification ignores a relative path here.
    const QString base = state.startsWith(QLatin1Char('/')) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/kavlo01/backups");
}

QString BackupFileName(const QDateTime& when, const QString& port) {
    QString name = port.startsWith(QStringLiteral("/dev/")) ? port.mid(5) : port;
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_'))) c = QLatin1Char('-');
    return when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")) + QLatin1Char('-') + name +
           QStringLiteral(".kavlo");
}

QString SaveBackup(const QString& dir, const QString& port, const ParameterBlock& deviceBlock,
                   const QDateTime& when) {
    const QByteArray bytes = BlockBytes(ChangeBlockMode(deviceBlock, BlockMode::Device, BlockMode::File));
    const QString base = QDir(dir).filePath(BackupFileName(when, port));
    QString path = base;
    if (MakeOwnerOnlyPath(dir)) {
        for (int copy = 2; copy < 100; ++copy) {
            bool exists = false;
            if (WriteNewFile(path, bytes, exists)) return path;
            if (!exists) break;
            path = base.chopped(6) + QStringLiteral("-%1.kavlo").arg(copy);
        }
    }
    throw CommandError(Exit::FileError, path + QStringLiteral(": ") + MessageDisplayText(kFileWriteError).trimmed() +
                                            QStringLiteral(" (varnostna kopija)"));
}

}  // namespace kavlo::cli

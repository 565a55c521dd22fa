// SPDX-License-Identifier: MIT
#include "tests/support/sim_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

namespace kavlo::test {

// path_ is set last, so every early return leaves started() false.
SimProcess::SimProcess(const QStringList& arguments) {
    process_.setProgram(QStringLiteral(KAVLO01_SIM_PATH));
    process_.setArguments(QStringList{QStringLiteral("--state-dir"), stateDir_.path()} + arguments);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    if (!process_.waitForStarted(5000)) return;
    QByteArray out;
    QDeadlineTimer deadline(5000);
    // The line may arrive in pieces; the deadline limits all the reads together to 5 seconds.
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (!process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) break;
        out += process_.readAllStandardOutput();
    }
    // Without a newline indexOf gives -1 and left(-1) is empty, so an unfinished line is refused.
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    if (!line.startsWith("PTY ")) return;
    // The number is taken right after the module names it: "PTY /dev/pts/7" gives "/dev/pts/7".
    number_ = HeldPtyNumber(line.mid(4).toStdString());
    if (number_.held()) path_ = QString::fromLocal8Bit(line.mid(4));
}

// The module is stopped while stateDir_ and number_ still exist.
SimProcess::~SimProcess() { stop(); }

QByteArray SimProcess::readStateFile(const QString& name) const {
    QFile file(stateDir_.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QByteArray SimProcess::storedBlock() const { return readStateFile(QStringLiteral("stored.bin")); }

QByteArray SimProcess::errorOutput() {
    // Reading empties QProcess's buffer, so stderr_ gathers the pieces.
    stderr_ += process_.readAllStandardError();
    return stderr_;
}

void SimProcess::kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
    errorOutput();
}

bool SimProcess::waitForExit(int ms) {
    // waitForFinished returns false for a process that has already ended, so the state is checked
    // first.
    const bool ended = process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
    errorOutput();
    return ended;
}

void SimProcess::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    // A module still running 3 seconds after the request is killed.
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
    errorOutput();
}

void SetComPorts(const QStringList& devicePaths) {
    // {"", "/dev/pts/7"} becomes ":/dev/pts/7": COM1 empty, COM2 the device.
    qputenv("KAVLO01_PORTS", devicePaths.join(':').toLocal8Bit());
}

QString LinkName(const QString& base) {
    return base + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
}

}  // namespace kavlo::test

// SPDX-License-Identifier: MIT
#include "tests/cli/cli_runner.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>

namespace kavlo::test {

// Starts the program or a shell in a temporary folder and turns its end into a CliRun. The run()
// overloads lead to one private version that calls start(), feeds standard input and calls
// finish(); tests that act during a run call the two halves themselves, in that order, on a
// QProcess they own. The helpers below convert blocks and supply the configuration the tests
// write.
CliSandbox::CliSandbox() = default;

CliRun CliSandbox::run(const QStringList& arguments, const QStringList& ports, int timeoutMs) const {
    return run(arguments, CliIo{}, ports, timeoutMs);
}

CliRun CliSandbox::run(const QStringList& arguments, const CliIo& io, const QStringList& ports) const {
    return run(arguments, io, ports, 60'000);
}

CliRun CliSandbox::run(const QStringList& arguments, const CliIo& io, const QStringList& ports, int timeoutMs) const {
    QProcess process;
    // Has to be set before the start; the text then goes to the file and the result's out stays
    // empty.
    if (!io.outputFile.isEmpty()) process.setStandardOutputFile(io.outputFile);
    start(process, arguments, ports);
    process.write(io.input);
    // Gives the program its end of input; without it a read of standard input would wait until the
    // timeout.
    process.closeWriteChannel();
    return finish(process, timeoutMs);
}

void CliSandbox::start(QProcess& process, const QStringList& arguments, const QStringList& ports,
                       const QString& program) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Empty names survive the join, so {"a", "", "b"} becomes a::b and b is still the third port.
    env.insert(QStringLiteral("KAVLO01_PORTS"), ports.join(QLatin1Char(':')));
    env.insert(QStringLiteral("XDG_STATE_HOME"), stateHome());
    // No display: the program must not need one.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The system's error texts in one language, whatever the machine's.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir_.path());
    process.start(program, arguments);
    process.waitForStarted(5000);
}

CliRun CliSandbox::finish(QProcess& process, int timeoutMs) {
    CliRun result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Reaps the killed child before the caller destroys the QProcess; exitCode keeps its -1.
        process.waitForFinished(5000);
        result.err = QStringLiteral("kavlo01-cli did not finish");
        return result;
    }
    // Qt's exit code means nothing after a crash or a fatal signal, so those give -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    // Returns only what the caller has not read yet; a test that drained a stream during the run
    // must add its own part.
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString CliSandbox::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return file.fileName();
}

QByteArray CliSandbox::readFile(const QString& name) const {
    QFile file(path(name));
    // A file that cannot be opened reads like an empty one; exists() tells a missing file apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool CliSandbox::exists(const QString& name) const { return QFile::exists(path(name)); }

CliRun RunInShell(const CliSandbox& box, const QString& script, const QStringList& ports) {
    QProcess process;
    // The program's path travels as $0, so it needs no quoting inside the script. Octal 350 is
    // 3*64 + 5*8 = 232, the byte 0xE8.
    box.start(process,
              {"-c", QStringLiteral("C=\"$0\"; E=$(printf '\\350'); ") + script, QStringLiteral(KAVLO01_CLI_PATH)},
              ports, QStringLiteral("/bin/sh"));
    return CliSandbox::finish(process);
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it runs at least once even with a timeout of
    // 0.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

QByteArray Bytes(const ParameterBlock& block) {
    return QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
}

ParameterBlock Block(const QByteArray& bytes) {
    ParameterBlock block{};
    // Copies at most kBlockSize bytes: 4 bytes fill the first four places and leave zeros after
    // them, and a longer input is cut.
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), kBlockSize), reinterpret_cast<char*>(block.data()));
    return block;
}

// Tests call this again to build the bytes they expect, so it must give the same values each time.
Configuration Writable() {
    Configuration c = NewConfiguration();
    c.gsmNumber[0] = "38641123456";
    c.gsmNumber[1] = "386401234567";
    c.pin = "1234";
    c.accessCode = "5678";
    c.systemMessageTo[1] = true;
    c.ringCount = 3;
    c.callMinutes = 5;
    c.input[0].message = "Vlom";
    c.input[0].sendTo = {true, true, false, false};
    c.input[2].message = "Pozar v kotlovnici";
    c.input[2].repeatAlert = true;
    c.input[7].longDelay = true;
    return c;
}

}  // namespace kavlo::test

// SPDX-License-Identifier: MIT
// Runs the real kavlo01-cli for a test and collects what it printed, and writes the
// configuration files the tests feed it.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include "config/parameter_block.h"

namespace kavlo::test {

struct CliRun {
    int exitCode = -1;
    QString out;   // standard output, UTF-8
    QString err;   // standard error, UTF-8
};

// The standard streams of one run: `input` is all there is to read; standard output goes
// to `outputFile` (such as /dev/full) when one is named, and is collected otherwise.
struct CliIo {
    QByteArray input;
    QString outputFile;
};

// A folder of its own for every test: the files it writes, and the state folder the
// program's default backups would go to.
class CliSandbox {
public:
    CliSandbox();
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString stateHome() const { return dir_.filePath(QStringLiteral("state")); }

    // Runs kavlo01-cli with `arguments`; COM1, COM2, ... are `ports` (KAVLO01_PORTS).
    CliRun run(const QStringList& arguments, const QStringList& ports = {}, int timeoutMs = 60'000) const;
    CliRun run(const QStringList& arguments, const CliIo& io, const QStringList& ports = {}) const;
    // The same in two halves, for a test that acts while the program runs. `program`
    // may be a shell that runs kavlo01-cli in a pipeline.
    void start(QProcess& process, const QStringList& arguments, const QStringList& ports = {},
               const QString& program = QStringLiteral(KAVLO01_CLI_PATH)) const;
    static CliRun finish(QProcess& process, int timeoutMs = 60'000);

    QString writeFile(const QString& name, const QByteArray& bytes) const;   // returns its path
    QByteArray readFile(const QString& name) const;
    bool exists(const QString& name) const;

private:
    CliRun run(const QStringList& arguments, const CliIo& io, const QStringList& ports, int timeoutMs) const;
    QTemporaryDir dir_;
};

// Runs `script` in a shell in the sandbox, where $C is kavlo01-cli and $E the byte 0xE8:
// a test process cannot hand such a byte over as an argument, a shell can; nor can it
// start a program with a standard stream closed ("$C read -p COM1 >&-").
CliRun RunInShell(const CliSandbox& box, const QString& script, const QStringList& ports = {});

// Polls `condition` every 10 ms until it holds (true) or `timeoutMs` pass (false).
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 20'000);

// Bytes of a block, and a block of bytes (a short one is padded with 0).
QByteArray Bytes(const ParameterBlock& block);
ParameterBlock Block(const QByteArray& bytes);

// A configuration the write accepts: GSM number 1 entered, PIN and access code of 4 digits.
Configuration Writable();

}  // namespace kavlo::test

// SPDX-License-Identifier: MIT
// Starts kavlo01-sim on a pseudo-terminal for a test and stops it again.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/pty_pair.h"

namespace kavlo::test {

class SimProcess {
public:
    // Starts the simulated module with `arguments` (see kavlo01-sim --help) and its own
    // state folder; waits for the "PTY <path>" line. Check started() afterwards. The
    // pseudo-terminal's number stays this module's for the object's life, also after the
    // module vanished: no later module, of this test or another, gets its path.
    explicit SimProcess(const QStringList& arguments = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return !path_.isEmpty(); }
    QString path() const { return path_; }          // the pseudo-terminal's device path
    QString stateDir() const { return stateDir_.path(); }
    QByteArray storedBlock() const;                 // state dir's stored.bin
    QByteArray readStateFile(const QString& name) const;
    QByteArray errorOutput();                       // everything it wrote to stderr so far
    void kill();                                    // the module vanishes (SIGKILL)
    // Waits up to `ms` for the module to end by itself (--vanish-after and the like).
    bool waitForExit(int ms = 5000);
    void stop();                                    // ends it politely

private:
    QTemporaryDir stateDir_;
    QProcess process_;
    QString path_;
    QByteArray stderr_;
    HeldPtyNumber number_;   // released after the process, in the destructor
};

// "KAVLO01_PORTS" for a list of device paths (COM1 first); an empty entry leaves that
// COM number without a device.
void SetComPorts(const QStringList& devicePaths);

// A name for a link to a device, unique to this test process: the lock files of a port
// opened through a link are named after the link too, so two tests running at once must
// not share one.
QString LinkName(const QString& base);

}  // namespace kavlo::test

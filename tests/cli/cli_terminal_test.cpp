// SPDX-License-Identifier: MIT
// kavlo01-cli write on a terminal: live lines only where every port has a row, otherwise
// plain lines that never move the cursor, and always a summary of the ports that did not
// end verified.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <pty.h>
#include <poll.h>
#include <unistd.h>

#include "config/block_mode.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

struct TerminalRun {
    int exitCode = -1;
    QString screen;   // everything written to the terminal, escape sequences included
};

// Moves what the terminal holds into `screen`: the count of bytes, 0 when nothing came
// within `timeoutMs`, -1 when nothing more can come.
ssize_t Drain(int master, QByteArray& screen, int timeoutMs) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, timeoutMs) <= 0) return 0;
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) screen.append(buffer, n);
    return n > 0 ? n : -1;
}

// Runs kavlo01-cli with standard output and error on a terminal of `rows` by 80.
TerminalRun RunOnTerminal(const CliSandbox& box, const QStringList& arguments, unsigned short rows) {
    int master = -1, slave = -1;
    char name[256] = {};
    winsize size{rows, 80, 0, 0};
    TerminalRun result;
    if (::openpty(&master, &slave, name, nullptr, &size) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return result;
    }
    QProcess process;
    process.setStandardOutputFile(QString::fromUtf8(name));
    process.setStandardErrorFile(QString::fromUtf8(name));
    box.start(process, arguments);
    ::close(slave);
    QByteArray screen;
    // The program blocks once the terminal's buffer is full: it is read while it runs.
    while (process.state() != QProcess::NotRunning) {
        process.waitForFinished(10);
        Drain(master, screen, 10);
    }
    while (Drain(master, screen, 100) > 0) {
    }
    ::close(master);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.screen = QString::fromUtf8(screen);
    return result;
}

struct Layout {
    const char* name;
    unsigned short rows;
    int modules;   // simulated modules, written and verified
    int missing;   // ports whose device does not exist
    bool live;
};

TEST(CliTerminal, LiveLinesOnlyWhereEveryPortHasARow) {
    const Layout cases[] = {
        {"16 ports on 10 rows", 10, 1, 15, false},
        {"3 ports on 24 rows", 24, 2, 1, true},
    };
    for (const Layout& c : cases) {
        SCOPED_TRACE(c.name);
        CliSandbox box;
        box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
        std::vector<std::unique_ptr<SimProcess>> modules;
        QStringList arguments{"write", "all.kavlo", "--backup-dir", box.path("kopije")};
        for (int i = 0; i < c.modules; ++i) {
            modules.push_back(std::make_unique<SimProcess>());
            ASSERT_TRUE(modules.back()->started());
            arguments << "-p" << modules.back()->path();
        }
        QStringList missing;
        for (int i = 0; i < c.missing; ++i) missing << box.path(QStringLiteral("ni-naprave-%1").arg(i));
        for (const QString& port : missing) arguments << "-p" << port;

        const TerminalRun run = RunOnTerminal(box, arguments, c.rows);
        EXPECT_EQ(run.exitCode, 4) << run.screen.toStdString();
        const qsizetype ports = c.modules + c.missing;
        // Cursor movement: up over the live lines to redraw them.
        EXPECT_EQ(run.screen.contains(QStringLiteral("\x1b[%1A").arg(ports)), c.live) << run.screen.toStdString();
        if (!c.live) {
            EXPECT_FALSE(run.screen.contains(QLatin1Char('\x1b'))) << run.screen.toStdString();
            // One line per step, none per byte.
            EXPECT_EQ(run.screen.count(QStringLiteral(": vpisujem\r\n")), c.modules) << run.screen.toStdString();
            EXPECT_FALSE(run.screen.contains(QStringLiteral("bajtov bloka"))) << run.screen.toStdString();
        }
        // The summary closes the output and names every port that did not end verified, with its reason.
        const qsizetype summary = run.screen.lastIndexOf(
            QStringLiteral("kavlo01-cli: vpisano in preverjeno na %1 od %2 vrat; ostala vrata:\r\n").arg(c.modules).arg(ports));
        ASSERT_GE(summary, 0) << run.screen.toStdString();
        const QString tail = run.screen.mid(summary);
        for (const QString& port : missing)
            EXPECT_TRUE(tail.contains(QStringLiteral("  ") + port +
                                      QStringLiteral(": vrat ni mogoče odpreti: naprava ne obstaja; nič ni vpisano\r\n")))
                << port.toStdString() << "\n" << tail.toStdString();
        for (const auto& module : modules) EXPECT_FALSE(tail.contains(module->path())) << tail.toStdString();
    }
}

}  // namespace
}  // namespace kavlo::test

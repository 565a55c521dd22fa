// SPDX-License-Identifier: MIT
// kavlo01-cli beyond COM1 to COM4: one device under two names, KAVLO01_PORTS past the
// fourth entry.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "config/block_mode.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

// Runs the real command-line program with simulated modules or made-up port names and checks how
// it identifies, lists and prints ports. A test hands its port list to the sandbox, which puts it
// in KAVLO01_PORTS, so the place in the list decides the COM number. The captured text is then
// compared with the expected Slovenian messages. The --all test takes its expectation from the
// machine's own /dev and sysfs, so it depends on the hardware present.
TEST(CliPorts, OneDeviceUnderTwoNamesIsRefusedBeforeAnythingIsSent) {
    CliSandbox box;
    box.writeFile("a.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    SimProcess sim;
    ASSERT_TRUE(sim.started());
    const QString link = box.path(LinkName(QStringLiteral("by-id-link")));
    // The link gives one device a second path, so comparing the names as typed would not reveal
    // the match.
    ASSERT_TRUE(QFile::link(sim.path(), link));
    // The port given second is the one refused: the first message starts with the link, the second
    // with COM1 and its path.
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{"-p", "COM1", "-p", link},
         link + QStringLiteral(": ista naprava kot COM1 (%1)").arg(sim.path())},
        {{"-p", sim.path(), "-p", "COM1"}, QStringLiteral("COM1 (%1): ista naprava kot %1").arg(sim.path())},
    };
    for (const auto& [ports, says] : cases) {
        SCOPED_TRACE(ports.join(' ').toStdString());
        const CliRun run = box.run(QStringList{"write", "a.kavlo"} + ports, {sim.path()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(says)) << run.err.toStdString();
    }
    EXPECT_TRUE(sim.readStateFile(QStringLiteral("commands.log")).isEmpty());
}

// The serial devices of this machine as the kernel shows them: USB and ACM adapters, and
// the on-board UARTs that have hardware behind them (a type other than 0 in sysfs).
QStringList SerialDevicesOfThisMachine() {
    QStringList devices;
    const QDir dev(QStringLiteral("/dev"));
    // Device nodes are listed only with QDir::System, as they are neither regular files nor
    // folders.
    for (const QString& name : dev.entryList({"ttyUSB*", "ttyACM*", "ttyS*"}, QDir::System)) {
        // The wildcard also takes a name such as ttySAC0; here only digits may follow the prefix,
        // so ttyS0 passes and ttySAC0 does not.
        static const QRegularExpression numbered(QStringLiteral("^tty(USB|ACM|S)[0-9]+$"));
        if (!numbered.match(name).hasMatch()) continue;
        if (name.startsWith(QLatin1String("ttyS"))) {
            QFile type(QStringLiteral("/sys/class/tty/%1/type").arg(name));
            // A UART whose type cannot be read is left out like one of type 0; trimmed() drops the
            // newline sysfs appends.
            if (!type.open(QIODevice::ReadOnly) || type.readAll().trimmed() == "0") continue;
        }
        devices << dev.filePath(name);
    }
    return devices;
}

// --all: the four COM numbers as without it, then every serial device of the machine, each
// with what opening it says.
TEST(CliPorts, AllAddsEverySerialDevice) {
    CliSandbox box;
    SimProcess sim;
    ASSERT_TRUE(sim.started());
    const CliRun ports = box.run({"ports"}, {sim.path()});
    const CliRun all = box.run({"ports", "--all"}, {sim.path()});
    ASSERT_EQ(ports.exitCode, 0) << ports.err.toStdString();
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // Must hold before the cut by length below, which would otherwise fall in the wrong place.
    ASSERT_TRUE(all.out.startsWith(ports.out)) << all.out.toStdString();
    EXPECT_TRUE(ports.out.startsWith(QStringLiteral("COM1 %1 (psevdoterminal): na voljo\n").arg(sim.path())))
        << ports.out.toStdString();
    // Without SkipEmptyParts the final newline would add an empty entry and make the count one too
    // high.
    const QStringList extra = all.out.mid(ports.out.size()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList devices = SerialDevicesOfThisMachine();
    ASSERT_EQ(extra.size(), devices.size()) << all.out.toStdString();
    static const QRegularExpression line(QStringLiteral("^(\\S+) \\((.+)\\): (na voljo|ni mogoče odpreti: .+)$"));
    QStringList listed;
    for (const QString& text : extra) {
        const QRegularExpressionMatch match = line.match(text);
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        listed << match.captured(1);
    }
    listed.sort();
    QStringList expected = devices;
    expected.sort();
    EXPECT_EQ(listed, expected);
    // Comes last, so a machine without devices still proves that --all added nothing before the
    // test reports a skip.
    if (devices.isEmpty()) GTEST_SKIP() << "this machine has no serial device for --all to add";
}

TEST(CliPorts, EntriesPastTheFourthAreNamedInAWarning) {
    CliSandbox box;
    // Empty entries keep their place, so the two USB names are the fifth and sixth, just past
    // COM4.
    const QStringList six = {"/dev/null1", "", "/dev/null3", "", "/dev/ttyUSB8", "/dev/ttyUSB9"};
    const std::vector<std::tuple<QStringList, QStringList, bool>> cases = {
        {{"ports"}, six, true},
        {{"version", "-p", "COM1"}, six, true},
        {{"ports"}, six.mid(0, 4), false},
        {{"show", "-"}, six, false},   // no port involved
    };
    for (const auto& [arguments, ports, warned] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliRun run = box.run(arguments, ports);
        // Equality with the flag also checks that the warning stays away when there are only four
        // entries or no port is used.
        EXPECT_EQ(run.err.contains(QStringLiteral("KAVLO01_PORTS: številke COM so le COM1 do COM4; brez številke ostanejo: "
                                                  "/dev/ttyUSB8, /dev/ttyUSB9 (navedite jih s -p)")),
                  warned)
            << run.err.toStdString();
    }
}

// A port name reaches the terminal as a file name does: a control character in -p or
// KAVLO01_PORTS neither clears the screen nor breaks one line per port.
TEST(CliPorts, ControlCharactersInAPortNameAreShownEscaped) {
    CliSandbox box;
    box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    const QString clears = QStringLiteral("/tmp/x\x1b[2J");
    const QString breaks = QStringLiteral("/tmp/a\nb");
    struct Case {
        QStringList arguments;
        QStringList ports;
        const char* says;   // on standard output or error
    };
    // The bad name comes in through -p, through a numbered entry and, in the last case, through a
    // fifth entry that only the warning prints. A newline must appear as the four characters \x0a,
    // so a, newline, b reads a\x0ab.
    const Case cases[] = {
        {{"version", "-p", clears}, {}, "/tmp/x\\x1b[2J: vrat ni mogoče odpreti"},
        {{"version", "-p", QStringLiteral("COM\x1b")}, {}, "COM\\x1b: neznana vrata"},
        {{"version", "-p", QStringLiteral("usb:\x1b")}, {}, "usb:\\x1b: ni vmesnika USB"},
        {{"ports"}, {breaks}, "COM1 /tmp/a\\x0ab (ne obstaja): ni mogoče odpreti"},
        {{"find"}, {breaks}, "COM1 (/tmp/a\\x0ab): vrat ni mogoče odpreti"},
        {{"write", "all.kavlo", "-p", "COM1", "-p", clears, "--no-backup"}, {breaks}, "  /tmp/x\\x1b[2J: "},
        {{"ports"}, {"", "", "", "", clears}, "brez številke ostanejo: /tmp/x\\x1b[2J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = box.run(c.arguments, c.ports);
        const QString all = run.out + run.err;
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.says))) << all.toStdString();
        EXPECT_FALSE(all.contains(QChar(0x1b))) << all.toStdString();
        // Line ends are normal in the output, so only a newline between these two letters counts
        // as a leak.
        EXPECT_FALSE(all.contains(QStringLiteral("a\nb"))) << all.toStdString();
    }
}

}  // namespace
}  // namespace kavlo::test

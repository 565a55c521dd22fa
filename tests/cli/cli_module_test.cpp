// SPDX-License-Identifier: MIT
// kavlo01-cli against the simulated module on pseudo-terminals: the main path of every
// command that talks to a module, and what happens before anything is sent.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/block_mode.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

// The module's block before a write: an intact block with a reserved byte that no field
// holds, so a backup made by decoding and encoding again would lose it.
ParameterBlock PreviousBlock() {
    Configuration c = Writable();
    // The tests look for this old message: the read test finds it in the JSON, and the backup test
    // replaces it with "Novo", so the old and new blocks are sure to differ.
    c.input[5].message = "Staro";
    ParameterBlock block = EncodeParameterBlock(c, BlockMode::Device);
    block[45] = 0x5A;
    // Byte 45 was changed after encoding, so the encoder's checksum no longer fits. It is computed
    // again and stored high byte first: 0x1234 would put 0x12 in byte 254 and 0x34 in byte 255.
    // Without this the block would count as damaged, and a write would refuse to back it up.
    const std::uint16_t checksum = ComputeBlockChecksum(block);
    block[254] = static_cast<std::uint8_t>(checksum >> 8);
    block[255] = static_cast<std::uint8_t>(checksum & 0xFF);
    return block;
}

// A simulated module that starts with `block`.
std::unique_ptr<SimProcess> ModuleWith(const CliSandbox& box, const ParameterBlock& block, QStringList arguments = {}) {
    // The file name carries a hash of the arguments as they were passed in, before --block-file is
    // added. Two modules in one sandbox thus get separate files when their arguments differ, as in
    // the verify test; equal arguments would overwrite the same file.
    const QString file = box.writeFile(QStringLiteral("module-%1.bin").arg(qHash(arguments.join(' '))), Bytes(block));
    arguments << QStringLiteral("--block-file") << file;
    auto sim = std::make_unique<SimProcess>(arguments);
    // ADD_FAILURE marks the test as failed but does not leave the function, which the ASSERT
    // macros cannot do in a function that returns a value. The caller still gets an object, whose
    // process may not be running.
    if (!sim->started()) ADD_FAILURE() << "kavlo01-sim did not start";
    return sim;
}

// The device held open and locked, as a terminal program holds it.
class PortHolder {
public:
    // O_CLOEXEC keeps the descriptor out of the command started later, which would otherwise
    // inherit the lock along with it. O_NOCTTY keeps the pseudo-terminal from becoming the test's
    // controlling terminal.
    explicit PortHolder(const QString& device)
        : fd_(::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        // LOCK_NB returns at once instead of waiting for another holder. The lock belongs to this
        // open file description, so the command's own open of the device conflicts with it until
        // the destructor closes fd_.
        if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
    }
    ~PortHolder() {
        if (fd_ >= 0) ::close(fd_);
    }

private:
    int fd_;
};

TEST(CliModule, VersionAndReset) {
    CliSandbox box;
    SimProcess sim({"--version", "4.1b"});
    ASSERT_TRUE(sim.started());
    // The second argument lists the devices behind the COM numbers in order: the first is COM1,
    // the next COM2. An empty entry is a number without a device.
    const CliRun version = box.run({"version", "-p", "COM1"}, {sim.path()});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("4.1b\n"));
    // No device list is given here, so the port has to be accepted by its path alone.
    const CliRun reset = box.run({"reset", "--port", sim.path()});
    EXPECT_EQ(reset.exitCode, 0) << reset.err.toStdString();
    EXPECT_EQ(reset.out, QStringLiteral("KAVLO-01 je resetiran!\n"));
    // The printed success line could appear without anything being sent; the simulator's own log
    // shows that the command arrived.
    EXPECT_TRUE(sim.readStateFile(QStringLiteral("commands.log")).contains("RESET"));
}

TEST(CliModule, ReadIntoKavloJsonAndStandardOutput) {
    CliSandbox box;
    const ParameterBlock previous = PreviousBlock();
    auto sim = ModuleWith(box, previous);
    const CliRun kavlo = box.run({"read", "-p", "COM1", "-o", "module.kavlo"}, {sim->path()});
    ASSERT_EQ(kavlo.exitCode, 0) << kavlo.err.toStdString();
    // The module's block exactly, in file mode.
    EXPECT_EQ(box.readFile("module.kavlo"), Bytes(ChangeBlockMode(previous, BlockMode::Device, BlockMode::File)));
    // The block holds phone numbers and codes, so the file has to be readable by its owner alone.
    // The mask 0777 drops the file type bits that st_mode also carries; without it the comparison
    // with 0600 would fail for a regular file.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(box.path("module.kavlo")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const CliRun json = box.run({"read", "-p", "COM1", "-o", "module.json"}, {sim->path()});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    // Without -o the block goes to standard output as JSON. It must match the .json file byte for
    // byte, so the two ways of reading cannot drift apart.
    const CliRun out = box.run({"read", "-p", "COM1"}, {sim->path()});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    EXPECT_EQ(out.out.toUtf8(), box.readFile("module.json"));
    EXPECT_TRUE(out.out.contains(QStringLiteral("\"message\": \"Staro\""))) << out.out.toStdString();
}

TEST(CliModule, VerifyNamesTheFieldTheModuleHoldsOtherwise) {
    CliSandbox box;
    const ParameterBlock block = EncodeParameterBlock(Writable(), BlockMode::Device);
    // The file is in file mode while the module holds device mode, so a plain comparison of raw
    // bytes is not what makes the two equal.
    box.writeFile("mine.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    auto same = ModuleWith(box, block);
    const CliRun equal = box.run({"verify", "mine.kavlo", "-p", "COM1"}, {same->path()});
    EXPECT_EQ(equal.exitCode, 0) << equal.err.toStdString();
    // Equal blocks print nothing, so a script can go by the exit code alone: 0 for equal, 1 for a
    // difference.
    EXPECT_EQ(equal.out, QString());

    // The module answers with bit 0 of byte 42, the call duration, flipped: 5 becomes 4.
    auto changed = ModuleWith(box, block, {"--change-byte", "42"});
    const CliRun different = box.run({"verify", "mine.kavlo", "-p", "COM1"}, {changed->path()});
    EXPECT_EQ(different.exitCode, 1) << different.err.toStdString();
    // The file's value comes first and the module's second. Bit 0 of 5 (binary 101) cleared gives
    // 4 (binary 100).
    EXPECT_EQ(different.out, QStringLiteral("callMinutes (trajanje govorne zveze (v min)): datoteka 5, KAVLO-01 4\n"));
}

TEST(CliModule, WriteKeepsTheModulesBlockAsABackupAndVerifies) {
    CliSandbox box;
    const ParameterBlock previous = PreviousBlock();
    auto sim = ModuleWith(box, previous);
    Configuration next = Writable();
    next.input[5].message = "Novo";
    box.writeFile("next.kavlo", Bytes(EncodeParameterBlock(next, BlockMode::File)));

    const CliRun run = box.run({"write", "next.kavlo", "-p", "COM1"}, {sim->path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("COM1 (%1): Parametri so bili uspešno vpisani v KAVLO-01!\n").arg(sim->path()));
    // The simulator stores what it received, so this checks the conversion from the file's mode to
    // device mode as well as the upload.
    EXPECT_EQ(sim->storedBlock(), Bytes(EncodeParameterBlock(next, BlockMode::Device)));

    // The default folder under XDG_STATE_HOME, one owner-only file named by time and port.
    const QDir backups(box.stateHome() + QStringLiteral("/kavlo01/backups"));
    const QStringList files = backups.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
    // The name is a UTC time and the port, for example 20260131T142501Z-COM1.kavlo, so sorting by
    // name also sorts one port's backups by time.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}T\\d{6}Z-COM1\\.kavlo$")).match(files[0]).hasMatch())
        << files[0].toStdString();
    // The backup's path goes to standard error; standard output holds nothing but the result line
    // compared above.
    EXPECT_TRUE(run.err.contains(backups.filePath(files[0]))) << run.err.toStdString();
    QFile backup(backups.filePath(files[0]));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The expected bytes come from the previous block with its reserved byte 45 still set, so a
    // backup rebuilt from decoded fields would fail here.
    EXPECT_EQ(backup.readAll(), Bytes(ChangeBlockMode(previous, BlockMode::Device, BlockMode::File)));
    // Qt reports the owner's rights and the current user's rights as separate flags. Both are
    // masked out, and whatever remains would be a right of the group, of others, or to execute.
    EXPECT_EQ(backup.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
}

// One refused configuration: `name` labels the trace, `change` spoils a valid configuration, and
// `says` is a UTF-8 part of what standard error must contain. Starting from a valid one each time
// means the expected message comes from that single change.
struct Refused {
    const char* name;
    std::function<void(Configuration&)> change;
    const char* says;
};

TEST(CliModule, WriteSendsNothingWhenTheWindowWouldRefuse) {
    // The numeric cases sit just outside the window's ranges: 11 rings against 1 to 10, and 0 and
    // 16 minutes on either side of 1 to 15. The GSM number has 9 digits where 11 or 12 are wanted.
    const std::vector<Refused> cases = {
        // The window's title, then what is wrong and what to enter.
        {"GSM number 1 of 9 digits", [](Configuration& c) { c.gsmNumber[0] = "386411234"; },
         "Napačna GSM številka!\nGSM številka 1 je prekratka: vnesi jo z omrežno kodo države, 11 ali 12 števk "
         "(npr. 38641123456)."},
        {"no GSM number 1", [](Configuration& c) { c.gsmNumber[0] = ""; },
         "Napačna GSM številka!\nGSM številka 1 ni vnesena: vnesi jo z omrežno kodo države"},
        {"PIN of 3 digits", [](Configuration& c) { c.pin = "123"; },
         "Napačna PIN koda!\nPIN nima štirih števk: vnesi štirimestno številko."},
        {"no access code", [](Configuration& c) { c.accessCode = ""; },
         "Napačna koda za dostop do sistemskih funkcij!\nKoda za dostop nima štirih števk: vnesi štirimestno številko."},
        // Values the window cannot enter, without --force.
        {"11 rings", [](Configuration& c) { c.ringCount = 11; }, "ringCount 11: okno ponuja le 1 do 10"},
        {"0 minutes", [](Configuration& c) { c.callMinutes = 0; }, "callMinutes 0: okno ponuja le 1 do 15"},
        {"16 minutes", [](Configuration& c) { c.callMinutes = 16; }, "callMinutes 16: okno ponuja le 1 do 15 (tak vpis le z --force)"},
    };
    CliSandbox box;
    // One module and one sandbox serve all the cases, so the checks after the loop cover every
    // refusal at once. A case that sent something would show there, but not which one it was.
    SimProcess sim;
    ASSERT_TRUE(sim.started());
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        Configuration configuration = Writable();
        c.change(configuration);
        box.writeFile("refused.kavlo", Bytes(EncodeParameterBlock(configuration, BlockMode::File)));
        const CliRun run = box.run({"write", "refused.kavlo", "-p", "COM1"}, {sim.path()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
    }
    // gsmNumber is a list in the configuration, so a single number in its place must be refused
    // while the file is read, with the same exit code 2.
    box.writeFile("bad.json", "{\"gsmNumber\": 5}");
    const CliRun json = box.run({"write", "bad.json", "-p", "COM1", "--no-backup"}, {sim.path()});
    EXPECT_EQ(json.exitCode, 2);
    // An empty log means that not even GETPAR was sent, so the refusal comes before the backup
    // read too. The writes in the loop do not pass --no-backup, and still no state folder appears.
    EXPECT_TRUE(sim.readStateFile(QStringLiteral("commands.log")).isEmpty());
    EXPECT_FALSE(QDir(box.stateHome()).exists());
}

TEST(CliModule, ForceWritesWhatTheWindowCannotEnterAndWarns) {
    CliSandbox box;
    auto sim = ModuleWith(box, PreviousBlock());
    Configuration unusual = Writable();
    // Both values lie outside what the window offers, 12 above 10 and 30 above 15, yet the block
    // can hold them. The stored block is compared below to show that they are written as given and
    // not clamped.
    unusual.ringCount = 12;
    unusual.callMinutes = 30;
    box.writeFile("unusual.kavlo", Bytes(EncodeParameterBlock(unusual, BlockMode::File)));
    const CliRun run = box.run({"write", "unusual.kavlo", "-p", "COM1", "--force", "--no-backup"}, {sim->path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* warning : {"unusual.kavlo: opozorilo: ringCount 12: okno ponuja le 1 do 10; vpisujem zaradi --force",
                                "unusual.kavlo: opozorilo: callMinutes 30: okno ponuja le 1 do 15; vpisujem zaradi --force"})
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(warning))) << run.err.toStdString();
    EXPECT_EQ(sim->storedBlock(), Bytes(EncodeParameterBlock(unusual, BlockMode::Device)));

    // A dry run writes nothing and says so.
    const CliRun dry = box.run({"write", "unusual.kavlo", "-p", "COM1", "--force", "--dry-run"}, {sim->path()});
    EXPECT_TRUE(dry.err.contains(QStringLiteral("ringCount 12: okno ponuja le 1 do 10; vpisal bi zaradi --force")))
        << dry.err.toStdString();
    // The dry run must use the conditional wording ("vpisal bi") and not the present tense of a
    // real write ("vpisujem"), or a reader would believe that the module was changed.
    EXPECT_FALSE(dry.err.contains(QStringLiteral("vpisujem"))) << dry.err.toStdString();
}

// The command offered to write a backup back does so byte for byte, run as printed, from
// anywhere and whatever COM1 means by then: a blank module's block, which the window's
// checks refuse, and one with a value only --force writes.
TEST(CliModule, TheOfferedCommandWritesTheBackupBackByteForByte) {
    Configuration unusual = Writable();
    unusual.ringCount = 12;
    const std::optional<ParameterBlock> cases[] = {std::nullopt /* a factory module */,
                                                   EncodeParameterBlock(unusual, BlockMode::Device), PreviousBlock()};
    for (const std::optional<ParameterBlock>& start : cases) {
        SCOPED_TRACE(start ? "a block of its own" : "a factory module");
        CliSandbox box;
        auto sim = start ? ModuleWith(box, *start) : std::make_unique<SimProcess>();
        // This second module takes the place of COM1 when the offered command runs. If the command
        // named COM1 instead of the device, the backup would land here.
        SimProcess other;
        ASSERT_TRUE(sim->started() && other.started());
        // The test does not know a factory module's block in advance, so it reads it through the
        // command first. The file is then turned back to device mode, the form in which
        // storedBlock() gives it.
        ASSERT_EQ(box.run({"read", "-p", "COM1", "-o", "held.kavlo"}, {sim->path()}).exitCode, 0);
        const QByteArray held = Bytes(ChangeBlockMode(Block(box.readFile("held.kavlo")), BlockMode::File, BlockMode::Device));
        box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
        // A folder named relative to the working folder.
        const CliRun run = box.run({"write", "all.kavlo", "-p", "COM1", "--no-verify", "--backup-dir", "b"}, {sim->path()});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The write must really have changed the module; otherwise writing the backup back would
        // prove nothing.
        ASSERT_NE(sim->storedBlock(), held);
        // The dot does not match a line break, so the capture takes the rest of that one line,
        // from "write" to its end, with all its options.
        const QRegularExpressionMatch offered =
            QRegularExpression(QStringLiteral("nazaj jo vpiše: kavlo01-cli (write .*)\n")).match(run.err);
        ASSERT_TRUE(offered.hasMatch()) << run.err.toStdString();
        // The folder was given as "b", but the command will run from another folder, so the
        // printed path has to be the full one.
        EXPECT_TRUE(offered.captured(1).startsWith(QStringLiteral("write ") + box.path("b/")))
            << offered.captured(1).toStdString();
        EXPECT_TRUE(offered.captured(1).contains(QStringLiteral(" -p ") + sim->path() + QLatin1Char(' ')))
            << offered.captured(1).toStdString();

        // The command runs from the root folder with COM1 now meaning the other module, which is
        // what the full backup path and the device path must withstand. --no-backup is added so
        // that this write does not make a further backup.
        const CliRun back =
            RunInShell(box, QStringLiteral("cd / && \"$C\" ") + offered.captured(1) + " --no-backup", {other.path()});
        EXPECT_EQ(back.exitCode, 0) << back.err.toStdString();
        EXPECT_EQ(sim->storedBlock(), held);
        // An empty log shows that the module now behind COM1 was not even asked for its block.
        EXPECT_EQ(other.readStateFile(QStringLiteral("commands.log")), QByteArray());
    }
}

TEST(CliModule, FindGoesPastASilentPort) {
    CliSandbox box;
    // The silent module is COM1 and the answering one COM2, so the search has to give up on the
    // first port before it can find anything.
    SimProcess silent({"--silent"});
    // One greeting: none can come between the one the search heard and its probe.
    SimProcess module({"--presence-ms", "200", "--presence-count", "1", "--version", "2.7"});
    ASSERT_TRUE(silent.started() && module.started());
    const CliRun run = box.run({"find"}, {silent.path(), module.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("COM2 %1 2.7\n").arg(module.path()));

    // With the silent port alone the search ends with 3, the code for no answering module, and its
    // message goes to standard error.
    const CliRun none = box.run({"find"}, {silent.path()});
    EXPECT_EQ(none.exitCode, 3);
    EXPECT_EQ(none.err, QStringLiteral("KAVLO-01 ni priključen\n"));
}

// The reason after the colon is the system's or the serial layer's; it must be there.
void ExpectCannotOpen(const QString& line, const QString& start) {
    // The reason's wording is not fixed, so only its presence is checked. More than three
    // characters must follow the start, which leaves no room for a line that ends in a bare line
    // break or a stray character.
    EXPECT_TRUE(line.startsWith(start) && line.size() > start.size() + 3) << line.toStdString();
}

// A file named as a port is no port: nothing is written to it, and the listing says so.
TEST(CliModule, FileOrNullDeviceIsNoPort) {
    CliSandbox box;
    const QByteArray content = Bytes(EncodeParameterBlock(Writable(), BlockMode::File));
    const QString victim = box.writeFile("victim.kavlo", content);
    box.writeFile("next.kavlo", content);
    struct Case {
        QStringList arguments;
        QString device;
    };
    // Each command names its port by path, and `device` is the name the error must repeat. The
    // write passes --no-backup and --no-verify, so no earlier read of the module stands between
    // the command and the upload; the port check itself must stop it.
    const Case cases[] = {
        {{"version", "-p", victim}, victim},
        {{"write", "next.kavlo", "-p", "/dev/null", "--no-backup", "--no-verify"}, "/dev/null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = box.run(c.arguments);
        EXPECT_EQ(run.exitCode, 4) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.device) && run.err.contains(QStringLiteral("ni serijska naprava")))
            << run.err.toStdString();
    }
    // The version command would have sent its request into this file had it been taken for a port.
    EXPECT_EQ(box.readFile("victim.kavlo"), content);
    const CliRun list = box.run({"ports"}, {victim, "/dev/null"});
    // Both entries are files of the wrong kind, so the phrase must appear twice, once for each.
    EXPECT_EQ(list.out.count(QStringLiteral("ni serijska naprava")), 2) << list.out.toStdString();
    // A file is not called a serial device.
    EXPECT_TRUE(list.out.contains(QStringLiteral("COM1 %1 (navadna datoteka): ni mogoče odpreti: ").arg(victim)))
        << list.out.toStdString();
}

// Input 2 sent to GSM 3, which has no number: the module gets the block the window would
// write, without that recipient.
TEST(CliModule, WriteLeavesOutRecipientsWithoutANumber) {
    CliSandbox box;
    auto sim = ModuleWith(box, PreviousBlock());
    Configuration file = Writable();
    // The indexes count from 0: input[1] is input 2, and sendTo[2] is GSM 3.
    file.input[1].sendTo[2] = true;
    box.writeFile("gsm3.kavlo", Bytes(EncodeParameterBlock(file, BlockMode::File)));
    const CliRun run = box.run({"write", "gsm3.kavlo", "-p", "COM1", "--no-backup"}, {sim->path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    Configuration written = file;
    written.input[1].sendTo[2] = false;
    EXPECT_EQ(sim->storedBlock(), Bytes(EncodeParameterBlock(written, BlockMode::Device)));
    // The file still names the recipient that was left out of the write. Verify has to leave it
    // out in the same way, or it would report a difference right after a successful write.
    const CliRun verify = box.run({"verify", "gsm3.kavlo", "-p", "COM1"}, {sim->path()});
    EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString() << verify.err.toStdString();
}

TEST(CliModule, PortsThatCannotBeOpenedSayWhy) {
    CliSandbox box;
    SimProcess available;
    SimProcess held;
    ASSERT_TRUE(available.started() && held.started());
    // The holder lives to the end of the test, so the port stays locked for both the listing and
    // the version command.
    PortHolder holder(held.path());
    // The empty second entry gives COM2 no device, which must read differently from a port that
    // exists but is held.
    const QStringList ports = {available.path(), QString(), held.path()};

    const CliRun list = box.run({"ports"}, ports);
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QStringList lines = list.out.split(QLatin1Char('\n'));
    // Four ports are listed, and the line break after the last one leaves an empty fifth string.
    // COM4 has a line although just three entries were given.
    ASSERT_EQ(lines.size(), 5) << list.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("COM1 %1 (psevdoterminal): na voljo").arg(available.path()));
    EXPECT_EQ(lines[1], QStringLiteral("COM2: ni naprave"));
    ExpectCannotOpen(lines[2], QStringLiteral("COM3 %1 (psevdoterminal): ni mogoče odpreti: ").arg(held.path()));
    EXPECT_EQ(lines[3], QStringLiteral("COM4: ni naprave"));

    const CliRun busy = box.run({"version", "-p", "COM3"}, ports);
    EXPECT_EQ(busy.exitCode, 4);
    ExpectCannotOpen(busy.err, QStringLiteral("COM3 (%1): vrat ni mogoče odpreti: ").arg(held.path()));
    // A number without a device ends with 4 like a held port, but with its own message and no
    // system reason.
    const CliRun none = box.run({"read", "-p", "COM2"}, ports);
    EXPECT_EQ(none.exitCode, 4);
    EXPECT_EQ(none.err, QStringLiteral("COM2: ta številka COM nima naprave\n"));
}

// A program killed while it held the port leaves a pseudo-terminal, whose other side
// stays open, in its exclusive mode with no lock naming it: said as such, with what ends
// it, and left as it is.
TEST(CliModule, ExclusiveModeWithoutAnOwnerIsSaidAsSuch) {
    CliSandbox box;
    SimProcess sim;
    ASSERT_TRUE(sim.started());
    const QByteArray device = QFile::encodeName(sim.path());
    const int fd = ::open(device.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // TIOCEXCL marks the terminal itself and not this descriptor, so closing the descriptor below
    // does not clear the mark while the simulator keeps its side open.
    ASSERT_EQ(::ioctl(fd, TIOCEXCL), 0);
    ::close(fd);

    const CliRun run = box.run({"version", "-p", sim.path()});
    // Run as root, an open of the device succeeds in spite of exclusive mode, so the refusal has
    // to come from the command looking at the mode itself.
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.err.contains(QStringLiteral("vrat ni mogoče odpreti: vrata so v izključnem načinu (TIOCEXCL), ki "
                                                "ga je nastavil drug program, a nobena zaklepna datoteka ne pove, kateri; "
                                                "način se konča, ko vrata zaprejo vsi programi, ki jih imajo odprta "
                                                "(pove jih fuser -v %1)").arg(sim.path())))
        << run.err.toStdString();
    // The mode can be queried only through an open descriptor, and exclusive mode refuses a new
    // open to ordinary users with EBUSY. This step therefore needs root.
    const int again = ::open(device.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(again, 0) << "the test runs as root, whom exclusive mode does not stop";
    // Starting from 0 means that a failed query cannot pass for a mode that is still set.
    int exclusive = 0;
    EXPECT_EQ(::ioctl(again, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1) << "another program's exclusive mode is not cleared";
    ::ioctl(again, TIOCNXCL);
    ::close(again);
}

}  // namespace
}  // namespace kavlo::test

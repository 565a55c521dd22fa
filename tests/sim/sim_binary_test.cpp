// SPDX-License-Identifier: MIT
// The real kavlo01-sim over its pseudo-terminal, used the way the configurator uses it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/parameter_block.h"
#include "tests/sim/sim_child.h"

namespace kavlo::sim::test {
namespace {

using namespace std::chrono_literals;

// Starts the simulator as a child process for nearly every test, sends frames through its
// pseudo-terminal and compares the answers byte for byte with expected text or with blocks built
// by the configuration code. What the module noticed is then read from its state folder and its
// stderr. Most tests follow one order: start, assert that it started, exchange, then read the
// files, since an answer or an exit shows that the module has got that far. The command-line tests
// instead run the program to its end through a shell.
std::string DefaultBlock() {
    const auto block = EncodeParameterBlock(NewConfiguration(), BlockMode::Device);
    return {block.begin(), block.end()};
}

// Every value once, so SOH and CR stand inside the block.
std::string AllValuesBlock() {
    std::string block(256, '\0');
    // Counts down from 255, so CR (13) lands at index 242 and SOH (1) at index 254. A reader or
    // module that took either for a frame mark would cut the block there.
    for (int i = 0; i < 256; ++i) block[i] = static_cast<char>(255 - i);
    return block;
}

TEST(SimBinary, StdoutHoldsOnlyThePtyLineAndSigtermEndsCleanly) {
    SimChild sim;
    ASSERT_TRUE(sim.started());
    EXPECT_TRUE(sim.path().starts_with("/dev/pts/")) << sim.path();
    EXPECT_EQ(sim.Terminate(), 0);
    // Read only after the exit: RestOfStdout does not wait, so with the process still running an
    // empty result would prove little.
    EXPECT_EQ(sim.RestOfStdout(), "");
}

TEST(SimBinary, LinkPointsToThePortAndGoesAwayOnExit) {
    // The process id keeps test processes running side by side from using the same link.
    const std::string link = "/tmp/kavlo-sim-link-" + std::to_string(::getpid());
    SimChild sim({"--link", link});
    ASSERT_TRUE(sim.started());
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.path());
    EXPECT_EQ(Exchange(link, "\x01VER?\r"), "KAVLO-01 FIRMWARE V2.3\r");
    EXPECT_EQ(sim.Terminate(), 0);
    // Looks at the link itself. exists() would follow it and also be false for a link left behind
    // that points to a vanished port.
    EXPECT_FALSE(std::filesystem::is_symlink(link));
}

// One command and its whole answer. The name becomes part of the test's name, so it may hold only
// letters and digits and must be unique in the list.
struct AnswerCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string frame;
    std::string expected;
};

class SimAnswers : public testing::TestWithParam<AnswerCase> {};

// Exchange closes the port after writing and flushes input on reopening. The default reply delay
// of 30 ms leaves time for that; an answer that came sooner could be thrown away by the flush.
TEST_P(SimAnswers, AnswerArrivesAfterThePortIsReopened) {
    const auto& c = GetParam();
    SimChild sim(c.arguments);
    ASSERT_TRUE(sim.started());
    // Stops by length, not at the first CR, because a block may hold a CR of its own. A short
    // answer shows up as a mismatch once the second is over.
    EXPECT_EQ(Exchange(sim.path(), c.frame, {false, c.expected.size(), 1000ms}), c.expected);
    EXPECT_EQ(sim.ErrorOutput(), "");
}

// The long GETPAR form has 266 bytes: SOH, the 8 characters "GETPAR: ", 256 block bytes and CR.
// The short form drops the text and has 258. A changed byte has its lowest bit flipped, hence the
// XOR with 1. --short uses the short form without being asked for it: 10 block bytes make an
// answer of 12.
INSTANTIATE_TEST_SUITE_P(
    Commands, SimAnswers,
    testing::Values(
        AnswerCase{"Version", {}, "\x01VER?\r", "KAVLO-01 FIRMWARE V2.3\r"},
        AnswerCase{"OtherVersion", {"--version", "3.10b"}, "\x01VER?\r",
                   "KAVLO-01 FIRMWARE V3.10b\r"},
        AnswerCase{"Probe", {}, "\x01LDPEE\r", "READY\r"},
        AnswerCase{"ProbeRefused", {"--no-probe"}, "\x01LDPEE\r", "OK\r"},
        AnswerCase{"Reset", {}, "\x01RESET\r", "AT\r"},
        AnswerCase{"Getpar266", {}, "\x01GETPAR\r", "\x01GETPAR: " + DefaultBlock() + "\r"},
        AnswerCase{"Getpar258", {"--reply-form", "258"}, "\x01GETPAR\r",
                   "\x01" + DefaultBlock() + "\r"},
        AnswerCase{"GetparChangedByte", {"--reply-form", "258", "--change-byte", "0"},
                   "\x01GETPAR\r", "\x01" + std::string(1, DefaultBlock()[0] ^ 1) +
                                       DefaultBlock().substr(1) + "\r"},
        AnswerCase{"GetparShort", {"--short", "10"}, "\x01GETPAR\r",
                   "\x01" + DefaultBlock().substr(0, 10) + "\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimBinary, UploadIsStoredAndReturnedByGetpar) {
    SimChild sim({"--reply-form", "258"});
    ASSERT_TRUE(sim.started());
    const std::string block = AllValuesBlock();
    // No CR follows the command: the module counts the next 257 bytes as the upload, whatever
    // their values.
    ASSERT_TRUE(WriteOnce(sim.path(), "\x01STOREPAR"));
    // One byte per open, as the configurator does, but without its 15 ms pacing.
    for (char byte : block + "\r") ASSERT_TRUE(WriteOnce(sim.path(), std::string(1, byte)));
    // Also serves as a barrier: once the block has come back, the module has taken in the whole
    // upload and its files can be checked.
    const std::string reply = Exchange(sim.path(), "\x01GETPAR\r", {false, 258, 2000ms});
    EXPECT_EQ(reply, "\x01" + block + "\r");
    EXPECT_EQ(sim.ReadStateFile("stored.bin"), block);
    EXPECT_NE(sim.ReadStateFile("commands.log").find(" STOREPAR\n"), std::string::npos);
    // 257 lines: index, value, gap.
    const std::string log = sim.ReadStateFile("upload.log");
    // One line for each of the 256 block bytes and one for the closing CR, which has index 256 and
    // value 13.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 257);
    EXPECT_TRUE(log.starts_with("0 255 ")) << log.substr(0, 40);
    EXPECT_NE(log.find("\n256 13 "), std::string::npos);
    // The unpaced bytes were noticed (some may have been read together, none is missed).
    EXPECT_NE(sim.ErrorOutput().find("VIOLATION: upload byte"), std::string::npos);
}

TEST(SimBinary, PresenceTextWhileIdleButNothingFromASilentModule) {
    SimChild normal({"--presence-ms", "100"});
    SimChild silent({"--presence-ms", "100", "--silent"});
    ASSERT_TRUE(normal.started());
    ASSERT_TRUE(silent.started());
    EXPECT_NE(Listen(normal.path(), 400ms).find("AT\r"), std::string::npos);
    // With no CR and no size to stop at, this listens for the full 400 ms, time for several
    // presence texts at 100 ms.
    EXPECT_EQ(Listen(silent.path(), 400ms), "");
    EXPECT_EQ(Exchange(silent.path(), "\x01VER?\r", {true, 0, 300ms}), "");
    // Silent, but it still heard the command.
    EXPECT_NE(silent.ReadStateFile("commands.log").find(" VER?\n"), std::string::npos);
}

TEST(SimBinary, ViolationsGoToStderrAndTheLog) {
    SimChild sim;
    ASSERT_TRUE(sim.started());
    // No answer is expected, so the exchange lasts its full 200 ms. That gives the module time to
    // handle the frame before the next one is sent and the files are read.
    EXPECT_EQ(Exchange(sim.path(), "\x01HELLO\r", {true, 0, 200ms}), "");
    EXPECT_EQ(Exchange(sim.path(), "VER?\r", {true, 0, 200ms}), "");
    const std::string errors = sim.ErrorOutput();
    EXPECT_NE(errors.find("VIOLATION: unknown command \"HELLO\"\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("VIOLATION: missing SOH before command \"VER?\"\n"), std::string::npos)
        << errors;
    // Compares the whole file, so an extra, missing or reordered violation fails too. Unlike
    // stderr, the log carries no "VIOLATION: " prefix.
    EXPECT_EQ(sim.ReadStateFile("violations.log"),
              "unknown command \"HELLO\"\nmissing SOH before command \"VER?\"\n");
}

// Told to stop, the module reports what it still held, at once: a test learns that
// nothing reached a module by stopping it, not by waiting for a stall to be noticed.
TEST(SimBinary, StopReportsWhatTheModuleHeld) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string violations;
    };
    // In the upload case only the "a" after the command counts, hence 1 of 257 bytes. The last
    // case shows that a plain stop reports nothing.
    const Case cases[] = {
        {"stray bytes", "xyz", "3 byte(s) outside a frame: \"xyz\"\n"},
        {"a frame without its CR", "\x01VER?", "command frame \"VER?\" without CR when the module stopped\n"},
        {"an upload begun", "\x01STOREPARa", "STOREPAR upload unfinished when the module stopped: 1 of 257 bytes\n"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimChild sim;
        ASSERT_TRUE(sim.started());
        if (!c.bytes.empty()) ASSERT_TRUE(WriteOnce(sim.path(), c.bytes));
        // Follows the write without a pause, so the module must still take in bytes waiting on the
        // line when the signal reaches it.
        EXPECT_EQ(sim.Terminate(), 0);
        EXPECT_EQ(sim.ReadStateFile("violations.log"), c.violations);
    }
}

// --- Command line ------------------------------------------------------------------------

struct RunResult {
    // The exit status, or -1 when the program could not be run through the pipe or did not exit
    // normally.
    int status;
    std::string output;
};

// For command lines that end by themselves: reading goes on until the output closes, so a
// simulator that kept running would hang the test. The shell splits the arguments, and 2>&1 puts
// error messages into the same text as normal output.
RunResult RunToEnd(const std::string& arguments) {
    const std::string command = std::string(KAVLO01_SIM_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    RunResult result{-1, {}};
    if (!pipe) return result;
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // Comes after all output is read; closing the pipe earlier could break the program's writes
    // and change its status.
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Three outcomes, three statuses: 0 for help, 2 for an argument the parser refuses, 1 for good
// arguments whose block file cannot be opened.
TEST(SimCommandLine, HelpAndRefusedArguments) {
    const RunResult help = RunToEnd("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: kavlo01-sim")) << help.output;
    const RunResult bad = RunToEnd("--reply-form 300");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("bad value for --reply-form"), std::string::npos) << bad.output;
    const RunResult missing = RunToEnd("--block-file /nonexistent/block.bin");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot open block file"), std::string::npos) << missing.output;
}

// --- Initial block ---------------------------------------------------------------------

TEST(SimInitialBlock, CrInBlockIsAValidBlockOf13Minutes) {
    SimChild sim({"--reply-form", "258", "--cr-in-block"});
    ASSERT_TRUE(sim.started());
    const std::string reply = Exchange(sim.path(), "\x01GETPAR\r", {false, 258, 1000ms});
    // Must stop the test on any other size: the copy below drops SOH and CR and writes the rest
    // into a fixed block of 256 bytes, with no bounds check.
    ASSERT_EQ(reply.size(), 258u);
    ParameterBlock block{};
    std::copy(reply.begin() + 1, reply.end() - 1, block.begin());
    EXPECT_NE(std::find(block.begin(), block.end(), 13), block.end());
    const DecodeResult decoded = DecodeParameterBlock(block, BlockMode::Device);
    EXPECT_TRUE(decoded.checksumOk);
    EXPECT_EQ(decoded.configuration.callMinutes, 13);
    // Encoding the same change afresh shows that the 13 minutes, with the checksum that follows
    // from them, are the only difference from a new configuration.
    Configuration expected = NewConfiguration();
    expected.callMinutes = 13;
    EXPECT_EQ(block, EncodeParameterBlock(expected, BlockMode::Device));
}

TEST(SimInitialBlock, BlockFileIsWhatGetparReturns) {
    const std::string file = "/tmp/kavlo-sim-block-" + std::to_string(::getpid()) + ".bin";
    const std::string block = AllValuesBlock();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the simulator opens it.
    std::ofstream(file, std::ios::binary) << block;
    SimChild sim({"--block-file", file});
    ASSERT_TRUE(sim.started());
    EXPECT_EQ(Exchange(sim.path(), "\x01GETPAR\r", {false, 266, 1000ms}),
              "\x01GETPAR: " + block + "\r");
    std::filesystem::remove(file);
}

TEST(SimInitialBlock, CharDelayStillDeliversTheWholeAnswer) {
    SimChild sim({"--char-delay-us", "2000"});
    ASSERT_TRUE(sim.started());
    // The 23 bytes have 22 gaps of 2 ms, so with the 30 ms reply delay the answer takes about 74
    // ms, well inside the default limit of one second.
    EXPECT_EQ(Exchange(sim.path(), "\x01VER?\r"), "KAVLO-01 FIRMWARE V2.3\r");
}

// --- A module that misbehaves ------------------------------------------------------------

TEST(SimFaults, VanishInGetparEndsTheLineAfterHalfTheAnswer) {
    const std::string link = "/tmp/kavlo-sim-vanish-" + std::to_string(::getpid());
    SimChild sim({"--vanish-in-getpar", "--link", link});
    ASSERT_TRUE(sim.started());
    const std::string reply = Exchange(sim.path(), "\x01GETPAR\r", {false, 266, 2000ms});
    // Half of 266 is 133: the 9 bytes of SOH and "GETPAR: ", then 124 bytes of the block. The read
    // ends when the line goes away, without waiting out its two seconds.
    EXPECT_EQ(reply, ("\x01GETPAR: " + DefaultBlock()).substr(0, 133));
    EXPECT_EQ(sim.WaitForExit(2000ms), 0);
    EXPECT_FALSE(std::filesystem::exists(sim.path()));
    EXPECT_FALSE(std::filesystem::is_symlink(link));
}

TEST(SimFaults, VanishAfterPartOfTheUpload) {
    SimChild sim({"--vanish-after", "10"});
    ASSERT_TRUE(sim.started());
    // Held from before: once the module is gone, its device number may already belong to
    // another process's pseudo-terminal, but this descriptor still leads to the old one.
    const int line = ::open(sim.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(line, 0);
    ASSERT_TRUE(WriteOnce(sim.path(), "\x01STOREPAR"));
    // The tenth byte reaches the limit of --vanish-after. The bytes of the STOREPAR command itself
    // do not count.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(WriteOnce(sim.path(), "x"));
    EXPECT_EQ(sim.WaitForExit(2000ms), 0);
    EXPECT_EQ(::write(line, "x", 1), -1) << "the port is gone";
    // Checked before close(), which could overwrite errno.
    EXPECT_EQ(errno, EIO);
    ::close(line);
    const std::string log = sim.ReadStateFile("upload.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 10);
    // An upload cut short must not be stored. A file that does not exist also reads as empty.
    EXPECT_EQ(sim.ReadStateFile("stored.bin"), "");
}

TEST(SimFaults, GarbageAnswersHoldNoCr) {
    SimChild sim({"--garbage"});
    ASSERT_TRUE(sim.started());
    for (const char* frame : {"\x01VER?\r", "\x01LDPEE\r", "\x01GETPAR\r"}) {
        // Garbage has no CR to stop at, so each read takes the full 300 ms.
        const std::string reply = Exchange(sim.path(), frame, {true, 0, 300ms});
        EXPECT_FALSE(reply.empty()) << frame;
        EXPECT_EQ(reply.find('\r'), std::string::npos) << frame;
        // READY is the answer with a Y in it, so garbage without one cannot pass for an accepted
        // probe.
        EXPECT_EQ(reply.find('Y'), std::string::npos) << frame;
    }
}

TEST(SimFaults, FloodKeepsComingWithoutCr) {
    SimChild sim({"--flood"});
    ASSERT_TRUE(sim.started());
    const std::string reply = Exchange(sim.path(), "\x01LDPEE\r", {true, 0, 500ms});
    // Far more than any answer, and still no end.
    EXPECT_GT(reply.size(), 300u);
    EXPECT_EQ(reply.find('\r'), std::string::npos);
    EXPECT_EQ(reply.find('Y'), std::string::npos);
}

}  // namespace
}  // namespace kavlo::sim::test

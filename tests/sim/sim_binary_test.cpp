// The real kavlo01-sim over its pseudo-terminal, used the way the configurator uses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "config/parameter_block.h"
#include "tests/sim/sim_child.h"

namespace kavlo::sim::test {
namespace {

using namespace std::chrono_literals;

std::string DefaultBlock() {
    const auto block = EncodeParameterBlock(NewConfiguration(), BlockMode::Device);
    return {block.begin(), block.end()};
}

// Every value once, so SOH and CR stand inside the block.
std::string AllValuesBlock() {
    std::string block(256, '\0');
    for (int i = 0; i < 256; ++i) block[i] = static_cast<char>(255 - i);
    return block;
}

TEST(SimBinary, StdoutHoldsOnlyThePtyLineAndSigtermEndsCleanly) {
    SimChild sim;
    ASSERT_TRUE(sim.started());
    EXPECT_TRUE(sim.path().starts_with("/dev/pts/")) << sim.path();
    EXPECT_EQ(sim.Terminate(), 0);
    EXPECT_EQ(sim.RestOfStdout(), "");
}

TEST(SimBinary, LinkPointsToThePortAndGoesAwayOnExit) {
    const std::string link = "/tmp/kavlo-sim-link-" + std::to_string(::getpid());
    SimChild sim({"--link", link});
    ASSERT_TRUE(sim.started());
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.path());
    EXPECT_EQ(Exchange(link, "\x01VER?\r"), "KAVLO-01 FIRMWARE V2.3\r");
    EXPECT_EQ(sim.Terminate(), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(link));
}

struct AnswerCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string frame;
    std::string expected;
};

class SimAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(SimAnswers, AnswerArrivesAfterThePortIsReopened) {
    const auto& c = GetParam();
    SimChild sim(c.arguments);
    ASSERT_TRUE(sim.started());
    EXPECT_EQ(Exchange(sim.path(), c.frame, {false, c.expected.size(), 1000ms}), c.expected);
    EXPECT_EQ(sim.ErrorOutput(), "");
}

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
    ASSERT_TRUE(WriteOnce(sim.path(), "\x01STOREPAR"));
    // One byte per open, as the configurator does, but without its 15 ms pacing.
    for (char byte : block + "\r") ASSERT_TRUE(WriteOnce(sim.path(), std::string(1, byte)));
    const std::string reply = Exchange(sim.path(), "\x01GETPAR\r", {false, 258, 2000ms});
    EXPECT_EQ(reply, "\x01" + block + "\r");
    EXPECT_EQ(sim.ReadStateFile("stored.bin"), block);
    EXPECT_NE(sim.ReadStateFile("commands.log").find(" STOREPAR\n"), std::string::npos);
    // 257 lines: index, value, gap.
    const std::string log = sim.ReadStateFile("upload.log");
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
    EXPECT_EQ(Listen(silent.path(), 400ms), "");
    EXPECT_EQ(Exchange(silent.path(), "\x01VER?\r", {true, 0, 300ms}), "");
    // Silent, but it still heard the command.
    EXPECT_NE(silent.ReadStateFile("commands.log").find(" VER?\n"), std::string::npos);
}

TEST(SimBinary, ViolationsGoToStderrAndTheLog) {
    SimChild sim;
    ASSERT_TRUE(sim.started());
    EXPECT_EQ(Exchange(sim.path(), "\x01HELLO\r", {true, 0, 200ms}), "");
    EXPECT_EQ(Exchange(sim.path(), "VER?\r", {true, 0, 200ms}), "");
    const std::string errors = sim.ErrorOutput();
    EXPECT_NE(errors.find("VIOLATION: unknown command \"HELLO\"\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("VIOLATION: missing SOH before command \"VER?\"\n"), std::string::npos)
        << errors;
    EXPECT_EQ(sim.ReadStateFile("violations.log"),
              "unknown command \"HELLO\"\nmissing SOH before command \"VER?\"\n");
}

}  // namespace
}  // namespace kavlo::sim::test

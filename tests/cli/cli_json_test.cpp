// SPDX-License-Identifier: MIT
// kavlo01-cli --json: one document on standard output that a script reads instead of the
// Slovenian lines, with every port's outcome as the module left it.
#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include <csignal>
#include <nlohmann/json.hpp>

#include "config/block_mode.h"
#include "program_version.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

using Json = nlohmann::json;

// Standard output as exactly one JSON document; a failure (and null) when it is not.
Json Document(const CliRun& run) {
    try {
        return Json::parse(run.out.toStdString());
    } catch (const Json::exception& e) {
        ADD_FAILURE() << "not one JSON document: " << e.what() << "\n" << run.out.toStdString();
        return nullptr;
    }
}

// The fields every document and every port of it has.
void ExpectCommonFields(const Json& document, const std::string& command, int exitCode) {
    EXPECT_EQ(document["program"], "kavlo01-cli");
    EXPECT_EQ(document["version"], kProgramVersion);
    EXPECT_EQ(document["command"], command);
    EXPECT_EQ(document["exitCode"], exitCode);
    for (const Json& port : document["ports"])
        for (const char* key : {"name", "device", "adapter", "outcome", "blockBytesSent", "backup", "message"})
            EXPECT_TRUE(port.contains(key)) << key << " in " << port.dump();
}

struct WriteCase {
    const char* outcome;
    QStringList sim;          // kavlo01-sim arguments; none with `missing`
    bool missing;             // COM1 names a device that does not exist
    int signal;               // sent once the module was asked for its block, 0 for none
    int exitCode;
    int fewestBytes, mostBytes;   // of the block sent
    bool backup;              // a backup file is named, and it exists
    const char* says;         // part of the port's message
};

TEST(CliJson, WriteTellsEachOutcomeAsTheModuleLeftIt) {
    const WriteCase cases[] = {
        {"verified", {}, false, 0, 0, 256, 256, true, "vpisano in preverjeno"},
        {"differs", {"--store-change-byte", "100"}, false, 0, 1, 256, 256, true, "prebrano nazaj se razlikuje: "},
        {"not-sent", {"--silent"}, false, 0, 3, 0, 0, false, "KAVLO-01 ni priključen (ni odgovora na GETPAR); nič ni vpisano"},
        // The module vanished after 100 bytes of the block; the next may still have gone out.
        {"state-unknown", {"--vanish-after", "100"}, false, 0, 6, 100, 101, true, "stanje KAVLO-01 ni znano"},
        {"cannot-open", {}, true, 0, 4, 0, 0, false, "vrat ni mogoče odpreti: "},
        {"interrupted", {"--reply-delay-ms", "3000"}, false, SIGINT, 130, 0, 0, false, "nič ni vpisano"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.outcome);
        CliSandbox box;
        box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
        SimProcess sim(c.sim);
        ASSERT_TRUE(sim.started());
        const QString device = c.missing ? box.path(QStringLiteral("ni-naprave")) : sim.path();
        QProcess write;
        box.start(write, {"write", "all.kavlo", "-p", "COM1", "--json", "--backup-dir", box.path("kopije")}, {device});
        if (c.signal != 0) {
            ASSERT_TRUE(WaitUntil([&] { return sim.readStateFile(QStringLiteral("commands.log")).contains("GETPAR"); }));
            ::kill(static_cast<pid_t>(write.processId()), c.signal);
        }
        const CliRun run = CliSandbox::finish(write);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();

        const Json document = Document(run);
        ExpectCommonFields(document, "write", c.exitCode);
        EXPECT_EQ(document["error"], nullptr);
        EXPECT_EQ(document["dryRun"], false);
        ASSERT_EQ(document["ports"].size(), 1u) << document.dump(2);
        const Json& port = document["ports"][0];
        EXPECT_EQ(port["name"], "COM1");
        EXPECT_EQ(port["device"], device.toStdString());
        EXPECT_EQ(port["adapter"], nullptr) << "a pseudo-terminal is no USB adapter";
        EXPECT_EQ(port["outcome"], c.outcome);
        EXPECT_GE(port["blockBytesSent"].get<int>(), c.fewestBytes);
        EXPECT_LE(port["blockBytesSent"].get<int>(), c.mostBytes);
        EXPECT_EQ(port["backup"].is_string(), c.backup) << port.dump();
        if (c.backup) {
            EXPECT_TRUE(QFile::exists(QString::fromStdString(port["backup"].get<std::string>())));
        }
        const std::string message = port["message"].get<std::string>();
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // The same sentence as the person reads in the summary on standard error.
        EXPECT_TRUE(run.err.contains(QString::fromStdString(message))) << run.err.toStdString();
        EXPECT_EQ(port["differences"].empty(), std::string(c.outcome) != "differs") << port.dump();
    }
}

struct CommandCase {
    const char* name;
    QStringList arguments;   // COM1 is a module that answers, COM2 has no device
    int exitCode;
    std::vector<std::pair<const char*, Json>> fields;   // JSON pointer and value
};

TEST(CliJson, EveryCommandThatTalksToModulesHasItsDocument) {
    CliSandbox box;
    box.writeFile("mine.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    Configuration other = Writable();
    other.ringCount = 7;
    other.input[5].message = "Vlom";
    const QString moduleBlock = box.writeFile("module.bin", Bytes(EncodeParameterBlock(other, BlockMode::Device)));
    SimProcess sim({"--block-file", moduleBlock, "--version", "2.4"});
    ASSERT_TRUE(sim.started());
    const std::string path = sim.path().toStdString();
    const CommandCase cases[] = {
        {"version", {"version", "-p", "COM1", "--json"}, 0,
         {{"/ports/0/outcome", "answered"}, {"/ports/0/firmware", "2.4"}, {"/ports/0/device", path}}},
        {"verify", {"verify", "mine.kavlo", "-p", "COM1", "--json"}, 1,
         {{"/ports/0/outcome", "differs"},
          {"/ports/0/differences/0/field", "ringCount"},
          // The values themselves, as the configuration's JSON holds them.
          {"/ports/0/differences/0/expected", 3},
          {"/ports/0/differences/0/found", 7},
          {"/ports/0/differences/1/field", "input[5].message"},
          {"/ports/0/differences/1/expected", Writable().input[5].message},
          {"/ports/0/differences/1/found", "Vlom"}}},
        {"find", {"find", "--json"}, 0,
         {{"/found", "COM1"}, {"/ports/0/outcome", "answered"}, {"/ports/0/firmware", "2.4"}}},
        {"ports", {"ports", "--json"}, 0,
         {{"/ports/0/outcome", "available"}, {"/ports/1/name", "COM2"}, {"/ports/1/outcome", "no-device"},
          {"/ports/1/device", nullptr}}},
        {"version", {"version", "-p", "COM2", "--json"}, 4,
         {{"/ports/0/outcome", "cannot-open"}, {"/error", "COM2: ta številka COM nima naprave"}}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = box.run(c.arguments, {sim.path(), QString()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const Json document = Document(run);
        ExpectCommonFields(document, c.name, c.exitCode);
        for (const auto& [pointer, value] : c.fields)
            EXPECT_EQ(document.value(Json::json_pointer(pointer), Json("missing")), value) << pointer << "\n" << document.dump(2);
    }
}

}  // namespace
}  // namespace kavlo::test

// SPDX-License-Identifier: MIT
// kavlo01-cli on files alone: show, convert, diff, the JSON form and what it refuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <tuple>

#include "config/block_mode.h"
#include "program_version.h"
#include "tests/cli/cli_runner.h"

namespace kavlo::test {
namespace {

using Json = nlohmann::ordered_json;

// Blocks the window saves: the byte values 13, 10, 26 and 0 in the block, the longest
// texts, listen-in off, numbers up to what a byte holds, Windows-1250 letters beyond ASCII.
std::vector<std::pair<const char*, Configuration>> WindowConfigurations() {
    Configuration edges = Writable();
    edges.callMinutes = 13;
    edges.ringCount = 10;
    edges.gsmNumber[2] = "000000000000";
    edges.input[1].message = "1234567890123456789012";
    edges.input[4].message = "Z\xF6ld \x80 \xDF";   // Windows-1250 ö € ß
    edges.pin = "0000";
    Configuration silent = Writable();
    silent.listenIn = false;   // the block keeps 0 for the ring count
    silent.ringCount = 7;
    silent.callMinutes = 26;
    silent.duplicateSystemMessages = false;
    silent.accessCode = "";
    Configuration full = Writable();
    full.ringCount = 255;
    full.callMinutes = 255;
    full.systemMessageTo = {true, true, true, true};
    for (InputSetting& in : full.input) in = {"Sporocilo za vse", {true, true, true, true}, true, true, true};
    return {{"new configuration", NewConfiguration()}, {"writable", Writable()}, {"edge bytes", edges},
            {"listen-in off", silent}, {"everything on", full}};
}

TEST(CliFiles, KavloToJsonToKavloKeepsEveryByte) {
    CliSandbox box;
    for (const auto& [name, configuration] : WindowConfigurations()) {
        SCOPED_TRACE(name);
        const QByteArray kavlo = Bytes(EncodeParameterBlock(configuration, BlockMode::File));
        box.writeFile("in.kavlo", kavlo);
        const CliRun toJson = box.run({"convert", "in.kavlo", "mid.json"});
        ASSERT_EQ(toJson.exitCode, 0) << toJson.err.toStdString();
        const CliRun back = box.run({"convert", "mid.json", "out.kavlo"});
        ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
        EXPECT_EQ(box.readFile("out.kavlo"), kavlo);
        // show --json gives the very same form.
        EXPECT_EQ(box.run({"show", "--json", "in.kavlo"}).out.toUtf8(), box.readFile("mid.json"));
    }
}

TEST(CliFiles, JsonHasTheRecordsNamesInItsOrder) {
    CliSandbox box;
    Configuration c = Writable();
    c.input[4].message = "Z\xF6ld \x80";   // Windows-1250 ö and €
    box.writeFile("in.kavlo", Bytes(EncodeParameterBlock(c, BlockMode::File)));
    const CliRun run = box.run({"show", "--json", "in.kavlo"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const Json json = Json::parse(run.out.toStdString());
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"gsmNumber", "systemMessageTo", "duplicateSystemMessages", "listenIn",
                                              "ringCount", "callMinutes", "pin", "accessCode", "input"}));
    EXPECT_EQ(json["gsmNumber"], Json({"38641123456", "386401234567", "", ""}));
    EXPECT_EQ(json["pin"], "1234");
    EXPECT_EQ(json["ringCount"], 3);
    ASSERT_EQ(json["input"].size(), 8u);
    EXPECT_EQ(json["input"][4]["message"], "Zöld €");
    EXPECT_EQ(json["input"][0]["sendTo"], Json({true, true, false, false}));
    EXPECT_EQ(json["input"][2]["repeatAlert"], true);
    EXPECT_EQ(json["input"][7]["longDelay"], true);
}

struct BadJson {
    const char* name;
    std::function<void(Json&)> spoil;
    const char* message;   // what standard error must say
};

TEST(CliFiles, BadJsonIsRefusedWithItsPathAndNoFileIsWritten) {
    const std::vector<BadJson> cases = {
        {"wrong type", [](Json& j) { j["ringCount"] = "3"; }, "ringCount: pričakovano celo število"},
        {"number for a boolean", [](Json& j) { j["input"][1]["sendTo"][2] = 1; },
         "input[1].sendTo[2]: pričakovana vrednost true ali false"},
        {"message too long", [](Json& j) { j["input"][3]["message"] = "12345678901234567890123"; },
         "input[3].message: daljše od 22 znakov"},
        {"number too long", [](Json& j) { j["gsmNumber"][1] = "3864012345678"; }, "gsmNumber[1]: daljše od 12 znakov"},
        {"letter in the PIN", [](Json& j) { j["pin"] = "12a4"; }, "pin: sme vsebovati le števke"},
        {"beyond a byte", [](Json& j) { j["callMinutes"] = 256; }, "callMinutes: ni število med 0 in 255"},
        {"unknown key", [](Json& j) { j["input"][3]["colour"] = "red"; }, "input[3].colour: neznan ključ"},
        {"unknown top-level key", [](Json& j) { j["comment"] = "x"; }, "comment: neznan ključ"},
        {"missing key", [](Json& j) { j.erase("callMinutes"); }, "callMinutes: manjka"},
        {"three recipients", [](Json& j) { j["systemMessageTo"].erase(3); }, "systemMessageTo: pričakovan seznam"},
        {"not Windows-1250", [](Json& j) { j["input"][0]["message"] = "Łódź 漢"; },
         "input[0].message: znak »漢« (U+6F22) ni v kodni tabeli Windows-1250"},
        // A control character would clear the installer's terminal or go out in an SMS.
        {"escape sequence", [](Json& j) { j["input"][0]["message"] = "\x1b[2J"; },
         "input[0].message: kontrolni znak U+001B ni dovoljen"},
        {"NUL", [](Json& j) { j["input"][7]["message"] = std::string("a\0b", 3); },
         "input[7].message: kontrolni znak U+0000 ni dovoljen"},
        {"DEL", [](Json& j) { j["input"][1]["message"] = "a\x7f"; }, "input[1].message: kontrolni znak U+007F"},
        {"C1 control", [](Json& j) { j["input"][1]["message"] = "a\u0090"; }, "input[1].message: kontrolni znak U+0090"},
        {"line feed in a GSM number", [](Json& j) { j["gsmNumber"][0] = "3864\n1123456"; },
         "gsmNumber[0]: kontrolni znak U+000A"},
        // One byte holds both: the ring count, or 0 for listen-in off.
        {"listen-in on without rings", [](Json& j) { j["listenIn"] = true; j["ringCount"] = 0; },
         "ringCount: pri \"listenIn\": true mora biti vsaj 1 (poslušanje okolice in število zvonenj si delita en bajt"},
        {"listen-in off with rings", [](Json& j) { j["listenIn"] = false; j["ringCount"] = 5; },
         "ringCount: pri \"listenIn\": false mora biti 0 (poslušanje okolice in število zvonenj si delita en bajt"},
    };
    CliSandbox box;
    box.writeFile("good.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    ASSERT_EQ(box.run({"convert", "good.kavlo", "good.json"}).exitCode, 0);
    const Json good = Json::parse(box.readFile("good.json").toStdString());
    for (const BadJson& c : cases) {
        SCOPED_TRACE(c.name);
        Json spoilt = good;
        c.spoil(spoilt);
        box.writeFile("bad.json", QByteArray::fromStdString(spoilt.dump(2)));
        const CliRun run = box.run({"convert", "bad.json", "out.kavlo"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("bad.json: ") + QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_FALSE(box.exists("out.kavlo"));
    }
    // What a JSON value cannot show: a key twice (the parser would keep the last), a raw
    // DEL byte inside a string.
    const std::string text = good.dump(2);
    const std::vector<std::tuple<const char*, std::string, std::string, const char*>> retyped = {
        {"key twice", "\"pin\": \"1234\"", "\"pin\": \"1234\", \"pin\": \"9999\"", "pin: ključ je naveden dvakrat"},
        {"key twice in the third input", "\"repeatAlert\": true", "\"repeatAlert\": true, \"repeatAlert\": false",
         "input[2].repeatAlert: ključ je naveden dvakrat"},
        {"raw DEL", "\"Vlom\"", "\"Vl\x7fom\"", "input[0].message: kontrolni znak U+007F"},
    };
    for (const auto& [name, from, to, message] : retyped) {
        SCOPED_TRACE(name);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(text.find(from, at + 1), std::string::npos);
        box.writeFile("bad.json", QByteArray::fromStdString(std::string(text).replace(at, from.size(), to)));
        const CliRun run = box.run({"convert", "bad.json", "out.kavlo"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("bad.json: ") + QString::fromUtf8(message))) << run.err.toStdString();
        EXPECT_FALSE(box.exists("out.kavlo"));
    }
    // Not JSON at all: where it stops.
    box.writeFile("bad.json", "{\n  \"gsmNumber\": [\"1\",\n");
    const CliRun run = box.run({"convert", "bad.json", "out.kavlo"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("neveljaven JSON (vrstica 3"))) << run.err.toStdString();
    EXPECT_FALSE(box.exists("out.kavlo"));
}

TEST(CliFiles, DiffNamesTheFieldsThatDiffer) {
    CliSandbox box;
    box.writeFile("a.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    ASSERT_EQ(box.run({"convert", "a.kavlo", "same.json"}).exitCode, 0);
    Configuration changed = Writable();
    changed.callMinutes = 6;
    changed.input[2].message = "Pozar";
    box.writeFile("b.kavlo", Bytes(EncodeParameterBlock(changed, BlockMode::File)));

    const CliRun same = box.run({"diff", "a.kavlo", "same.json"});
    EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_EQ(same.out, QString());

    const CliRun different = box.run({"diff", "a.kavlo", "b.kavlo"});
    EXPECT_EQ(different.exitCode, 1) << different.err.toStdString();
    EXPECT_EQ(different.out,
              QStringLiteral("callMinutes (trajanje govorne zveze (v min)): a.kavlo 5, b.kavlo 6\n"
                             "input[2].message (vhod 3, sporočilo): a.kavlo \"Pozar v kotlovnici\", b.kavlo \"Pozar\"\n"));
}

TEST(CliFiles, ShowListsTheFieldsWithTheWindowsLabels) {
    CliSandbox box;
    box.writeFile("a.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    const CliRun run = box.run({"show", "a.kavlo"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* line : {"  GSM številka 2: 386401234567  (dostop do sistemskih funkcij: da)",
                             "  poslušanje okolice: da, število zvonenj za odziv: 3",
                             "  koda PIN: 1234",
                             "  1     Vlom                     x    x    -    -     -                     -                 1s",
                             "  8                              -    -    -    -     -                     -                 10s"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line) + QLatin1Char('\n'))) << line << "\n" << run.out.toStdString();
}

TEST(CliFiles, ControlCharactersFromAFileAreShownEscaped) {
    CliSandbox box;
    Configuration c = Writable();
    c.input[0].message = "\x1b]0;x\x07\x1b[2J";   // retitle and clear the terminal
    c.input[1].message = "a\x90\x7f";              // unassigned in Windows-1250: U+0090, a C1 control
    box.writeFile("odd.kavlo", Bytes(EncodeParameterBlock(c, BlockMode::File)));
    box.writeFile("plain.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    const auto raw = [](const QString& text) {
        for (const QChar ch : text)
            if (ch.category() == QChar::Other_Control && ch != QLatin1Char('\n')) return true;
        return false;
    };
    const std::vector<std::pair<QStringList, const char*>> cases = {
        {{"show", "odd.kavlo"}, "\\x1b]0;x\\x07\\x1b[2J"},
        {{"show", "--json", "odd.kavlo"}, "\"a\\u0090\\u007f\""},
        {{"diff", "plain.kavlo", "odd.kavlo"}, "\"a\\x90\\x7f\""},
    };
    for (const auto& [arguments, shown] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliRun run = box.run(arguments);
        EXPECT_LE(run.exitCode, 1) << run.err.toStdString();
        EXPECT_FALSE(raw(run.out)) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(shown))) << run.out.toStdString();
    }
    // What was escaped for the terminal is kept exactly in the file.
    ASSERT_EQ(box.run({"convert", "odd.kavlo", "odd.json"}).exitCode, 0);
    EXPECT_TRUE(box.readFile("odd.json").contains("\\u001b]0;x\\u0007\\u001b[2J"));
}

struct Refusal {
    QStringList arguments;
    int exitCode;
    const char* says;   // in standard error, or standard output for help and version
};

TEST(CliFiles, UsageAndFileErrorsHaveTheirExitCodes) {
    CliSandbox box;
    const QByteArray good = Bytes(EncodeParameterBlock(Writable(), BlockMode::File));
    box.writeFile("good.kavlo", good);
    box.writeFile("short.kavlo", good.left(100));
    QByteArray damaged = good;
    damaged[255] = static_cast<char>(damaged[255] ^ 1);
    box.writeFile("damaged.kavlo", damaged);
    ASSERT_TRUE(QDir().mkpath(box.path("folder.kavlo")));

    const std::string versionLine = std::string("kavlo01-cli ") + kProgramVersion;
    const std::vector<Refusal> cases = {
        {{}, 2, "kavlo01-cli: "},
        {{"frobnicate"}, 2, "kavlo01-cli: "},
        {{"write", "good.kavlo"}, 2, "--port"},
        {{"show", "good.txt"}, 2, "good.txt: neznana vrsta datoteke"},
        // Each file error says why.
        {{"show", "missing.kavlo"}, 5, "missing.kavlo: Napaka pri branju konfiguracijske datoteke! (datoteka ne obstaja)"},
        {{"show", "folder.kavlo"}, 5, "folder.kavlo: Napaka pri branju konfiguracijske datoteke! (to je mapa)"},
        {{"show", "short.kavlo"}, 2, "short.kavlo: Napaka pri branju konfiguracijske datoteke! (datoteka ima le 100 bajtov)"},
        {{"show", "damaged.kavlo"}, 2, "damaged.kavlo: Napaka v konfiguracijskih parametrih! (kontrolna vsota se ne ujema)"},
        {{"convert", "good.kavlo", "no/such/folder.json"},
         5,
         "no/such/folder.json: Napaka pri pisanju konfiguracijske datoteke! (mapa no/such ne obstaja)"},
        {{"convert", "good.kavlo", "folder.kavlo"}, 5, "folder.kavlo: Napaka pri pisanju konfiguracijske datoteke! (to je mapa)"},
        {{"convert", "good.kavlo", "/dev/full", "--format", "json"},
         5,
         "/dev/full: Napaka pri pisanju konfiguracijske datoteke! (ni navadna datoteka, ki bi jo program lahko "
         "zamenjal; za standardni izhod je ime -)"},
        {{"convert", "good.kavlo", "out.txt"}, 2, "out.txt: neznana vrsta datoteke"},
        {{"version", "-p", "COM5"}, 2, "COM5: neznana vrata"},
        {{"--help"}, 0, "Uporaba"},
        {{"write", "--help"}, 0, "--no-verify"},
        {{"--version"}, 0, versionLine.c_str()},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = box.run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        const QString& where = c.exitCode == 0 ? run.out : run.err;
        EXPECT_TRUE(where.contains(QString::fromUtf8(c.says))) << run.out.toStdString() << run.err.toStdString();
    }
    EXPECT_FALSE(box.exists("out.txt"));
}

}  // namespace
}  // namespace kavlo::test

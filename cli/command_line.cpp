// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "cli/backups.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/json_result.h"
#include "cli/port_report.h"
#include "cli/stop_signals.h"
#include "cli/port_names.h"
#include "cli/usage_errors.h"
#include "os/file_system.h"
#include "os/serial_devices.h"
#include "os/serial_log.h"
#include "program_version.h"

namespace kavlo::cli {
namespace {

// Builds the CLI11 grammar with its help in Slovenian, parses the arguments into local variables,
// sets the console switches and calls the command that was named. CLI11 keeps references to those
// locals, so declaring, parsing and running stay together in one function. Commands that talk to
// ports fill a shared RunReport as they go. A thrown CommandError ends a command early, and what
// the report holds by then still goes into the --json document. Usage errors end the run before
// any command starts.
const char* const kFileHelp = "konfiguracijska datoteka .kavlo ali .json";

// CLI11's own words for its help screens.
void SlovenianHelp(CLI::App& app) {
    // The formatter is shared: commands added later take over the app's, so setting the labels
    // once here covers their help screens too.
    auto formatter = app.get_formatter();
    formatter->label("Usage", "Uporaba");
    formatter->label("OPTIONS", "MOŽNOSTI");
    formatter->label("SUBCOMMAND", "UKAZ");
    formatter->label("SUBCOMMANDS", "UKAZI");
    formatter->label("REQUIRED", "obvezno");
    formatter->label("Positionals", "Argumenti");
    formatter->label("Options", "Možnosti");
    formatter->label("Subcommands", "Ukazi");
    formatter->label("TEXT", "BESEDILO");
    formatter->label("Excludes", "izključuje");
    // CLI11 applies these defaults just to options made afterwards, and a command copies them from
    // its parent when it is added. This call therefore has to come before the options and commands
    // are declared.
    app.option_defaults()->group("Možnosti");
    app.set_help_flag("-h,--help", "izpiše to pomoč");
}

// The commands' own help flags and their group name, which CLI11 sets when it makes them.
void SlovenianHelp(CLI::App* command) {
    command->group("Ukazi");
    // The pointer is null for a command without a help flag.
    if (CLI::Option* help = command->get_help_ptr()) help->group("Možnosti");
}

// The first argument that is not an option: the command the user meant.
std::string FirstWord(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-') return argv[i];
    // Empty when only options were given, as in "kavlo01-cli -q"; the caller uses the word to
    // phrase a usage error.
    return {};
}

// -v: the serial layer's log on standard error, each line under its name.
void ShowSerialLog() {
    // The hook stays set until the process ends, so the lambda captures nothing that could go out
    // of scope.
    SetSerialLogHook([](const std::string& line) { PrintMessage("kavlo.serial: " + line); });
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Konfigurator KAVLO-01 v ukazni vrstici: branje, vpis z varnostno kopijo in preverjanjem, "
                 "več modulov hkrati, primerjava, JSON.",
                 "kavlo01-cli"};
    SlovenianHelp(app);
    app.set_version_flag("--version", std::string("kavlo01-cli ") + kProgramVersion, "izpiše verzijo programa");
    // Exactly one command per run. The chain of "if (*...Command)" tests below relies on it, and
    // so does get_subcommands().front() at the end, which needs a parsed command to exist.
    app.require_subcommand(1);
    app.footer(kExitCodesHelp);
    // -q and -v may also stand after the command.
    app.fallthrough();

    // CLI11 writes into these during app.parse, so they must outlive it. Several commands bind the
    // same variable (`file`, `port`, `force`), which works because one command runs; what was not
    // given keeps the value set here.
    std::string port, file, second, output, backupDir, formatName;
    std::vector<std::string> ports;
    bool json = false, noVerify = false, noBackup = false, force = false, quiet = false, verbose = false;
    bool resultJson = false, dryRun = false, restore = false;

    // Kept in a variable because -v names it in excludes: -q and -v together are a usage error.
    auto* quietFlag = app.add_flag("-q,--quiet", quiet, "brez sprotnega prikaza in obvestil; le rezultati in napake");
    app.add_flag("-v,--verbose", verbose, "izpiše še dnevnik serijske povezave (kavlo.serial) na standardni izhod za napake")
        ->excludes(quietFlag);

    // `into` has to refer to a variable of RunCommandLine, since the option keeps the reference
    // after this helper returns.
    auto portOption = [](CLI::App* command, std::string& into) {
        command->add_option("-p,--port", into, "vrata: " + PortsAccepted())->type_name("VRATA")->required();
    };
    // The empty type name keeps CLI11's "TEXT" from appearing beside the argument in the help.
    auto fileArgument = [](CLI::App* command, const char* name, std::string& into) {
        command->add_option(name, into, kFileHelp)->type_name("")->required();
    };
    // Sets `resultJson`, the report of the run. The --json of "show" is a different switch: it
    // sets `json` and prints the configuration itself.
    auto resultJsonFlag = [&resultJson](CLI::App* command) {
        command->add_flag("--json", resultJson,
                          "izid za skripte: en dokument JSON na standardni izhod (vrstice za ljudi na standardni izhod za napake)");
    };
    auto formatOption = [&formatName](CLI::App* command) {
        command->add_option("--format", formatName, "vrsta datoteke, katere ime je ne pove, in standardnega izhoda (-); standardni vhod pove sam")
            ->type_name("kavlo|json")
            ->check(CLI::Validator(
                [](std::string& value) {
                    // CLI11 takes an empty string as "accepted" and anything else as the error
                    // text. After this check `formatName` is "kavlo", "json" or, when the option
                    // was not given, empty.
                    return value == "kavlo" || value == "json" ? std::string() : std::string("pričakovano kavlo ali json");
                },
                ""));
    };

    auto* portsCommand = app.add_subcommand(
        "ports", "COM1 do COM4: naprava, opis vmesnika in ali se vrata odprejo (če ne, zakaj)");
    bool allPorts = false;
    portsCommand->add_flag("--all", allPorts, SystemPortNaming() == PortNaming::ComNumbers
                                                  ? "nato še vsa vrata COM, ki jih ima sistem"
                                                  : "nato še vse serijske naprave, z imenom v /dev/serial/by-id");
    resultJsonFlag(portsCommand);
    auto* findCommand = app.add_subcommand(
        "find", "poišče KAVLO-01 na COM1 do COM4 kot okno; izpiše vrata, napravo in verzijo");
    resultJsonFlag(findCommand);
    auto* versionCommand = app.add_subcommand("version", "izpiše verzijo programske opreme KAVLO-01");
    portOption(versionCommand, port);
    resultJsonFlag(versionCommand);
    auto* readCommand = app.add_subcommand(
        "read", "prebere konfiguracijo iz KAVLO-01 v datoteko ali kot JSON na standardni izhod");
    portOption(readCommand, port);
    // Not required: ReadCommand takes an empty path as "-", standard output.
    readCommand->add_option("-o,--output", output, "datoteka .kavlo ali .json (po končnici) ali - za standardni izhod")
        ->type_name("DATOTEKA");
    readCommand->add_flag("--force", force, "zamenja datoteko, ki že obstaja");
    formatOption(readCommand);
    auto* writeCommand = app.add_subcommand(
        "write", "vpiše konfiguracijo v enega ali več modulov hkrati, z varnostno kopijo in preverjanjem");
    fileArgument(writeCommand, "DATOTEKA", file);
    // Not made with portOption, because it collects a list: "-p COM1 -p COM2" gives two entries in
    // `ports`. Being required, it leaves at least one.
    writeCommand->add_option("-p,--port", ports, "vrata: " + PortsAccepted() + "; lahko večkrat")
        ->type_name("VRATA")
        ->required();
    writeCommand->add_flag("--no-verify", noVerify, "vpisanih parametrov ne prebere nazaj");
    writeCommand->add_flag("--no-backup", noBackup, "trenutnih parametrov modula ne shrani prej");
    // The same variable as --force of "read", with another meaning: there it lets a file be
    // replaced, here it lets values outside the window's ranges through.
    writeCommand->add_flag("--force", force, "vpiše tudi število zvonenj ali trajanje zveze, ki ju okno ne ponuja");
    writeCommand->add_flag("--restore", restore,
                           "vpiše datoteko bajt za bajtom, brez preverjanj okna (varnostno kopijo nazaj)");
    // `backupDir` stays empty when the option is missing; the default is filled in just before
    // WriteCommand is called.
    writeCommand->add_option("--backup-dir", backupDir, "mapa varnostnih kopij (privzeto " +
                                                            DefaultBackupDir() + ")")
        ->type_name("MAPA");
    writeCommand->add_flag("--dry-run", dryRun,
                           "prebere module in izpiše, kaj bi se spremenilo; ne pošlje ničesar in ne naredi varnostne kopije");
    resultJsonFlag(writeCommand);
    formatOption(writeCommand);
    auto* verifyCommand = app.add_subcommand(
        "verify", "ali ima KAVLO-01 natanko konfiguracijo iz datoteke; izpiše polja, ki se razlikujejo");
    fileArgument(verifyCommand, "DATOTEKA", file);
    portOption(verifyCommand, port);
    resultJsonFlag(verifyCommand);
    formatOption(verifyCommand);
    auto* diffCommand = app.add_subcommand("diff", "primerja dve datoteki polje za poljem");
    fileArgument(diffCommand, "PRVA", file);
    fileArgument(diffCommand, "DRUGA", second);
    formatOption(diffCommand);
    auto* showCommand = app.add_subcommand("show", "izpiše konfiguracijo iz datoteke");
    fileArgument(showCommand, "DATOTEKA", file);
    showCommand->add_flag("--json", json, "kot JSON");
    formatOption(showCommand);
    auto* convertCommand = app.add_subcommand("convert", "pretvori .kavlo v .json ali obratno (po končnicah)");
    fileArgument(convertCommand, "VHOD", file);
    fileArgument(convertCommand, "IZHOD", second);
    formatOption(convertCommand);
    auto* resetCommand = app.add_subcommand("reset", "resetira KAVLO-01");
    portOption(resetCommand, port);

    // Has to follow the last add_subcommand. With an empty filter get_subcommands returns the
    // declared commands; without an argument, as at the end of this function, it returns those
    // found on the command line.
    for (CLI::App* command : app.get_subcommands({})) SlovenianHelp(command);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as exceptions with code 0; app.exit prints the text
        // and returns that 0.
        if (e.get_exit_code() == 0) return app.exit(e);   // --help, --version
        PrintMessage("kavlo01-cli: " + UsageErrorText(e, FirstWord(argc, argv)) +
                     "\nZa pomoč: kavlo01-cli --help ali kavlo01-cli UKAZ --help");
        // The switches below are not set yet, so a usage error gives a message and this code but
        // no JSON document, even with --json.
        return static_cast<int>(Exit::BadInput);
    }
    // The console switches come before the first command output. With --json the lines for people
    // move to standard error, which leaves standard output to the one document.
    SetQuiet(quiet);
    SetResultsToStandardError(resultJson);
    if (verbose) ShowSerialLog();
    // Just the commands that talk to a port; "diff", "show" and "convert" work on files and get no
    // warning about ports.
    for (const CLI::App* command : {portsCommand, findCommand, versionCommand, readCommand, writeCommand,
                                    verifyCommand, resetCommand})
        if (*command) WarnAboutExtraComPorts();
    // Without --format the optional stays empty, and the kind has to come from the file itself.
    // The validator let through two words, so what is not "kavlo" is "json".
    std::optional<FileKind> format;
    if (!formatName.empty()) format = formatName == "kavlo" ? FileKind::Kavlo : FileKind::Json;

    RunReport report;
    std::optional<std::string> error;   // the message that ended the command early
    Exit exit = Exit::Done;
    try {
        if (*portsCommand) exit = PortsCommand(allPorts, report);
        if (*findCommand) exit = FindCommand(report);
        if (*versionCommand) exit = VersionCommand(port, report);
        if (*readCommand) exit = ReadCommand(port, PathFromText(output), format, force);
        if (*writeCommand) {
            const auto backups = PathFromText(backupDir.empty() ? DefaultBackupDir() : backupDir);
            // Filled by position, so the order must match the members of WriteOptions: verify,
            // backup, backupDir, force, dryRun, restore. Five of them are bool, and the compiler
            // would not notice two being swapped. The first two are the negated --no-... switches.
            const WriteOptions options{!noVerify, !noBackup, backups, force, dryRun, restore};
            exit = WriteCommand(PathFromText(file), ports, options, format, report);
        }
        if (*verifyCommand) exit = VerifyCommand(PathFromText(file), port, format, report);
        if (*diffCommand) exit = DiffCommand(PathFromText(file), PathFromText(second), format);
        if (*showCommand) exit = ShowCommand(PathFromText(file), json, format);
        if (*convertCommand) exit = ConvertCommand(PathFromText(file), PathFromText(second), format);
        if (*resetCommand) exit = ResetCommand(port);
    } catch (const CommandError& e) {
        // The message is told at once and also kept in `error` for the document; ports already in
        // `report` stay there.
        PrintMessage(e.message());
        exit = e.code();
        error = e.message();
    }
    // Comes before the document is built, so that the document carries the adjusted code.
    exit = AsEnded(exit);
    if (resultJson) PrintBytes(stdout, ResultDocument(app.get_subcommands().front()->get_name(), exit, report, error));
    // Standard output is checked last, after the document has gone out too, so that a failed write
    // of the document also counts. The process can then end with a worse code than the document
    // names.
    return static_cast<int>(StandardOutputWritten() ? exit : Worst(exit, Exit::FileError));
}

}  // namespace kavlo::cli

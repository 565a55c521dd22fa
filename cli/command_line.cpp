// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/backups.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "program_version.h"

namespace kavlo::cli {
namespace {

const char* const kPortHelp = "vrata: COM1 do COM4 (tudi po KAVLO01_PORTS) ali pot do naprave, npr. /dev/ttyUSB0";
const char* const kFileHelp = "konfiguracijska datoteka .kavlo ali .json";

QString Q(const std::string& text) { return QString::fromLocal8Bit(text); }

// CLI11's own words for its help screens.
void SlovenianHelp(CLI::App& app) {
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
    app.option_defaults()->group("Možnosti");
    app.set_help_flag("-h,--help", "izpiše to pomoč");
}

// The commands' own help flags and their group name, which CLI11 sets when it makes them.
void SlovenianHelp(CLI::App* command) {
    command->group("Ukazi");
    if (CLI::Option* help = command->get_help_ptr()) help->group("Možnosti");
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Konfigurator KAVLO-01 v ukazni vrstici: branje, vpis s varnostno kopijo in preverjanjem, "
                 "več modulov hkrati, primerjava, JSON.",
                 "kavlo01-cli"};
    SlovenianHelp(app);
    app.set_version_flag("--version", std::string("kavlo01-cli ") + kProgramVersion, "izpiše verzijo programa");
    app.require_subcommand(1);

    std::string port, file, second, output, backupDir;
    std::vector<std::string> ports;
    bool json = false, noVerify = false, noBackup = false, force = false;

    auto* portsCommand = app.add_subcommand(
        "ports", "COM1 do COM4: naprava, opis vmesnika in ali se vrata odprejo (če ne, zakaj)");
    auto* findCommand = app.add_subcommand(
        "find", "poišče KAVLO-01 na COM1 do COM4 kot okno; izpiše vrata, napravo in verzijo");
    auto* versionCommand = app.add_subcommand("version", "izpiše verzijo programske opreme KAVLO-01");
    versionCommand->add_option("-p,--port", port, kPortHelp)->required();
    auto* readCommand = app.add_subcommand(
        "read", "prebere konfiguracijo iz KAVLO-01 v datoteko ali kot JSON na standardni izhod");
    readCommand->add_option("-p,--port", port, kPortHelp)->required();
    readCommand->add_option("-o,--output", output, "datoteka .kavlo ali .json (po končnici)");
    auto* writeCommand = app.add_subcommand(
        "write", "vpiše konfiguracijo v enega ali več modulov hkrati, z varnostno kopijo in preverjanjem");
    writeCommand->add_option("FILE", file, kFileHelp)->required();
    writeCommand->add_option("-p,--port", ports, std::string(kPortHelp) + "; lahko večkrat")->required();
    writeCommand->add_flag("--no-verify", noVerify, "vpisanih parametrov ne prebere nazaj");
    writeCommand->add_flag("--no-backup", noBackup, "trenutnih parametrov modula ne shrani prej");
    writeCommand->add_flag("--force", force, "vpiše tudi število zvonenj ali trajanje zveze, ki ju okno ne ponuja");
    writeCommand->add_option("--backup-dir", backupDir, "mapa varnostnih kopij (privzeto " +
                                                            DefaultBackupDir().toStdString() + ")");
    auto* verifyCommand = app.add_subcommand(
        "verify", "ali ima KAVLO-01 natanko konfiguracijo iz datoteke; izpiše polja, ki se razlikujejo");
    verifyCommand->add_option("FILE", file, kFileHelp)->required();
    verifyCommand->add_option("-p,--port", port, kPortHelp)->required();
    auto* diffCommand = app.add_subcommand("diff", "primerja dve datoteki polje za poljem");
    diffCommand->add_option("A", file, kFileHelp)->required();
    diffCommand->add_option("B", second, kFileHelp)->required();
    auto* showCommand = app.add_subcommand("show", "izpiše konfiguracijo iz datoteke");
    showCommand->add_option("FILE", file, kFileHelp)->required();
    showCommand->add_flag("--json", json, "kot JSON");
    auto* convertCommand = app.add_subcommand("convert", "pretvori .kavlo v .json ali obratno (po končnicah)");
    convertCommand->add_option("IN", file, kFileHelp)->required();
    convertCommand->add_option("OUT", second, kFileHelp)->required();
    auto* resetCommand = app.add_subcommand("reset", "resetira KAVLO-01");
    resetCommand->add_option("-p,--port", port, kPortHelp)->required();

    for (CLI::App* command : app.get_subcommands({})) SlovenianHelp(command);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);   // --help, --version
        PrintMessage(QStringLiteral("kavlo01-cli: ") + Q(e.what()) +
                     QStringLiteral("\nZa pomoč: kavlo01-cli --help ali kavlo01-cli UKAZ --help"));
        return static_cast<int>(Exit::BadInput);
    }

    try {
        Exit exit = Exit::Done;
        if (*portsCommand) exit = PortsCommand();
        if (*findCommand) exit = FindCommand();
        if (*versionCommand) exit = VersionCommand(Q(port));
        if (*readCommand) exit = ReadCommand(Q(port), Q(output));
        if (*writeCommand) {
            QStringList portList;
            for (const auto& p : ports) portList << Q(p);
            const WriteOptions options{!noVerify, !noBackup, backupDir.empty() ? DefaultBackupDir() : Q(backupDir), force};
            exit = WriteCommand(Q(file), portList, options);
        }
        if (*verifyCommand) exit = VerifyCommand(Q(file), Q(port));
        if (*diffCommand) exit = DiffCommand(Q(file), Q(second));
        if (*showCommand) exit = ShowCommand(Q(file), json);
        if (*convertCommand) exit = ConvertCommand(Q(file), Q(second));
        if (*resetCommand) exit = ResetCommand(Q(port));
        return static_cast<int>(StandardOutputWritten() ? exit : Worst(exit, Exit::FileError));
    } catch (const CommandError& e) {
        PrintMessage(e.message());
        return static_cast<int>(StandardOutputWritten() ? e.code() : Worst(e.code(), Exit::FileError));
    }
}

}  // namespace kavlo::cli

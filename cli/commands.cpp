// SPDX-License-Identifier: MIT
#include "cli/commands.h"

#include <set>

#include "app/cp1250_text.h"
#include "app/firmware_version.h"
#include "app/message_text.h"
#include "app/module_texts.h"
#include "cli/config_files.h"
#include "cli/config_json.h"
#include "cli/console.h"
#include "cli/fields.h"
#include "cli/module_port.h"
#include "cli/open_failure_text.h"
#include "cli/port_listing.h"
#include "cli/terminal_progress.h"
#include "config/entry_filters.h"
#include "config/recipients.h"
#include "serial/com_port_map.h"
#include "serial/module_protocol.h"
#include "serial/module_search.h"
#include "serial/termios_port.h"

namespace kavlo::cli {
namespace {

QString Shown(const QString& windowText) { return MessageDisplayText(windowText).trimmed(); }

// For the commands that talk to one module and show no progress.
class SilentDisplay : public LinkDisplay {
public:
    void setStatusText(const QString&) override {}
    void setProgress(int) override {}
};

// The module on `port`, checked to open.
struct OneModule {
    explicit OneModule(const QString& port) : module(ParsePortName(port), display) { module.RequireOpenable(); }
    SilentDisplay display;
    ModulePort module;
};

QString Text(const QByteArray& cp1250) { return FromCp1250(cp1250.toStdString()); }

// What the window's write checks before it sends anything, in its words.
void CheckBeforeWrite(const ParameterBlock& block, const QString& file) {
    const Configuration c = DecodeParameterBlock(block, BlockMode::Device).configuration;
    QString failure;
    if (!IsGsmNumberEntered(c.gsmNumber[0]))
        failure = kWrongGsmNumber;
    else if (!HasFourCharacters(CodeWithoutPads(c.pin)))
        failure = kWrongPin;
    else if (!HasFourCharacters(CodeWithoutPads(c.accessCode)))
        failure = kWrongAccessCode;
    if (!failure.isEmpty()) throw CommandError(Exit::BadInput, file + QStringLiteral(": ") + MessageDisplayText(failure));
}

void PrintDifferences(const std::vector<Difference>& differences, const QString& first, const QString& second) {
    for (const Difference& d : differences)
        PrintResult(d.what + QStringLiteral(": ") + first + QLatin1Char(' ') + d.first + QStringLiteral(", ") + second +
                    QLatin1Char(' ') + d.second);
}

}  // namespace

Exit PortsCommand() {
    for (int n = 1; n <= kComPortCount; ++n) {
        const std::string device = ComPortDevice(n);
        if (device.empty()) {
            PrintResult(QStringLiteral("COM%1: ni naprave").arg(n));
            continue;
        }
        const bool opens = TermiosPort::Open(device, LineSettings{}) != nullptr;
        PrintResult(QStringLiteral("COM%1 %2 (%3): %4")
                        .arg(n)
                        .arg(QString::fromLocal8Bit(device), DescribeAdapter(device),
                             opens ? QStringLiteral("na voljo")
                                   : QStringLiteral("ni mogoče odpreti: ") + PortOpenFailureReason(device)));
    }
    return Exit::Done;
}

Exit FindCommand() {
    TQCCom32 com;
    ApplyLinkSettings(com);
    const std::int32_t found = ScanForModule(com, 1, kComPortCount);
    if (found == -1) {
        // A port that exists but does not open may be the one with the module.
        Exit outcome = Exit::NoAnswer;
        for (int n = 1; n <= kComPortCount; ++n) {
            const std::string device = ComPortDevice(n);
            if (device.empty() || TermiosPort::Open(device, LineSettings{})) continue;
            PrintMessage(QStringLiteral("COM%1 (%2): vrat ni mogoče odpreti: ")
                             .arg(n)
                             .arg(QString::fromLocal8Bit(device)) +
                         PortOpenFailureReason(device));
            outcome = Exit::CannotOpen;
        }
        PrintMessage(kNotConnectedText);
        return outcome;
    }
    const PortName name{QStringLiteral("COM%1").arg(found), ComPortDevice(found)};
    SilentDisplay display;
    ModulePort module(name, display);
    const QByteArray reply = module.SendTwice(kVersionQuery);
    QString line = name.given + QLatin1Char(' ') + QString::fromLocal8Bit(name.device);
    if (IsFirmwareReply(reply))
        line += QLatin1Char(' ') + Text(FirmwareVersionText(reply));
    else
        PrintMessage(name.Shown() + QStringLiteral(": KAVLO-01 ni povedal verzije programske opreme"));
    PrintResult(line);
    return Exit::Done;
}

Exit VersionCommand(const QString& port) {
    OneModule one(port);
    const QByteArray reply = one.module.SendTwice(kVersionQuery);
    if (!IsFirmwareReply(reply))
        throw CommandError(Exit::NoAnswer, one.module.name().Shown() + QStringLiteral(": ") + kNotConnectedText +
                                               (reply.isEmpty() ? QStringLiteral(" (ni odgovora na VER?)")
                                                                : QStringLiteral(" (odgovor na VER? brez verzije)")));
    PrintResult(Text(FirmwareVersionText(reply)));
    return Exit::Done;
}

Exit ReadCommand(const QString& port, const QString& outputFile) {
    // A wrong name is found before the module is asked.
    if (!outputFile.isEmpty()) RequireFileKind(outputFile);
    OneModule one(port);
    const ParameterBlock block = one.module.ReadBlock();
    try {
        CheckBlock(block, one.module.name().Shown());
    } catch (const CommandError& e) {
        throw CommandError(Exit::NoAnswer, e.message());
    }
    if (outputFile.isEmpty())
        PrintRaw(stdout, QString::fromStdString(
                             ConfigurationToJson(DecodeParameterBlock(block, BlockMode::Device).configuration)));
    else
        SaveConfigurationFile(outputFile, block);
    return Exit::Done;
}

Exit WriteCommand(const QString& file, const QStringList& ports, const WriteOptions& options) {
    const ParameterBlock block = WithoutUnavailableRecipients(LoadConfigurationFile(file), BlockMode::Device);
    CheckBeforeWrite(block, file);
    std::vector<PortName> names;
    std::set<std::string> devices;
    QStringList shown;
    for (const QString& port : ports) {
        names.push_back(ParsePortName(port));
        const std::string& device = names.back().device;
        if (!device.empty() && !devices.insert(device).second)
            throw CommandError(Exit::BadInput, names.back().Shown() + QStringLiteral(": vrata so navedena dvakrat"));
        shown << names.back().Shown();
    }
    ProgressBoard board(shown, IsTerminal(stdout));
    return WriteToPorts(block, names, options, board);
}

Exit VerifyCommand(const QString& file, const QString& port) {
    const ParameterBlock expected = WithoutUnavailableRecipients(LoadConfigurationFile(file), BlockMode::Device);
    OneModule one(port);
    const auto differences = CompareBlocks(expected, one.module.ReadBlock());
    PrintDifferences(differences, QStringLiteral("datoteka"), QStringLiteral("KAVLO-01"));
    return differences.empty() ? Exit::Done : Exit::Different;
}

Exit DiffCommand(const QString& first, const QString& second) {
    const auto differences = CompareBlocks(LoadConfigurationFile(first), LoadConfigurationFile(second));
    PrintDifferences(differences, first, second);
    return differences.empty() ? Exit::Done : Exit::Different;
}

Exit ShowCommand(const QString& file, bool json) {
    const Configuration c = DecodeParameterBlock(LoadConfigurationFile(file), BlockMode::Device).configuration;
    PrintRaw(stdout, json ? QString::fromStdString(ConfigurationToJson(c)) : Listing(c));
    return Exit::Done;
}

Exit ConvertCommand(const QString& input, const QString& output) {
    RequireFileKind(output);
    SaveConfigurationFile(output, LoadConfigurationFile(input));
    return Exit::Done;
}

Exit ResetCommand(const QString& port) {
    OneModule one(port);
    const QByteArray reply = one.module.SendTwice(kResetCommand);
    if (!reply.contains(kPresenceText))
        throw CommandError(Exit::NoAnswer, one.module.name().Shown() + QStringLiteral(": ") + kNotConnectedText +
                                               QStringLiteral(" (ni odgovora na RESET)"));
    PrintResult(Shown(kResetDone));
    return Exit::Done;
}

}  // namespace kavlo::cli

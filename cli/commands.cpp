// SPDX-License-Identifier: MIT
#include "cli/commands.h"

#include <QFileInfo>

#include <map>

#include "app/message_text.h"
#include "app/module_texts.h"
#include "cli/config_files.h"
#include "cli/config_json.h"
#include "cli/console.h"
#include "cli/fields.h"
#include "cli/module_port.h"
#include "cli/port_listing.h"
#include "cli/printable_text.h"
#include "cli/terminal_progress.h"
#include "cli/window_ranges.h"
#include "config/entry_filters.h"
#include "config/recipients.h"
#include "os/com_port_map.h"
#include "os/serial_port.h"
#include "serial/module_protocol.h"
#include "serial/module_search.h"
#include "serial/open_failure.h"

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
    explicit OneModule(const QString& port) : module(ParsePortName(port), display) { module.Open(); }
    SilentDisplay display;
    ModulePort module;
};

QString Text(const QByteArray& cp1250) { return PrintableCp1250(cp1250.toStdString()); }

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

QString Availability(const std::string& device) {
    OpenFailure failure;
    return OpenSerialPort(device, LineSettings{}, &failure) != nullptr
               ? QStringLiteral("na voljo")
               : QStringLiteral("ni mogoče odpreti: ") + DescribeOpenFailure(failure);
}

}  // namespace

Exit PortsCommand(bool all) {
    for (int n = 1; n <= kComPortCount; ++n) {
        const std::string device = ComPortDevice(n);
        if (device.empty()) {
            PrintResult(QStringLiteral("COM%1: ni naprave").arg(n));
            continue;
        }
        PrintResult(QStringLiteral("COM%1 %2 (%3): %4")
                        .arg(n)
                        .arg(QString::fromLocal8Bit(device), DescribeAdapter(device), Availability(device)));
    }
    if (!all) return Exit::Done;
    for (const std::string& device : SerialDevices()) {
        const QString byId = ByIdName(device);
        PrintResult(QString::fromLocal8Bit(device) + QStringLiteral(" (") + DescribeAdapter(device) +
                    (byId.isEmpty() ? QString() : QStringLiteral(", /dev/serial/by-id/") + byId) +
                    QStringLiteral("): ") + Availability(device));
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
            OpenFailure failure;
            if (device.empty() || OpenSerialPort(device, LineSettings{}, &failure)) continue;
            PrintMessage(QStringLiteral("COM%1 (%2): vrat ni mogoče odpreti: ")
                             .arg(n)
                             .arg(QString::fromLocal8Bit(device)) +
                         DescribeOpenFailure(failure));
            outcome = Exit::CannotOpen;
        }
        PrintMessage(kNotConnectedText);
        return outcome;
    }
    const PortName name{QStringLiteral("COM%1").arg(found), ComPortDevice(found)};
    SilentDisplay display;
    ModulePort module(name, display);
    module.Open();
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

Exit ReadCommand(const QString& port, const QString& outputFile, std::optional<FileKind> format, bool replace) {
    const QString target = outputFile.isEmpty() ? QStringLiteral("-") : outputFile;
    // A wrong name or a file in the way is found before the module is asked.
    RequireFileKind(target, format);
    if (!replace && !IsStandardStream(target) && (QFileInfo(target).exists() || QFileInfo(target).isSymLink()))
        throw CommandError(Exit::FileError, target + QStringLiteral(": datoteka že obstaja (zamenja jo --force)"));
    OneModule one(port);
    const ParameterBlock block = one.module.ReadBlock();
    try {
        CheckBlock(block, one.module.name().Shown());
    } catch (const CommandError& e) {
        throw CommandError(Exit::NoAnswer, e.message());
    }
    SaveConfigurationFile(target, block, format);
    return Exit::Done;
}

Exit WriteCommand(const QString& file, const QStringList& ports, const WriteOptions& options,
                  std::optional<FileKind> format) {
    const ParameterBlock block = WithoutUnavailableRecipients(LoadConfigurationFile(file, format), BlockMode::Device);
    CheckBeforeWrite(block, file);
    CheckWindowRanges(DecodeParameterBlock(block, BlockMode::Device).configuration, file, options.force);
    std::vector<PortName> names;
    std::map<std::string, QString> devices;   // by identity: one device under two names is one
    QStringList shown;
    for (const QString& port : ports) {
        names.push_back(ParsePortName(port));
        const std::string& device = names.back().device;
        if (!device.empty()) {
            const auto [first, added] = devices.emplace(DeviceIdentity(device), names.back().Shown());
            if (!added)
                throw CommandError(Exit::BadInput, names.back().Shown() + QStringLiteral(": ista naprava kot ") +
                                                       first->second + QStringLiteral("; vrata so navedena dvakrat"));
        }
        shown << names.back().Shown();
    }
    ProgressBoard board(shown, IsTerminal(stdout) && !IsQuiet());
    return WriteToPorts(block, names, options, board);
}

Exit VerifyCommand(const QString& file, const QString& port, std::optional<FileKind> format) {
    const ParameterBlock expected = WithoutUnavailableRecipients(LoadConfigurationFile(file, format), BlockMode::Device);
    OneModule one(port);
    const auto differences = CompareBlocks(expected, one.module.ReadBlock());
    PrintDifferences(differences, QStringLiteral("datoteka"), QStringLiteral("KAVLO-01"));
    return differences.empty() ? Exit::Done : Exit::Different;
}

Exit DiffCommand(const QString& first, const QString& second, std::optional<FileKind> format) {
    const auto differences = CompareBlocks(LoadConfigurationFile(first, format), LoadConfigurationFile(second, format));
    PrintDifferences(differences, first, second);
    return differences.empty() ? Exit::Done : Exit::Different;
}

Exit ShowCommand(const QString& file, bool json, std::optional<FileKind> format) {
    const Configuration c = DecodeParameterBlock(LoadConfigurationFile(file, format), BlockMode::Device).configuration;
    PrintRaw(stdout, json ? QString::fromStdString(ConfigurationToJson(c)) : Listing(c));
    return Exit::Done;
}

Exit ConvertCommand(const QString& input, const QString& output, std::optional<FileKind> format) {
    RequireFileKind(output, format);
    SaveConfigurationFile(output, LoadConfigurationFile(input, format), format);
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

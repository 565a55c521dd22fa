// SPDX-License-Identifier: MIT
#include "cli/commands.h"

#include <filesystem>
#include <map>

#include "app/message_text.h"
#include "app/module_texts.h"
#include "app/write_refusal_text.h"
#include "cli/config_files.h"
#include "cli/config_json.h"
#include "cli/console.h"
#include "cli/difference_lines.h"
#include "cli/fields.h"
#include "cli/module_port.h"
#include "cli/port_listing.h"
#include "cli/printable_text.h"
#include "cli/terminal_progress.h"
#include "cli/window_ranges.h"
#include "cli/write_outcome.h"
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
    explicit OneModule(const PortName& port) : module(port, display) { module.Open(); }
    SilentDisplay display;
    ModulePort module;
};

QString Text(const QByteArray& cp1250) { return PrintableCp1250(cp1250.toStdString()); }

// How a command on one port ended that failed with `code`.
Outcome FailureOutcome(Exit code) {
    if (code == Exit::CannotOpen) return Outcome::CannotOpen;
    if (IsSignalExit(code)) return Outcome::Interrupted;
    return Outcome::NoAnswer;
}

// Runs `steps` on the module on `port` and reports the port: as `steps` filled it in, or
// by the failure that ended it.
template <typename Steps>
Exit OnOnePort(const QString& port, RunReport& report, Steps steps) {
    PortReport entry{ParsePortName(port)};
    try {
        OneModule one(entry.name);
        const Exit exit = steps(one.module, entry);
        report.ports.push_back(entry);
        return exit;
    } catch (const CommandError& e) {
        entry.outcome = FailureOutcome(e.code());
        entry.message = WithoutPortName(e.message(), entry.name).toStdString();
        report.ports.push_back(entry);
        throw;
    }
}

QString FirmwareText(const QByteArray& reply) { return Text(FirmwareVersionText(reply)); }

// What the window's write checks before it sends anything, in its words.
void CheckBeforeWrite(const ParameterBlock& block, const QString& shownFile) {
    const WriteRefusal refusal = RefusalBeforeWrite(DecodeParameterBlock(block, BlockMode::Device).configuration);
    if (refusal != WriteRefusal::None)
        throw CommandError(Exit::BadInput, shownFile + QStringLiteral(": ") + MessageDisplayText(WriteRefusalText(refusal)));
}

void PrintDifferences(const std::vector<Difference>& differences, const QString& first, const QString& second) {
    for (const Difference& d : differences) PrintResult(DifferenceLine(d, first, second));
}

// Whether `device` opens, for "ports": the port's entry with its outcome and words.
PortReport Availability(const PortName& name) {
    PortReport entry{name};
    OpenFailure failure;
    const bool opens = OpenSerialPort(name.device, LineSettings{}, &failure) != nullptr;
    entry.outcome = opens ? Outcome::Available : Outcome::CannotOpen;
    entry.message = (opens ? QStringLiteral("na voljo") : QStringLiteral("ni mogoče odpreti: ") + DescribeOpenFailure(failure))
                        .toStdString();
    return entry;
}

}  // namespace

Exit PortsCommand(bool all, RunReport& report) {
    for (int n = 1; n <= kComPortCount; ++n) {
        const PortName name{QStringLiteral("COM%1").arg(n), ComPortDevice(n)};
        if (name.device.empty()) {
            report.ports.emplace_back(name, Outcome::NoDevice, "ni naprave");
            PrintResult(name.given + QStringLiteral(": ni naprave"));
            continue;
        }
        report.ports.push_back(Availability(name));
        PrintResult(name.given + QLatin1Char(' ') + QString::fromLocal8Bit(name.device) + QStringLiteral(" (") +
                    DescribeAdapter(name.device) + QStringLiteral("): ") + QString::fromStdString(report.ports.back().message));
    }
    if (!all) return Exit::Done;
    for (const std::string& device : SerialDevices()) {
        const QString byId = ByIdName(device);
        report.ports.push_back(Availability({QString::fromLocal8Bit(device), device}));
        PrintResult(QString::fromLocal8Bit(device) + QStringLiteral(" (") + DescribeAdapter(device) +
                    (byId.isEmpty() ? QString() : QStringLiteral(", /dev/serial/by-id/") + byId) +
                    QStringLiteral("): ") + QString::fromStdString(report.ports.back().message));
    }
    return Exit::Done;
}

Exit FindCommand(RunReport& report) {
    report.searched = true;
    TQCCom32 com;
    ApplyLinkSettings(com);
    const std::int32_t found = ScanForModule(com, 1, kComPortCount);
    if (found == -1) {
        // A port that exists but does not open may be the one with the module.
        Exit outcome = Exit::NoAnswer;
        for (int n = 1; n <= kComPortCount; ++n) {
            const PortName name{QStringLiteral("COM%1").arg(n), ComPortDevice(n)};
            if (name.device.empty()) continue;
            OpenFailure failure;
            if (OpenSerialPort(name.device, LineSettings{}, &failure)) {
                report.ports.emplace_back(name, Outcome::NoAnswer, kNotConnectedText.toStdString());
                continue;
            }
            const QString reason = QStringLiteral("vrat ni mogoče odpreti: ") + DescribeOpenFailure(failure);
            report.ports.emplace_back(name, Outcome::CannotOpen, reason.toStdString());
            PrintMessage(name.given + QStringLiteral(" (") + QString::fromLocal8Bit(name.device) + QStringLiteral("): ") + reason);
            outcome = Exit::CannotOpen;
        }
        PrintMessage(kNotConnectedText);
        return outcome;
    }
    const PortName name{QStringLiteral("COM%1").arg(found), ComPortDevice(found)};
    report.found = name.given.toStdString();
    PortReport entry{name, Outcome::Answered};
    SilentDisplay display;
    ModulePort module(name, display);
    module.Open();
    const QByteArray reply = module.SendTwice(kVersionQuery);
    QString line = name.given + QLatin1Char(' ') + QString::fromLocal8Bit(name.device);
    if (IsFirmwareReply(reply)) {
        entry.firmware = FirmwareText(reply).toStdString();
        line += QLatin1Char(' ') + FirmwareText(reply);
        entry.message = line.toStdString();
    } else {
        const QString missing = QStringLiteral("KAVLO-01 ni povedal verzije programske opreme");
        entry.message = missing.toStdString();
        PrintMessage(name.Shown() + QStringLiteral(": ") + missing);
    }
    report.ports.push_back(entry);
    PrintResult(line);
    return Exit::Done;
}

Exit VersionCommand(const QString& port, RunReport& report) {
    return OnOnePort(port, report, [](ModulePort& module, PortReport& entry) {
        const QByteArray reply = module.SendTwice(kVersionQuery);
        if (!IsFirmwareReply(reply))
            throw CommandError(Exit::NoAnswer, module.name().Shown() + QStringLiteral(": ") + kNotConnectedText +
                                                   (reply.isEmpty() ? QStringLiteral(" (ni odgovora na VER?)")
                                                                    : QStringLiteral(" (odgovor na VER? brez verzije)")));
        entry.outcome = Outcome::Answered;
        entry.firmware = FirmwareText(reply).toStdString();
        entry.message = *entry.firmware;
        PrintResult(FirmwareText(reply));
        return Exit::Done;
    });
}

Exit ReadCommand(const QString& port, const std::string& outputFile, std::optional<FileKind> format, bool replace) {
    const std::string target = outputFile.empty() ? "-" : outputFile;
    // A wrong name or a file in the way is found before the module is asked.
    RequireFileKind(target, format);
    std::error_code error;
    if (!replace && !IsStandardStream(target) &&
        std::filesystem::symlink_status(target, error).type() != std::filesystem::file_type::not_found)
        throw CommandError(Exit::FileError,
                           PrintableFileName(target) + QStringLiteral(": datoteka že obstaja (zamenja jo --force)"));
    OneModule one(ParsePortName(port));
    const ParameterBlock block = one.module.ReadBlock();
    try {
        CheckBlock(block, one.module.name().Shown());
    } catch (const CommandError& e) {
        throw CommandError(Exit::NoAnswer, e.message());
    }
    SaveConfigurationFile(target, block, format);
    return Exit::Done;
}

Exit WriteCommand(const std::string& file, const QStringList& ports, const WriteOptions& options,
                  std::optional<FileKind> format, RunReport& report) {
    report.dryRun = options.dryRun;
    const ParameterBlock block = WithoutUnavailableRecipients(LoadConfigurationFile(file, format), BlockMode::Device);
    CheckBeforeWrite(block, PrintableFileName(file));
    CheckWindowRanges(DecodeParameterBlock(block, BlockMode::Device).configuration, PrintableFileName(file),
                      options.force);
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
    ProgressBoard board(shown, ChooseBoardMode(shown.size()));
    return WriteToPorts(block, names, options, board, report);
}

Exit VerifyCommand(const std::string& file, const QString& port, std::optional<FileKind> format, RunReport& report) {
    const ParameterBlock expected = WithoutUnavailableRecipients(LoadConfigurationFile(file, format), BlockMode::Device);
    return OnOnePort(port, report, [&expected](ModulePort& module, PortReport& entry) {
        const auto differences = CompareBlocks(expected, module.ReadBlock());
        PrintDifferences(differences, QStringLiteral("datoteka"), QStringLiteral("KAVLO-01"));
        entry.differences = differences;
        entry.outcome = differences.empty() ? Outcome::Verified : Outcome::Differs;
        entry.message = differences.empty() ? "KAVLO-01 ima natanko konfiguracijo iz datoteke"
                                            : "KAVLO-01 ima drugačno konfiguracijo kot datoteka";
        return differences.empty() ? Exit::Done : Exit::Different;
    });
}

Exit DiffCommand(const std::string& first, const std::string& second, std::optional<FileKind> format) {
    const auto differences = CompareBlocks(LoadConfigurationFile(first, format), LoadConfigurationFile(second, format));
    PrintDifferences(differences, PrintableFileName(first), PrintableFileName(second));
    return differences.empty() ? Exit::Done : Exit::Different;
}

Exit ShowCommand(const std::string& file, bool json, std::optional<FileKind> format) {
    const Configuration c = DecodeParameterBlock(LoadConfigurationFile(file, format), BlockMode::Device).configuration;
    PrintRaw(stdout, json ? QString::fromStdString(ConfigurationToJson(c)) : Listing(c));
    return Exit::Done;
}

Exit ConvertCommand(const std::string& input, const std::string& output, std::optional<FileKind> format) {
    RequireFileKind(output, format);
    SaveConfigurationFile(output, LoadConfigurationFile(input, format), format);
    return Exit::Done;
}

Exit ResetCommand(const QString& port) {
    OneModule one(ParsePortName(port));
    const QByteArray reply = one.module.SendTwice(kResetCommand);
    if (!reply.contains(kPresenceText))
        throw CommandError(Exit::NoAnswer, one.module.name().Shown() + QStringLiteral(": ") + kNotConnectedText +
                                               QStringLiteral(" (ni odgovora na RESET)"));
    PrintResult(Shown(kResetDone));
    return Exit::Done;
}

}  // namespace kavlo::cli

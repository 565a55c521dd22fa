// SPDX-License-Identifier: MIT
#include "cli/commands.h"

#include <filesystem>
#include <map>

#include "cli/config_files.h"
#include "cli/config_json.h"
#include "cli/console.h"
#include "cli/difference_lines.h"
#include "cli/fields.h"
#include "cli/module_port.h"
#include "cli/module_search.h"
#include "cli/port_listing.h"
#include "cli/printable_text.h"
#include "cli/terminal_progress.h"
#include "cli/window_ranges.h"
#include "cli/write_outcome.h"
#include "config/recipients.h"
#include "config/write_rules.h"
#include "os/com_port_map.h"
#include "os/serial_devices.h"
#include "os/serial_port.h"
#include "protocol/firmware_version.h"
#include "protocol/module_protocol.h"
#include "texts/message_text.h"
#include "texts/module_texts.h"
#include "texts/open_failure_text.h"
#include "texts/write_refusal_text.h"

namespace kavlo::cli {
namespace {

// The module on `port`, checked to open.
struct OneModule {
    // Opens the port while constructing: if open() throws, no OneModule exists, so a command that
    // holds one can talk to the module straight away.
    explicit OneModule(const PortName& port) : module(port) { module.open(); }
    ModulePort module;
};

// The COM number `n` and the device it stands for.
PortName ComPort(int n) { return {"COM" + std::to_string(n), ComPortDevice(n)}; }

// How a command on one port ended that failed with `code`.
Outcome FailureOutcome(Exit code) {
    // Whatever is neither a failed open nor a signal counts as NoAnswer, so a new exit code thrown
    // by the steps of a port would be reported that way until it gets a line here.
    if (code == Exit::CannotOpen) return Outcome::CannotOpen;
    if (IsSignalExit(code)) return Outcome::Interrupted;
    return Outcome::NoAnswer;
}

// Runs `steps` on the module on `port` and reports the port: as `steps` filled it in, or
// by the failure that ended it.
template <typename Steps>
Exit OnOnePort(const std::string& port, RunReport& report, Steps steps) {
    // Stands outside the try: a name that ParsePortName rejects by throwing leaves no entry in the
    // report, because there is no port to report on yet.
    PortReport entry{ParsePortName(port)};
    try {
        OneModule one(entry.name);
        const Exit exit = steps(one.module, entry);
        // The entry is copied into the report after `steps` has returned, so `steps` must finish
        // filling it in before that.
        report.ports.push_back(entry);
        return exit;
    } catch (const CommandError& e) {
        entry.outcome = FailureOutcome(e.code());
        // The report's entry names the port already, so its message goes without the name. The
        // exception keeps the full text.
        entry.message = WithoutPortName(e.message(), entry.name);
        report.ports.push_back(entry);
        // Passes the same exception on, so RunCommandLine still gets its code and full message;
        // the report is an addition, not a replacement.
        throw;
    }
}

// Both callers test the reply with IsFirmwareReply first; keep that order when adding another.
std::string FirmwareText(const std::string& reply) { return PrintableCp1250(protocol::FirmwareVersionText(reply)); }

// What the window's write checks before it sends anything, in its words.
void CheckBeforeWrite(const ParameterBlock& block, const std::string& shownFile) {
    // The rules work on decoded values, so the block is decoded just for the check; the bytes to
    // be written stay as they are.
    const Configuration configuration = DecodeParameterBlock(block, BlockMode::Device).configuration;
    const WriteRefusal refusal = RefusalBeforeWrite(configuration);
    if (refusal != WriteRefusal::None)
        throw CommandError(Exit::BadInput, shownFile + ": " + texts::WriteRefusalExplained(refusal, configuration));
}

// Equal blocks print nothing, so for "diff" and "verify" no output goes together with Exit::Done.
void PrintDifferences(const std::vector<Difference>& differences, std::string_view first, std::string_view second) {
    for (const Difference& d : differences) PrintResult(DifferenceLine(d, first, second));
}

// Whether `device` opens, for "ports": the port's entry with its outcome and words.
PortReport Availability(const PortName& name) {
    PortReport entry{name};
    OpenFailure failure;
    // Tries to open the port and sends nothing, so "available" says nothing about a module being
    // there. `failure` is read just when the open did not succeed.
    const bool opens = OpenSerialPort(name.device, LineSettings{}, &failure) != nullptr;
    entry.outcome = opens ? Outcome::Available : Outcome::CannotOpen;
    entry.message = opens ? "na voljo" : "ni mogoče odpreti: " + Printable(texts::DescribeOpenFailure(failure));
    return entry;
}

}  // namespace

Exit PortsCommand(bool all, RunReport& report) {
    for (int n = 1; n <= kComPortCount; ++n) {
        const PortName name = ComPort(n);
        // An empty device means that the COM number stands for nothing on this system; it is
        // reported as such and not opened.
        if (name.device.empty()) {
            report.ports.emplace_back(name, Outcome::NoDevice, "ni naprave");
            PrintResult(name.Shown() + ": ni naprave");
            continue;
        }
        report.ports.push_back(Availability(name));
        PrintResult(Printable(name.given) + ' ' + Printable(name.device) + " (" + DescribeAdapter(name.device) +
                    "): " + report.ports.back().message);
    }
    // A port that is missing or does not open is part of the listing, not a failure of the
    // command, so the exit code is Done either way.
    if (!all) return Exit::Done;
    for (const std::string& device : SerialDevices()) {
        const std::string byId = ByIdName(device);
        // These devices have no COM name, so the path serves as both name and device. The list is
        // not filtered: a device that also stands behind a COM number appears a second time under
        // its path.
        report.ports.push_back(Availability({device, device}));
        PrintResult(Printable(device) + " (" + DescribeAdapter(device) +
                    (byId.empty() ? "" : ", /dev/serial/by-id/" + Printable(byId)) +
                    "): " + report.ports.back().message);
    }
    return Exit::Done;
}

Exit FindCommand(RunReport& report) {
    // Set before the search, so that the report tells of a search that found nothing too.
    report.searched = true;
    const int found = FindModulePort();
    if (found == -1) {
        // A port that exists but does not open may be the one with the module.
        Exit outcome = Exit::NoAnswer;
        // Goes over the ports again to tell why none was found. One port that does not open is
        // enough to change the result: if COM1 opens and COM2 does not, the command ends with
        // CannotOpen; if each existing port opens, it ends with NoAnswer.
        for (int n = 1; n <= kComPortCount; ++n) {
            const PortName name = ComPort(n);
            if (name.device.empty()) continue;
            OpenFailure failure;
            // This port opens, yet the search found no module on it, so it is reported as not
            // answering.
            if (OpenSerialPort(name.device, LineSettings{}, &failure)) {
                report.ports.emplace_back(name, Outcome::NoAnswer, std::string(texts::kNotConnectedText));
                continue;
            }
            const std::string reason = "vrat ni mogoče odpreti: " + Printable(texts::DescribeOpenFailure(failure));
            report.ports.emplace_back(name, Outcome::CannotOpen, reason);
            PrintMessage(name.Shown() + ": " + reason);
            outcome = Exit::CannotOpen;
        }
        PrintMessage(texts::kNotConnectedText);
        return outcome;
    }
    const PortName name = ComPort(found);
    report.found = name.given;
    PortReport entry{name, Outcome::Answered};
    ModulePort module(name);
    module.open();
    const std::string reply = module.sendTwice(protocol::kVersionQuery);
    std::string line = Printable(name.given) + ' ' + Printable(name.device);
    // The module is already found at this point, so a reply without a version does not fail the
    // command: the line then holds just port and device, a message goes out, and the result is
    // still Done. VersionCommand treats the same reply as an error.
    if (protocol::IsFirmwareReply(reply)) {
        entry.firmware = FirmwareText(reply);
        line += ' ' + FirmwareText(reply);
        entry.message = line;
    } else {
        entry.message = "KAVLO-01 ni povedal verzije programske opreme";
        PrintMessage(name.Shown() + ": " + entry.message);
    }
    report.ports.push_back(entry);
    PrintResult(line);
    return Exit::Done;
}

Exit VersionCommand(const std::string& port, RunReport& report) {
    return OnOnePort(port, report, [](ModulePort& module, PortReport& entry) {
        const std::string reply = module.sendTwice(protocol::kVersionQuery);
        if (!protocol::IsFirmwareReply(reply))
            throw CommandError(Exit::NoAnswer, module.name().Shown() + ": " + std::string(texts::kNotConnectedText) +
                                                   (reply.empty() ? " (ni odgovora na VER?)"
                                                                  : " (odgovor na VER? brez verzije)"));
        // Reached just with a valid reply. After the throw above, OnOnePort sets the outcome
        // itself: Exit::NoAnswer becomes Outcome::NoAnswer.
        entry.outcome = Outcome::Answered;
        entry.firmware = FirmwareText(reply);
        entry.message = *entry.firmware;
        PrintResult(*entry.firmware);
        return Exit::Done;
    });
}

Exit ReadCommand(const std::string& port, const std::filesystem::path& outputFile, std::optional<FileKind> format,
                 bool replace) {
    // No -o means standard output, exactly as if "-" had been given.
    const std::filesystem::path target = outputFile.empty() ? "-" : outputFile;
    // A wrong name or a file in the way is found before the module is asked.
    RequireFileKind(target, format);
    // Needed for the overload that does not throw; the value is not looked at. symlink_status does
    // not follow links, so a link to nowhere also counts as a file in the way. A status that
    // cannot be determined is not "not_found" either, and the command then refuses rather than
    // risk replacing something.
    std::error_code error;
    if (!replace && !IsStandardStream(target) &&
        std::filesystem::symlink_status(target, error).type() != std::filesystem::file_type::not_found)
        throw CommandError(Exit::FileError, PrintableFileName(target) + ": datoteka že obstaja (zamenja jo --force)");
    OneModule one(ParsePortName(port));
    // The block is read in full before SaveConfigurationFile is called, so a failed read leaves an
    // existing file untouched, even with --force.
    SaveConfigurationFile(target, one.module.readIntactBlock(), format);
    return Exit::Done;
}

Exit WriteCommand(const std::filesystem::path& file, const std::vector<std::string>& ports,
                  const WriteOptions& options, std::optional<FileKind> format, RunReport& report) {
    // Set before the file is loaded, so the report is marked as a dry run even if loading or a
    // check throws.
    report.dryRun = options.dryRun;
    const ParameterBlock loaded = LoadConfigurationFile(file, format);
    // A backup goes back as it was kept, whatever the window would make of it.
    const ParameterBlock block = options.restore ? loaded : WithoutUnavailableRecipients(loaded, BlockMode::Device);
    // Both checks look at `block`, from which the unavailable recipients are already removed, not
    // at `loaded`. They come before the ports are looked at, so a refused file ends the command
    // with nothing opened.
    if (!options.restore) {
        CheckBeforeWrite(block, PrintableFileName(file));
        CheckWindowRanges(DecodeParameterBlock(block, BlockMode::Device).configuration, PrintableFileName(file),
                          options.force, options.dryRun);
    }
    std::vector<PortName> names;
    std::map<std::string, std::string> devices;   // by identity: one device under two names is one
    std::vector<std::string> shown;
    // The whole list is gone through before WriteToPorts starts its threads, so a port given twice
    // stops the batch before anything is written. Otherwise two threads would work on one module.
    for (const std::string& port : ports) {
        names.push_back(ParsePortName(port));
        const std::string& device = names.back().device;
        // A name without a device has no identity to compare; it stays in the list and gets its
        // own outcome in the batch.
        if (!device.empty()) {
            // Example: with "-p COM1 -p /dev/ttyS0" and both leading to one device, the second
            // emplace adds nothing, `added` is false and `first->second` is "COM1", the name the
            // message refers to.
            const auto [first, added] = devices.emplace(DeviceIdentity(device), names.back().Shown());
            if (!added)
                throw CommandError(Exit::BadInput, names.back().Shown() + ": ista naprava kot " + first->second +
                                                       "; vrata so navedena dvakrat");
        }
        shown.push_back(names.back().Shown());
    }
    // `shown` and `names` grow together in the loop above, so index i means the same port on the
    // board, in the results and in the report.
    ProgressBoard board(shown, ChooseBoardMode(shown.size()));
    return WriteToPorts(block, names, options, board, report);
}

Exit VerifyCommand(const std::filesystem::path& file, const std::string& port, std::optional<FileKind> format,
                   RunReport& report) {
    // Removes the same recipients as WriteCommand does without --restore, so that the comparison
    // is with what such a write sends. The file is loaded before the port is opened, so a bad file
    // does not touch the module.
    const ParameterBlock expected = WithoutUnavailableRecipients(LoadConfigurationFile(file, format), BlockMode::Device);
    return OnOnePort(port, report, [&expected](ModulePort& module, PortReport& entry) {
        // A difference is a result, not an error: nothing is thrown, the entry is filled in, and
        // OnOnePort passes Exit::Different on.
        const auto differences = CompareBlocks(expected, module.readBlock());
        PrintDifferences(differences, "datoteka", "KAVLO-01");
        entry.differences = differences;
        entry.outcome = differences.empty() ? Outcome::Verified : Outcome::Differs;
        entry.message = differences.empty() ? "KAVLO-01 ima natanko konfiguracijo iz datoteke"
                                            : "KAVLO-01 ima drugačno konfiguracijo kot datoteka";
        return differences.empty() ? Exit::Done : Exit::Different;
    });
}

Exit DiffCommand(const std::filesystem::path& first, const std::filesystem::path& second,
                 std::optional<FileKind> format) {
    // One "-" is fine: "diff - b.kavlo" compares standard input with a file.
    if (IsStandardStream(first) && IsStandardStream(second))
        throw CommandError(Exit::BadInput, "diff - -: standardni vhod se prebere le enkrat; vsaj ena datoteka naj bo imenovana");
    // The blocks are compared as loaded, without removing recipients as VerifyCommand does. C++
    // leaves open which file is loaded first, so with two bad files either one may be named in the
    // error.
    const auto differences = CompareBlocks(LoadConfigurationFile(first, format), LoadConfigurationFile(second, format));
    PrintDifferences(differences, PrintableFileName(first), PrintableFileName(second));
    return differences.empty() ? Exit::Done : Exit::Different;
}

Exit ShowCommand(const std::filesystem::path& file, bool json, std::optional<FileKind> format) {
    // Shows the decoded configuration of the file as it is: neither the recipient filter nor the
    // checks of WriteCommand are applied, so a file that "write" refuses can still be looked at.
    const Configuration c = DecodeParameterBlock(LoadConfigurationFile(file, format), BlockMode::Device).configuration;
    PrintRaw(stdout, json ? ConfigurationToJson(c) : Listing(c));
    return Exit::Done;
}

Exit ConvertCommand(const std::filesystem::path& input, const std::filesystem::path& output,
                    std::optional<FileKind> format) {
    // Comes first, so that an unusable output name is found before the input is read, which for
    // standard input can happen just once.
    RequireFileKind(output, format);
    // The input is loaded completely before saving starts, so an unreadable input leaves the
    // output untouched. `format` applies to both ends.
    SaveConfigurationFile(output, LoadConfigurationFile(input, format), format);
    return Exit::Done;
}

Exit ResetCommand(const std::string& port) {
    OneModule one(ParsePortName(port));
    const std::string reply = one.module.sendTwice(protocol::kResetCommand);
    // The text may stand anywhere in the reply, so other bytes around it do not matter. An empty
    // reply does not contain it and ends as NoAnswer.
    if (reply.find(protocol::kPresenceText) == std::string::npos)
        throw CommandError(Exit::NoAnswer, one.module.name().Shown() + ": " + std::string(texts::kNotConnectedText) +
                                               " (ni odgovora na RESET)");
    PrintResult(texts::MessageLine(texts::kResetDone));
    return Exit::Done;
}

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
#include "cli/write_outcome.h"

#include "cli/console.h"
#include "cli/printable_text.h"
#include "cli/stop_signals.h"
#include "config/parameter_block.h"
#include "os/file_system.h"
#include "os/terminal.h"
#include "texts/shell_words.h"

namespace kavlo::cli {
namespace {

// Turns a PortResult into words and into a PortReport. StateText tells where the module stands,
// PortMessage puts the reason before it, and both ToReport and PrintSummary use that sentence, so
// --json and the summary agree. Holds counts as verified here as it does in ToReport, which lets a
// dry run count the ports that already match.
bool EndedVerified(const PortResult& r) { return r.state == ModuleState::Verified || r.state == ModuleState::Holds; }

}  // namespace

std::string StateText(const PortResult& r) {
    std::string text;
    switch (r.state) {
    case ModuleState::Untouched: text = "nič ni vpisano"; break;
    case ModuleState::Written: text = "vpisano, ni preverjeno"; break;
    case ModuleState::Verified: text = "vpisano in preverjeno"; break;
    case ModuleState::Differs: text = "vpisano, vendar se razlikuje"; break;
    case ModuleState::Unknown:
        // With the read-back failed the whole block is out, so no byte is named. Otherwise 100
        // bytes sent reads "pri bajtu 100 od 256".
        text = r.readBackFailed ? std::string("blok je poslan cel, a branje nazaj ni uspelo, stanje KAVLO-01 ni znano")
                                : "vpis prekinjen pri bajtu " + std::to_string(r.blockBytes) + " od " +
                                      std::to_string(kBlockSize) + ", stanje KAVLO-01 ni znano";
        break;
    // The two dry-run states return at once, since nothing was sent and there is nothing to
    // restore.
    case ModuleState::Holds: return "KAVLO-01 že ima to konfiguracijo; nič ni poslano (--dry-run)";
    case ModuleState::WouldChange: return "KAVLO-01 ima drugačno konfiguracijo; nič ni poslano (--dry-run)";
    }
    // Written, Differs and Unknown go on to the backup: in these the module may no longer hold its
    // former configuration.
    if (r.state == ModuleState::Untouched || r.state == ModuleState::Verified) return text;
    if (r.backup.empty()) return text + "; varnostne kopije ni";
    // The backup's path appears twice below: escaped for reading, then unescaped but quoted for
    // the user's shell, because an escaped name would not lead to the file.
    const ShellSyntax shell = UserShellSyntax();
    // Byte for byte, whatever the window's checks say of it (a blank module's block), to
    // the same device, whatever COM number or KAVLO01_PORTS say by then.
    return text + "; varnostna kopija: " + PrintableFileName(r.backup) + "; nazaj jo vpiše: kavlo01-cli write " +
           texts::CommandWord(shell, TextOfPath(r.backup)) + " -p " + texts::CommandWord(shell, r.backupPort) +
           " --restore";
}

std::string PortMessage(const PortResult& r) {
    return r.reason.empty() ? StateText(r) : r.reason + "; " + StateText(r);
}

PortReport ToReport(const PortResult& r, const PortName& name) {
    PortReport report{name};
    report.message = PortMessage(r);
    report.blockBytesSent = r.blockBytes;
    if (!r.backup.empty()) report.backup = PrintableFileName(r.backup);
    // The assignment gives the optional a value even when the list is empty, so a report made here
    // always carries differences.
    report.differences = r.differences;
    switch (r.state) {
    case ModuleState::Verified:
    case ModuleState::Holds: report.outcome = Outcome::Verified; break;
    case ModuleState::Written: report.outcome = Outcome::Written; break;
    case ModuleState::Differs:
    case ModuleState::WouldChange: report.outcome = Outcome::Differs; break;
    case ModuleState::Unknown: report.outcome = Outcome::StateUnknown; break;
    case ModuleState::Untouched:
        // Nothing was written in either case; only the exit code tells a port that did not open
        // from one where the work ended before sending.
        report.outcome = r.exit == Exit::CannotOpen ? Outcome::CannotOpen : Outcome::NotSent;
        break;
    }
    // Comes after the switch so that it replaces the outcome drawn from the state. The message
    // still tells that state.
    if (r.interrupted) report.outcome = Outcome::Interrupted;
    return report;
}

std::string WithoutPortName(const std::string& text, const PortName& name) {
    // The prefix is the full shown name: "COM2 (/dev/ttyUSB0): x" gives "x", while a text
    // beginning with just "COM2: " stays whole.
    const std::string prefix = name.Shown() + ": ";
    return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

// The two lists run in parallel: ports[i] must be the port of results[i], and `ports` must not be
// the shorter one.
void PrintSummary(const std::vector<PortResult>& results, const std::vector<PortName>& ports, bool dryRun) {
    std::size_t verified = 0;
    for (const PortResult& r : results) verified += EndedVerified(r) ? 1 : 0;
    std::string head = "kavlo01-cli: ";
    if (StopRequested()) head += std::string("prekinjeno (") + StopName() + "); ";
    // Two verified of three gives "2 od 3 vrat", followed by the third port on its own line.
    const std::string count = std::to_string(verified) + " od " + std::to_string(results.size()) + " vrat";
    head += (dryRun ? "KAVLO-01 že ima to konfiguracijo na " : "vpisano in preverjeno na ") + count;
    if (verified < results.size()) head += "; ostala vrata:";
    PrintMessage(head);
    for (std::size_t i = 0; i < results.size(); ++i)
        if (!EndedVerified(results[i])) PrintMessage("  " + ports[i].Shown() + ": " + PortMessage(results[i]));
}

}  // namespace kavlo::cli

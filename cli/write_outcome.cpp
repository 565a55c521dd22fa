// SPDX-License-Identifier: MIT
#include "cli/write_outcome.h"

#include "cli/console.h"
#include "cli/printable_text.h"
#include "cli/stop_signals.h"
#include "serial/open_failure.h"

namespace kavlo::cli {
namespace {

bool EndedVerified(const PortResult& r) { return r.state == ModuleState::Verified || r.state == ModuleState::Holds; }

}  // namespace

QString StateText(const PortResult& r, const PortName& name) {
    QString text;
    switch (r.state) {
    case ModuleState::Untouched: text = QStringLiteral("nič ni vpisano"); break;
    case ModuleState::Written: text = QStringLiteral("vpisano, ni preverjeno"); break;
    case ModuleState::Verified: text = QStringLiteral("vpisano in preverjeno"); break;
    case ModuleState::Differs: text = QStringLiteral("vpisano, vendar se razlikuje"); break;
    case ModuleState::Unknown:
        text = QStringLiteral("vpis prekinjen pri bajtu %1 od %2, stanje KAVLO-01 ni znano").arg(r.blockBytes).arg(kBlockSize);
        break;
    case ModuleState::Holds: return QStringLiteral("KAVLO-01 že ima to konfiguracijo; nič ni poslano (--dry-run)");
    case ModuleState::WouldChange:
        return QStringLiteral("KAVLO-01 ima drugačno konfiguracijo; nič ni poslano (--dry-run)");
    }
    if (r.state == ModuleState::Untouched || r.state == ModuleState::Verified) return text;
    if (r.backup.empty()) return text + QStringLiteral("; varnostne kopije ni");
    const QString backup = PrintableFileName(r.backup);
    return text + QStringLiteral("; varnostna kopija: ") + backup + QStringLiteral("; nazaj jo vpiše: kavlo01-cli write ") +
           ShellWord(r.backup) + QStringLiteral(" -p ") + ShellWord(name.given.toStdString());
}

QString PortMessage(const PortResult& r, const PortName& name) {
    return r.reason.isEmpty() ? StateText(r, name) : r.reason + QStringLiteral("; ") + StateText(r, name);
}

PortReport ToReport(const PortResult& r, const PortName& name) {
    PortReport report{name};
    report.message = PortMessage(r, name).toStdString();
    report.blockBytesSent = r.blockBytes;
    if (!r.backup.empty()) report.backup = PrintableFileName(r.backup).toStdString();
    report.differences = r.differences;
    switch (r.state) {
    case ModuleState::Verified:
    case ModuleState::Holds: report.outcome = Outcome::Verified; break;
    case ModuleState::Written: report.outcome = Outcome::Written; break;
    case ModuleState::Differs:
    case ModuleState::WouldChange: report.outcome = Outcome::Differs; break;
    case ModuleState::Unknown: report.outcome = Outcome::StateUnknown; break;
    case ModuleState::Untouched:
        report.outcome = r.exit == Exit::CannotOpen ? Outcome::CannotOpen : Outcome::NotSent;
        break;
    }
    if (r.interrupted) report.outcome = Outcome::Interrupted;
    return report;
}

QString WithoutPortName(const QString& text, const PortName& name) {
    const QString prefix = name.Shown() + QStringLiteral(": ");
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

void PrintSummary(const std::vector<PortResult>& results, const std::vector<PortName>& ports, bool dryRun) {
    qsizetype verified = 0;
    for (const PortResult& r : results) verified += EndedVerified(r) ? 1 : 0;
    QString head = QStringLiteral("kavlo01-cli: ");
    if (StopRequested()) head += QStringLiteral("prekinjeno (%1); ").arg(QLatin1String(SignalName(StopSignal())));
    head += (dryRun ? QStringLiteral("KAVLO-01 že ima to konfiguracijo na %1 od %2 vrat")
                    : QStringLiteral("vpisano in preverjeno na %1 od %2 vrat"))
                .arg(verified)
                .arg(results.size());
    if (verified < static_cast<qsizetype>(results.size())) head += QStringLiteral("; ostala vrata:");
    PrintMessage(head);
    for (std::size_t i = 0; i < results.size(); ++i)
        if (!EndedVerified(results[i]))
            PrintMessage(QStringLiteral("  ") + ports[i].Shown() + QStringLiteral(": ") + PortMessage(results[i], ports[i]));
}

}  // namespace kavlo::cli

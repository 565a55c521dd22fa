// SPDX-License-Identifier: MIT
#include "cli/batch_write.h"

#include <thread>

#include "app/message_text.h"
#include "app/module_texts.h"
#include "cli/backups.h"
#include "cli/console.h"
#include "cli/difference_lines.h"
#include "cli/fields.h"
#include "cli/printable_text.h"
#include "cli/stop_signals.h"
#include "cli/terminal_progress.h"
#include "cli/write_outcome.h"
#include "serial/open_failure.h"

namespace kavlo::cli {
namespace {

QString Shown(const QString& windowText) { return MessageDisplayText(windowText).trimmed(); }

const QString kVerifySkipped = QStringLiteral("parametri so poslani v KAVLO-01 (preverjanje izpuščeno)");

// A dry run: what the module holds against the file, as "verify" lists it; nothing is sent.
void TellWhatWouldChange(const ParameterBlock& block, const ParameterBlock& current, ProgressBoard& board, int index,
                         PortResult& r) {
    r.differences = CompareBlocks(block, current);
    for (const Difference& d : r.differences)
        board.Output(index, DifferenceLine(d, QStringLiteral("datoteka"), QStringLiteral("KAVLO-01")));
    r.state = r.differences.empty() ? ModuleState::Holds : ModuleState::WouldChange;
    r.exit = r.differences.empty() ? Exit::Done : Exit::Different;
}

// The steps of one port; `r` keeps what has happened so far, whatever ends them.
void WriteSteps(const ParameterBlock& block, const PortName& name, const WriteOptions& options,
                ProgressBoard& board, int index, PortResult& r) {
    BoardDisplay display(board, index);
    ModulePort module(name, display);
    module.Open();
    ParameterBlock current{};
    if ((options.backup || options.dryRun) && !StopRequested()) {
        board.Step(index, options.dryRun ? QStringLiteral("berem trenutne parametre")
                                         : QStringLiteral("berem trenutne parametre za varnostno kopijo"));
        current = module.ReadBlock();
        if (!options.dryRun) {
            r.backup = SaveBackup(options.backupDir, name.given, current);
            if (!IsQuiet()) board.Message(index, QStringLiteral("varnostna kopija: ") + PrintableFileName(r.backup));
        }
    }
    if (StopRequested()) {
        r.interrupted = true;
        board.Result(index, StateText(r, name));
        return;
    }
    if (options.dryRun) {
        TellWhatWouldChange(block, current, board, index, r);
        board.Result(index, StateText(r, name));
        return;
    }
    board.Step(index, QStringLiteral("vpisujem"));
    display.uploading = true;
    int written = 0;
    const bool uploaded = module.Upload(block, written);
    display.uploading = false;
    r.blockBytes = BlockBytesSent(written);
    if (!uploaded && written == 0)
        throw CommandError(Exit::NoAnswer, kWriteErrorText + QStringLiteral(" (nič ni poslano)"));
    r.state = ModuleState::Written;
    if (!uploaded) {
        r.state = ModuleState::Unknown;
        // A second signal stops the upload; the summary tells the state.
        if (StopNow()) {
            r.interrupted = true;
            return;
        }
        r.exit = Exit::StateUnknown;
        r.reason = kWriteErrorText;
        board.Message(index, kWriteErrorText + QStringLiteral(": ") + StateText(r, name));
        board.Result(index, Shown(kWriteFailed));
        return;
    }
    if (!options.verify || StopRequested()) {
        r.interrupted = options.verify;
        board.Result(index, options.verify ? kVerifySkipped : QStringLiteral("parametri so poslani v KAVLO-01 (brez preverjanja)"));
        return;
    }
    board.Step(index, QStringLiteral("preverjam vpisane parametre"));
    const ParameterBlock readBack = module.ReadBlock();
    r.differences = CompareBlocks(block, readBack);
    if (r.differences.empty()) {
        r.state = ModuleState::Verified;
        board.Result(index, Shown(kWriteSucceeded));
        return;
    }
    QStringList fields;
    for (const Difference& d : r.differences) {
        board.Message(index, d.what + QStringLiteral(": poslano ") + d.first + QStringLiteral(", prebrano ") + d.second);
        fields << d.what;
    }
    r.state = ModuleState::Differs;
    r.exit = Exit::Different;
    r.reason = QStringLiteral("prebrano nazaj se razlikuje: ") + fields.join(QStringLiteral(", "));
    board.Result(index, Shown(kWriteFailed));
}

PortResult WriteOnePort(const ParameterBlock& block, const PortName& name, const WriteOptions& options,
                        ProgressBoard& board, int index) {
    PortResult r;
    try {
        WriteSteps(block, name, options, board, index, r);
    } catch (const CommandError& e) {
        board.Message(index, e.message());
        if (StopRequested() && (r.state != ModuleState::Untouched || IsSignalExit(e.code()))) {
            // A signal cut a read short: before the upload nothing was sent, after it the
            // upload itself was whole.
            r.interrupted = true;
            board.Result(index, r.state == ModuleState::Untouched ? StateText(r, name) : kVerifySkipped);
        } else if (r.state == ModuleState::Untouched) {
            r.exit = e.code();
            r.reason = WithoutPortName(e.message(), name);
            board.Result(index, StateText(r, name));
        } else {
            // Once the block went out, a failed read-back leaves a state no one knows.
            r.state = ModuleState::Unknown;
            r.exit = Exit::StateUnknown;
            r.reason = WithoutPortName(e.message(), name);
            board.Result(index, Shown(kWriteFailed));
        }
    }
    return r;
}

}  // namespace

Exit WriteToPorts(const ParameterBlock& deviceBlock, const std::vector<PortName>& ports,
                  const WriteOptions& options, ProgressBoard& board, RunReport& report) {
    std::vector<PortResult> results(ports.size());
    {
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i < ports.size(); ++i)
            workers.emplace_back([&, i] {
                results[i] = WriteOnePort(deviceBlock, ports[i], options, board, static_cast<int>(i));
            });
    }
    // Every port is closed and unlocked by now.
    board.Finish();
    PrintSummary(results, ports, options.dryRun);
    Exit worst = Exit::Done;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        report.ports.push_back(ToReport(results[i], ports[i]));
        worst = Worst(worst, results[i].exit);
    }
    return StopRequested() ? InterruptedExit() : worst;
}

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
#include "cli/batch_write.h"

#include <algorithm>
#include <thread>

#include "app/message_text.h"
#include "app/module_texts.h"
#include "cli/backups.h"
#include "cli/console.h"
#include "cli/fields.h"
#include "cli/stop_signals.h"
#include "cli/terminal_progress.h"
#include "serial/open_failure.h"

namespace kavlo::cli {
namespace {

QString Shown(const QString& windowText) { return MessageDisplayText(windowText).trimmed(); }

const QString kNothingWritten = QStringLiteral("nič ni vpisano");
const QString kVerifySkipped = QStringLiteral("parametri so poslani v KAVLO-01 (preverjanje izpuščeno)");

// What a port's module holds when its write ends.
enum class ModuleState { Untouched, Written, Verified, Differs, Unknown };

struct PortResult {
    Exit exit = Exit::Done;
    ModuleState state = ModuleState::Untouched;
    int blockBytes = 0;   // of the block, sent
    QString backup;       // the backup file, "" when none was made
};

// The port's state in words, with the backup and the command that writes it back where
// the module no longer holds what it held.
QString StateText(const PortResult& r, const PortName& name) {
    QString text;
    switch (r.state) {
    case ModuleState::Untouched: text = kNothingWritten; break;
    case ModuleState::Written: text = QStringLiteral("vpisano, ni preverjeno"); break;
    case ModuleState::Verified: text = QStringLiteral("vpisano in preverjeno"); break;
    case ModuleState::Differs: text = QStringLiteral("vpisano, vendar se razlikuje"); break;
    case ModuleState::Unknown:
        text = QStringLiteral("vpis prekinjen pri bajtu %1 od %2, stanje KAVLO-01 ni znano").arg(r.blockBytes).arg(kBlockSize);
        break;
    }
    if (r.state == ModuleState::Untouched || r.state == ModuleState::Verified) return text;
    if (r.backup.isEmpty()) return text + QStringLiteral("; varnostne kopije ni");
    return text + QStringLiteral("; varnostna kopija: ") + r.backup + QStringLiteral("; nazaj jo vpiše: kavlo01-cli write ") +
           ShellWord(r.backup) + QStringLiteral(" -p ") + ShellWord(name.given);
}

// The steps of one port; `r` keeps what has happened so far, whatever ends them.
void WriteSteps(const ParameterBlock& block, const PortName& name, const WriteOptions& options,
                ProgressBoard& board, int index, PortResult& r) {
    BoardDisplay display(board, index);
    ModulePort module(name, display);
    module.Open();
    if (options.backup && !StopRequested()) {
        board.Update(index, QStringLiteral("berem trenutne parametre za varnostno kopijo"));
        r.backup = SaveBackup(options.backupDir, name.given, module.ReadBlock());
        if (!IsQuiet()) board.Message(index, QStringLiteral("varnostna kopija: ") + r.backup);
    }
    if (StopRequested()) {
        board.Result(index, kNothingWritten);
        return;
    }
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
        if (StopNow()) return;
        r.exit = Exit::StateUnknown;
        board.Message(index, kWriteErrorText + QStringLiteral(": ") + StateText(r, name));
        board.Result(index, Shown(kWriteFailed));
        return;
    }
    if (!options.verify || StopRequested()) {
        board.Result(index, options.verify ? kVerifySkipped : QStringLiteral("parametri so poslani v KAVLO-01 (brez preverjanja)"));
        return;
    }
    board.Update(index, QStringLiteral("preverjam vpisane parametre"));
    const ParameterBlock readBack = module.ReadBlock();
    const auto differences = CompareBlocks(block, readBack);
    if (differences.empty()) {
        r.state = ModuleState::Verified;
        board.Result(index, Shown(kWriteSucceeded));
        return;
    }
    for (const Difference& d : differences)
        board.Message(index, d.what + QStringLiteral(": poslano ") + d.first + QStringLiteral(", prebrano ") + d.second);
    r.state = ModuleState::Differs;
    r.exit = Exit::Different;
    board.Result(index, Shown(kWriteFailed));
}

PortResult WriteOnePort(const ParameterBlock& block, const PortName& name, const WriteOptions& options,
                        ProgressBoard& board, int index) {
    PortResult r;
    try {
        WriteSteps(block, name, options, board, index, r);
    } catch (const CommandError& e) {
        board.Message(index, e.message());
        if (r.state == ModuleState::Untouched) {
            r.exit = e.code();
            board.Result(index, kNothingWritten);
        } else if (StopRequested()) {
            // A signal cut the read-back short: the upload itself was whole.
            board.Result(index, kVerifySkipped);
        } else {
            // Once the block went out, a failed read-back leaves a state no one knows.
            r.state = ModuleState::Unknown;
            r.exit = Exit::StateUnknown;
            board.Result(index, Shown(kWriteFailed));
        }
    }
    return r;
}

}  // namespace

Exit WriteToPorts(const ParameterBlock& deviceBlock, const std::vector<PortName>& ports,
                  const WriteOptions& options, ProgressBoard& board) {
    std::vector<PortResult> results(ports.size());
    {
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i < ports.size(); ++i)
            workers.emplace_back([&, i] {
                results[i] = WriteOnePort(deviceBlock, ports[i], options, board, static_cast<int>(i));
            });
    }
    // Every port is closed and unlocked by now.
    if (StopRequested()) {
        PrintMessage(QStringLiteral("kavlo01-cli: prekinjeno (%1); stanje modulov:").arg(QLatin1String(SignalName(StopSignal()))));
        for (std::size_t i = 0; i < ports.size(); ++i)
            PrintMessage(ports[i].Shown() + QStringLiteral(": ") + StateText(results[i], ports[i]));
        return InterruptedExit();
    }
    Exit worst = Exit::Done;
    for (const PortResult& r : results) worst = Worst(worst, r.exit);
    return worst;
}

}  // namespace kavlo::cli

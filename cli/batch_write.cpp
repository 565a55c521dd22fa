// SPDX-License-Identifier: MIT
#include "cli/batch_write.h"

#include <atomic>
#include <thread>

#include "cli/backups.h"
#include "cli/console.h"
#include "cli/difference_lines.h"
#include "cli/fields.h"
#include "cli/port_names.h"
#include "cli/printable_text.h"
#include "cli/stop_signals.h"
#include "cli/terminal_progress.h"
#include "cli/write_outcome.h"
#include "texts/message_text.h"
#include "texts/module_texts.h"

namespace kavlo::cli {
namespace {

using texts::MessageLine;

constexpr std::string_view kVerifySkipped = "parametri so poslani v KAVLO-01 (preverjanje izpuščeno)";

// A dry run: what the module holds against the file, as "verify" lists it; nothing is sent.
void TellWhatWouldChange(const ParameterBlock& block, const ParameterBlock& current, ProgressBoard& board, int index,
                         PortResult& r) {
    r.differences = CompareBlocks(block, current);
    for (const Difference& d : r.differences)
        board.output(index, DifferenceLine(d, "datoteka", "KAVLO-01"));
    r.state = r.differences.empty() ? ModuleState::Holds : ModuleState::WouldChange;
    r.exit = r.differences.empty() ? Exit::Done : Exit::Different;
}

// The first stop signal, told once as soon as an upload notices it, so that no one takes
// the counting live line for a program that did not hear and stops it mid-block.
void AcknowledgeStop(ProgressBoard& board) {
    static std::atomic<bool> told{false};
    if (!StopRequested() || StopNow() || told.exchange(true)) return;
    // SIGINT (2) is the one a terminal's Ctrl+C sends; the others are named as they are.
    const std::string again = StopSignal() == 2 ? std::string("Ctrl+C") : std::string(StopName());
    board.notice(std::string("kavlo01-cli: prekinjam (") + StopName() +
                 "): dokončujem vpis, ki že teče, nič novega ne začnem; ponovni " + again + " ga prekine sredi bloka");
}

// The module's block before the write, from a whole, intact reply only: a backup that
// cannot be written back is none, and then nothing is sent. The bytes of a damaged reply
// are kept beside the backups, for whoever looks into the module's memory.
ParameterBlock ReadForBackup(ModulePort& module, const WriteOptions& options, const PortName& name) {
    try {
        return module.readIntactBlock();
    } catch (const CommandError& e) {
        if (options.dryRun || IsSignalExit(e.code()) || module.lastReply().empty()) throw;
        const std::filesystem::path kept = SaveDamagedReply(options.backupDir, name.given, module.lastReply());
        throw CommandError(e.code(), e.message() + "; odgovor (" +
                                         std::to_string(module.lastReply().size()) + " bajtov) je shranjen v " +
                                         PrintableFileName(kept) +
                                         "; če veste, da je pomnilnik KAVLO-01 poškodovan, vpišite brez varnostne "
                                         "kopije (--no-backup)");
    }
}

// The steps of one port; `r` keeps what has happened so far, whatever ends them.
void WriteSteps(const ParameterBlock& block, const PortName& name, const WriteOptions& options,
                ProgressBoard& board, int index, PortResult& r) {
    ModulePort module(name);
    module.open();
    ParameterBlock current{};
    if ((options.backup || options.dryRun) && !StopRequested()) {
        board.step(index, options.dryRun ? "berem trenutne parametre" : "berem trenutne parametre za varnostno kopijo");
        current = ReadForBackup(module, options, name);
        if (!options.dryRun) {
            r.backup = SaveBackup(options.backupDir, name.given, current);
            r.backupPort = StableDeviceName(name.device);
            if (!IsQuiet()) board.message(index, "varnostna kopija: " + PrintableFileName(r.backup));
        }
    }
    if (StopRequested()) {
        r.interrupted = true;
        board.result(index, StateText(r));
        return;
    }
    if (options.dryRun) {
        TellWhatWouldChange(block, current, board, index, r);
        board.result(index, StateText(r));
        return;
    }
    board.step(index, "vpisujem");
    const protocol::UploadResult sent =
        module.upload(block, [&board, index](int blockBytes) {
            board.uploaded(index, blockBytes);
            AcknowledgeStop(board);
        });
    const bool uploaded = sent.fault == protocol::ExchangeFault::None;
    r.blockBytes = BlockBytesSent(sent.written);
    if (!uploaded && sent.written == 0)
        throw CommandError(Exit::NoAnswer, std::string(texts::kWriteErrorText) + " (nič ni poslano)");
    r.state = ModuleState::Written;
    if (!uploaded) {
        r.state = ModuleState::Unknown;
        // A second signal stops the upload; the summary tells the state.
        if (StopNow()) {
            r.interrupted = true;
            return;
        }
        r.exit = Exit::StateUnknown;
        r.reason = texts::kWriteErrorText;
        board.message(index, r.reason + ": " + StateText(r));
        board.result(index, MessageLine(texts::kWriteFailed));
        return;
    }
    if (!options.verify || StopRequested()) {
        r.interrupted = options.verify;
        board.result(index, std::string(options.verify ? kVerifySkipped
                                                       : "parametri so poslani v KAVLO-01 (brez preverjanja)"));
        return;
    }
    board.step(index, "preverjam vpisane parametre");
    const ParameterBlock readBack = module.readBlock();
    r.differences = CompareBlocks(block, readBack);
    if (r.differences.empty()) {
        r.state = ModuleState::Verified;
        board.result(index, MessageLine(texts::kWriteSucceeded));
        return;
    }
    std::string fields;
    for (const Difference& d : r.differences) {
        board.message(index, d.what + ": poslano " + d.first + ", prebrano " + d.second);
        fields += (fields.empty() ? "" : ", ") + d.what;
    }
    r.state = ModuleState::Differs;
    r.exit = Exit::Different;
    r.reason = "prebrano nazaj se razlikuje: " + fields;
    board.result(index, MessageLine(texts::kWriteFailed));
}

PortResult WriteOnePort(const ParameterBlock& block, const PortName& name, const WriteOptions& options,
                        ProgressBoard& board, int index) {
    PortResult r;
    try {
        WriteSteps(block, name, options, board, index, r);
    } catch (const CommandError& e) {
        board.message(index, e.message());
        if (StopRequested() && (r.state != ModuleState::Untouched || IsSignalExit(e.code()))) {
            // A signal cut a read short: before the upload nothing was sent, after it the
            // upload itself was whole.
            r.interrupted = true;
            board.result(index, r.state == ModuleState::Untouched ? StateText(r) : std::string(kVerifySkipped));
        } else if (r.state == ModuleState::Untouched) {
            r.exit = e.code();
            r.reason = WithoutPortName(e.message(), name);
            board.result(index, StateText(r));
        } else {
            // Once the block went out, a failed read-back leaves a state no one knows.
            r.readBackFailed = r.state == ModuleState::Written;
            r.state = ModuleState::Unknown;
            r.exit = Exit::StateUnknown;
            r.reason = WithoutPortName(e.message(), name);
            board.result(index, MessageLine(texts::kWriteFailed));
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
    board.finish();
    PrintSummary(results, ports, options.dryRun);
    Exit worst = Exit::Done;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        report.ports.push_back(ToReport(results[i], ports[i]));
        worst = Worst(worst, results[i].exit);
    }
    return StopRequested() ? InterruptedExit() : worst;
}

}  // namespace kavlo::cli

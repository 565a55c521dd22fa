// SPDX-License-Identifier: MIT
#include "cli/batch_write.h"

#include <thread>

#include "app/message_text.h"
#include "app/module_texts.h"
#include "cli/backups.h"
#include "cli/console.h"
#include "cli/fields.h"
#include "cli/terminal_progress.h"
#include "serial/module_protocol.h"

namespace kavlo::cli {
namespace {

QString Shown(const QString& windowText) { return MessageDisplayText(windowText).trimmed(); }

const QString kNothingWritten = QStringLiteral("nič ni vpisano");

Exit WriteOnePort(const ParameterBlock& block, const PortName& name, const WriteOptions& options,
                  ProgressBoard& board, int index) {
    BoardDisplay display(board, index);
    bool sent = false;   // once anything went out, a failure is a failed write
    try {
        ModulePort module(name, display);
        module.RequireOpenable();
        if (options.backup) {
            board.Update(index, QStringLiteral("berem trenutne parametre za varnostno kopijo"));
            const QString file = SaveBackup(options.backupDir, name.given, module.ReadBlock());
            if (!IsQuiet()) board.Message(index, QStringLiteral("varnostna kopija: ") + file);
        }
        display.uploading = true;
        sent = true;
        int written = 0;
        const bool uploaded = module.Upload(block, written);
        display.uploading = false;
        if (!uploaded)
            board.Message(index, kWriteErrorText + QStringLiteral(" (vpisanih %1 od %2 znakov)").arg(written).arg(kParameterFrameLength));
        if (!options.verify) {
            if (!uploaded) throw CommandError(Exit::NoAnswer, kNotConnectedText);
            board.Result(index, QStringLiteral("parametri so poslani v KAVLO-01 (brez preverjanja)"));
            return Exit::Done;
        }
        board.Update(index, QStringLiteral("preverjam vpisane parametre"));
        const ParameterBlock readBack = module.ReadBlock();
        const auto differences = CompareBlocks(block, readBack);
        if (differences.empty()) {
            board.Result(index, Shown(kWriteSucceeded));
            return Exit::Done;
        }
        for (const Difference& d : differences)
            board.Message(index, d.what + QStringLiteral(": poslano ") + d.first + QStringLiteral(", prebrano ") + d.second);
        board.Result(index, Shown(kWriteFailed));
        return Exit::Different;
    } catch (const CommandError& e) {
        board.Message(index, e.message());
        board.Result(index, sent ? Shown(kWriteFailed) : kNothingWritten);
        return e.code();
    }
}

}  // namespace

Exit WriteToPorts(const ParameterBlock& deviceBlock, const std::vector<PortName>& ports,
                  const WriteOptions& options, ProgressBoard& board) {
    std::vector<Exit> outcomes(ports.size(), Exit::Done);
    {
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i < ports.size(); ++i)
            workers.emplace_back([&, i] {
                outcomes[i] = WriteOnePort(deviceBlock, ports[i], options, board, static_cast<int>(i));
            });
    }
    Exit worst = Exit::Done;
    for (Exit outcome : outcomes) worst = Worst(worst, outcome);
    return worst;
}

}  // namespace kavlo::cli

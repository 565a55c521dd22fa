// SPDX-License-Identifier: MIT
#include "cli/module_port.h"

#include <algorithm>

#include "app/block_bytes.h"
#include "app/module_texts.h"
#include "cli/exit_codes.h"
#include "cli/stop_signals.h"
#include "os/com_port_map.h"
#include "serial/getpar_reply.h"
#include "serial/module_protocol.h"
#include "serial/open_failure.h"

namespace kavlo::cli {

int BlockBytesSent(int frameBytesWritten) {
    return std::clamp(frameBytesWritten - kFrameHeadLength, 0, static_cast<int>(kBlockSize));
}

void ModulePort::Recorder::setStatusText(const QString& text) {
    last = text;
    if (text.startsWith(kWrittenCountText)) writtenCount = text.mid(kWrittenCountText.size()).toInt();
    next_.setStatusText(text);
}

bool ModulePort::Recorder::stopRequested() { return StopNow(); }

ModulePort::ModulePort(PortName name, LinkDisplay& display) : name_(std::move(name)), display_(display) {
    // The exchanges put the rest of the window's link settings on before each use.
    ApplyLinkSettings(com_);
    com_.SetKeepOpen(true);
    // After a signal a waiting read ends at once: closing the port ends it, and the
    // component then opens nothing again.
    com_.SetWaitTick([this] {
        if (StopRequested()) com_.ClosePort();
    });
}

void ModulePort::Open() {
    if (name_.device.empty())
        throw CommandError(Exit::CannotOpen, name_.Shown() + QStringLiteral(": ta številka COM nima naprave"));
    // What the path leads to now is the module of this transaction; the open checks that
    // the device it opened is that one, should the path be pointed elsewhere meanwhile.
    com_.SetDevice(name_.device, IdentityOfPath(name_.device));
    if (!com_.OpenPort())
        throw CommandError(Exit::CannotOpen, name_.Shown() + QStringLiteral(": vrat ni mogoče odpreti: ") +
                                                 DescribeOpenFailure(com_.LastOpenFailure()));
}

ParameterBlock ModulePort::ReadBlock() {
    QByteArray raw;
    SendCommand(com_, kGetParameters, raw, display_);
    const GetparReply reply = InterpretGetparReply(raw);
    QString problem;
    if (display_.last == kWriteErrorText)
        problem = kWriteErrorText;
    else if (raw.isEmpty())
        problem = kNotConnectedText + QStringLiteral(" (ni odgovora na GETPAR)");
    else if (!reply.usable)
        problem = QStringLiteral("odgovor KAVLO-01 na GETPAR ni blok parametrov (%1 bajtov)").arg(raw.size());
    else if (reply.block.size() < qsizetype(kBlockSize))
        problem = QStringLiteral("odgovor KAVLO-01 ne vsebuje celotnega bloka parametrov (%1 od 256 bajtov)")
                      .arg(reply.block.size());
    if (!problem.isEmpty() && StopRequested())
        throw CommandError(InterruptedExit(), name_.Shown() + QStringLiteral(": branje prekinjeno (%1)")
                                                  .arg(QLatin1String(SignalName(StopSignal()))));
    if (!problem.isEmpty()) throw CommandError(Exit::NoAnswer, name_.Shown() + QStringLiteral(": ") + problem);
    ParameterBlock block{};
    std::copy_n(reply.block.constData(), kBlockSize, reinterpret_cast<char*>(block.data()));
    return block;
}

bool ModulePort::Upload(const ParameterBlock& deviceBlock, int& written) {
    display_.writtenCount = 0;
    const bool sent = SendParameters(com_, kStoreParameters + BlockBytes(deviceBlock), display_);
    written = display_.writtenCount;
    return sent;
}

QByteArray ModulePort::SendTwice(const QByteArray& command) {
    if (StopRequested()) return {};
    return SendCommandTwice(com_, command, display_, [](const QByteArray&) { return !StopRequested(); });
}

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
#include "cli/module_port.h"

#include <algorithm>

#include "cli/config_files.h"
#include "cli/exit_codes.h"
#include "cli/printable_text.h"
#include "cli/stop_signals.h"
#include "config/block_bytes.h"
#include "os/device_identity.h"
#include "protocol/getpar_reply.h"
#include "protocol/module_protocol.h"
#include "texts/module_texts.h"
#include "texts/open_failure_text.h"

namespace kavlo::cli {
namespace {

// The upload's counts for the caller; a second signal stops it after the byte under way.
class UploadWatch final : public protocol::UploadObserver {
public:
    // Only a reference to the callback is kept, so the callback must outlive the watch. In
    // upload() it does, as the watch is a local there.
    explicit UploadWatch(const std::function<void(int)>& progress) : progress_(progress) {}
    void written(int count, bool) override { progress_(BlockBytesSent(count)); }
    bool stopRequested() override { return StopNow(); }

private:
    const std::function<void(int)>& progress_;
};

}  // namespace

int BlockBytesSent(int frameBytesWritten) {
    // The head comes off first, then the clamp covers both ends. While only head bytes are out the
    // result is 0, ten bytes past the head give 10, and the closing CR, byte 257 past the head,
    // still gives 256.
    return std::clamp(frameBytesWritten - protocol::kFrameHeadLength, 0, static_cast<int>(kBlockSize));
}

void ModulePort::open() {
    // A COM number can be valid and yet have no device behind it. This is reported before anything
    // is opened.
    if (name_.device.empty()) throw CommandError(Exit::CannotOpen, name_.Shown() + ": ta številka COM nima naprave");
    // What the path leads to now is the module of this transaction; the open checks that
    // the device it opened is that one, should the path be pointed elsewhere meanwhile.
    const auto identity = IdentityOfPath(name_.device);
    OpenFailure failure;
    std::unique_ptr<SerialPort> port =
        OpenSerialPort(name_.device, LineSettings{}, &failure, identity ? &*identity : nullptr);
    if (!port)
        throw CommandError(Exit::CannotOpen,
                           name_.Shown() + ": vrat ni mogoče odpreti: " + Printable(texts::DescribeOpenFailure(failure)));
    // From here the line owns the port, and the port stays open until the line is closed, replaced
    // or destroyed.
    line_ = PortLine(std::move(port));
}

ParameterBlock ModulePort::readBlock() {
    const protocol::CommandResult result = protocol::SendCommand(line_, protocol::kGetParameters);
    // Kept before any check, so lastReply() has the raw bytes even when this method throws.
    lastReply_ = result.reply;
    const protocol::GetparReply reply = protocol::InterpretGetparReply(result.reply);
    std::string problem;
    // The first matching cause wins, so the order matters: a failed write must be named before the
    // empty reply, and an empty reply before an unusable one.
    if (result.fault == protocol::ExchangeFault::WriteFailed)
        problem = texts::kWriteErrorText;
    else if (result.reply.empty())
        problem = std::string(texts::kNotConnectedText) + " (ni odgovora na GETPAR)";
    else if (!reply.usable)
        problem = "odgovor KAVLO-01 na GETPAR ni blok parametrov (" + std::to_string(result.reply.size()) + " bajtov)";
    else if (reply.block.size() < kBlockSize)
        problem = "odgovor KAVLO-01 ne vsebuje celotnega bloka parametrov (" + std::to_string(reply.block.size()) +
                  " od 256 bajtov)";
    // A stop signal closes the line and so cuts the reply short. The trouble is then put down to
    // the signal, not the module. A whole block that arrived in spite of the signal is still
    // returned.
    if (!problem.empty() && StopRequested())
        throw CommandError(InterruptedExit(),
                           name_.Shown() + ": branje prekinjeno (" + StopName() + ")");
    if (!problem.empty()) throw CommandError(Exit::NoAnswer, name_.Shown() + ": " + problem);
    ParameterBlock block{};
    // The checks above guarantee at least kBlockSize bytes, and anything beyond them is not
    // copied.
    std::copy_n(reply.block.data(), kBlockSize, reinterpret_cast<char*>(block.data()));
    return block;
}

ParameterBlock ModulePort::readIntactBlock() {
    const ParameterBlock block = readBlock();
    try {
        CheckBlock(block, name_.Shown() + ": odgovor na GETPAR");
    } catch (const CommandError& e) {
        // The message is kept but the exit code becomes NoAnswer, since the faulty block came from
        // the module and not from a file.
        throw CommandError(Exit::NoAnswer, e.message());
    }
    return block;
}

protocol::UploadResult ModulePort::upload(const ParameterBlock& deviceBlock, const std::function<void(int)>& progress) {
    UploadWatch watch(progress);
    return protocol::UploadParameters(line_, BlockView(deviceBlock), watch);
}

std::string ModulePort::sendTwice(std::string_view word) {
    // After a signal not even the first attempt is made, and the caller sees the same empty text
    // as for a silent module.
    if (StopRequested()) return {};
    return protocol::SendCommandTwice(line_, word, [](const protocol::CommandResult&) { return !StopRequested(); })
        .reply;
}

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
// The device commands: writing the configuration to the module (verified by reading it
// back), reading the module's configuration into the panels, the firmware version, the
// reset and About; the exchanges under them, each counted so that an exit chosen while a
// reply is awaited waits for it.
#include <cmath>

#include "form/busy_scope.h"
#include "form/form.h"
#include "protocol/firmware_version.h"
#include "protocol/module_protocol.h"
#include "texts/cp1250_text.h"
#include "texts/module_texts.h"
#include "texts/write_refusal_text.h"

namespace kavlo::form {

namespace {

constexpr std::string_view kShortReply =
    " (odgovor KAVLO-01 ne vsebuje celotnega bloka parametrov, nastavitve niso spremenjene)";
constexpr std::string_view kBreak = "\n\r";

// An exchange under way for the life of this object.
class ExchangeCount {
public:
    explicit ExchangeCount(int& depth) : depth_(depth) { ++depth_; }
    ~ExchangeCount() { --depth_; }
    ExchangeCount(const ExchangeCount&) = delete;
    ExchangeCount& operator=(const ExchangeCount&) = delete;

private:
    int& depth_;
};

std::string BlockText(const ParameterBlock& block) {
    return std::string(reinterpret_cast<const char*>(block.data()), block.size());
}

Control RefusedControl(WriteRefusal refusal) {
    switch (refusal) {
        case WriteRefusal::Pin: return {FieldId::Pin};
        case WriteRefusal::AccessCode: return {FieldId::AccessCode};
        default: return {FieldId::GsmNumber, {-1, 0}};
    }
}

}  // namespace

// ---------------------------------------------------------------- the exchanges

void Form::waitSlice(bool userInput) {
    face_.advanceAnimation();
    face_.pump(userInput ? Pump::All : Pump::PaintOnly);
}

namespace {
std::string WrittenText(const protocol::CommandResult& result) {
    return result.fault == protocol::ExchangeFault::WriteFailed
               ? std::string(texts::kWriteErrorText)
               : std::string(kWrittenCountText) + std::to_string(result.written);
}
}  // namespace

// While the reply is awaited the window handles its events, Exit among them; an exit
// chosen meanwhile goes once the exchange has returned.
protocol::CommandResult Form::sendCommand(std::string_view word) {
    protocol::CommandResult result;
    {
        const ExchangeCount exchange(exchangeDepth_);
        result = protocol::SendCommand(port_.line(), word);
        setStatus(WrittenText(result));
    }
    quitIfPending();
    return result;
}

void Form::sendCommandTwice(std::string_view word, const std::function<void(const std::string&)>& onReply) {
    {
        const ExchangeCount exchange(exchangeDepth_);
        protocol::SendCommandTwice(port_.line(), word, [&](const protocol::CommandResult& result) {
            setStatus(WrittenText(result));
            onReply(result.reply);
            setStatus(std::string(kReadCountText) + std::to_string(result.reply.size()));
            return true;
        });
    }
    quitIfPending();
}

bool Form::sendParameters(std::string_view block) {
    // The upload's running count in the status text, and the progress bar of the full
    // frame's length, whatever the length of the frame sent.
    class Upload final : public protocol::UploadObserver {
    public:
        explicit Upload(Form& form) : form_(form) {}
        void written(int count, bool ofBlock) override {
            form_.setStatus(std::string(kWrittenCountText) + std::to_string(count));
            if (!ofBlock) return;
            form_.face_.setProgress(static_cast<int>(std::lround(count * 100.0 / protocol::kParameterFrameLength)));
            // The window takes no input during the upload, but it repaints: a window that
            // handles no message for a few seconds is taken for hung.
            form_.face_.pump(Pump::PaintOnly);
        }

    private:
        Form& form_;
    };
    protocol::UploadResult result;
    {
        const ExchangeCount exchange(exchangeDepth_);
        Upload upload(*this);
        result = protocol::UploadParameters(port_.line(), block, upload);
        if (result.fault == protocol::ExchangeFault::WriteFailed) setStatus(std::string(texts::kWriteErrorText));
    }
    quitIfPending();
    return result.fault == protocol::ExchangeFault::None;
}

// ---------------------------------------------------------------- write and read

void Form::write() {
    const BusyScope write(*this);
    clearUnavailableRecipients();
    const WriteRefusal refusal = refusalBeforeWrite();
    if (refusal != WriteRefusal::None) {
        face_.ask(MessageKind::Error, texts::WriteRefusalText(refusal));
        // The field it named takes what the user types next.
        face_.focusForCorrection(RefusedControl(refusal));
        return;
    }

    face_.setAnimation(false);
    face_.setProgress(0);
    face_.showProgress(true);
    const std::string block = BlockText(buildBlock(BlockMode::Device));
    // A byte that could not be written stops the upload; the read-back below then finds
    // the module's old or partial block and the write is reported as failed.
    sendParameters(block);
    face_.showProgress(false);

    const bool written = readBackAfterWrite() == block;
    face_.ask(written ? MessageKind::Information : MessageKind::Error,
              written ? texts::kWriteSucceeded : texts::kWriteFailed);
}

void Form::read() {
    // Before a read into the panels the user may keep his edits (Cancel).
    if (!unsavedChangesGuard()) return;

    const BusyScope read(*this);
    const protocol::GetparReply reply = askForBlock();
    const std::string count = std::string(kReadCountText) + std::to_string(reply.count);
    if (reply.usable && reply.block.size() < kBlockSize) {
        setStatus(count + std::string(kShortReply));
    } else if (!reply.usable || applyBlock(BlockMode::Device, reply.block)) {
        setStatus(count);
    }   // else decoding stopped at a damaged message and said so; no count then
}

protocol::GetparReply Form::askForBlock() {
    return protocol::InterpretGetparReply(sendCommand(protocol::kGetParameters).reply);
}

std::string Form::readBackAfterWrite() {
    // The save question comes as before every read, but the read-back goes on whatever
    // the answer, as it does not touch the panels.
    unsavedChangesGuard();

    const BusyScope read(*this);
    const protocol::GetparReply reply = askForBlock();
    setStatus(std::string(kReadCountText) + std::to_string(reply.count));
    return reply.usable ? reply.block : std::string();
}

// ---------------------------------------------------------------- version, reset, About

void Form::queryFirmwareVersion(VersionNotice notice) {
    const BusyScope query(*this);
    sendCommandTwice(protocol::kVersionQuery, [&](const std::string& reply) {
        if (!protocol::IsFirmwareReply(reply)) return;
        const std::string version = texts::Cp1250ToUtf8(protocol::FirmwareVersionText(reply));
        face_.setLabel(Label::Title, std::string(kTitleLabelText) + " v" + version);
        if (notice == VersionNotice::MessageBox)
            face_.ask(MessageKind::Plain, "\n\rVerzija programske opreme KAVLO-01 je " + version + "\n\r");
    });
}

void Form::reset() {
    {
        const BusyScope reset(*this);
        sendCommandTwice(protocol::kResetCommand, [&](const std::string& reply) {
            // The module greets with its presence text once it has restarted.
            if (reply.find(protocol::kPresenceText) != std::string::npos)
                face_.ask(MessageKind::Plain, texts::kResetDone);
        });
    }
    // The module has to be found again after a reset, whatever it answered.
    setModuleCommandsEnabled(false);
    face_.setLabel(Label::Port, {});
    face_.setLabel(Label::Title, kTitleLabelText);
}

void Form::about() {
    const std::string br(kBreak);
    face_.ask(MessageKind::Plain, br + "KAVLO-01" + br + "Avtor: razvojna ekipa Konfigurator KAVLO-01" + br + br +
                                      std::string(kProgramTitle) + " v" + programVersion_ + br +
                                      "Program za nastavljanje GSM modula KAVLO-01" + br);
}

}  // namespace kavlo::form

// SPDX-License-Identifier: MIT
#include "serial/link_operations.h"

#include <QtMath>

#include <optional>

#include "os/precise_wait.h"
#include "protocol/exchanges.h"
#include "protocol/reply_wait.h"
#include "serial/qt_protocol_words.h"
#include "serial/tqccom32.h"

namespace kavlo {

namespace {

// TQCCom32 as the line the exchanges drive: it opens, waits and closes as it is set to.
class ComLine final : public protocol::ModuleLine {
public:
    explicit ComLine(TQCCom32& com) : com_(com) {}
    void begin() override { ApplyLinkSettings(com_); }
    void purge() override { com_.PurgePort(); }
    int write(std::string_view bytes) override { return com_.WriteTextCount(Bytes(bytes)); }
    std::string readReply() override {
        QByteArray reply;
        com_.ReadResponse(reply);
        // View points into the local `reply`, so the bytes are copied out before it goes. The
        // length travels with them, so a zero byte in the block does not cut the reply short.
        return std::string(View(reply));
    }
    std::string readBlockReply(int fullLength, std::chrono::milliseconds quiet) override {
        QByteArray reply;
        com_.ReadBlockResponse(reply, fullLength, static_cast<int>(quiet.count()));
        return std::string(View(reply));
    }
    // The deadline is a point in time, not a length, so what the caller has spent since setting it
    // is not added to the wait.
    void waitUntil(std::chrono::steady_clock::time_point deadline) override { SleepUntil(deadline); }

private:
    TQCCom32& com_;
};

// The upload's running count in the status text, and the progress bar.
class UploadDisplay final : public protocol::UploadObserver {
public:
    explicit UploadDisplay(LinkDisplay& display) : display_(display) {}
    void written(int count, bool ofBlock) override {
        display_.setStatusText(kWrittenCountText + QString::number(count));
        // Of the full frame's length, whatever the length of the frame sent.
        if (ofBlock) display_.setProgress(qRound(count * 100.0 / kParameterFrameLength));
    }
    bool stopRequested() override { return display_.stopRequested(); }

private:
    LinkDisplay& display_;
};

// Only a failed write replaces the count; after another fault the number of bytes written still
// shows.
void ShowWritten(const protocol::CommandResult& result, LinkDisplay& display) {
    display.setStatusText(result.fault == protocol::ExchangeFault::WriteFailed
                              ? kWriteErrorText
                              : kWrittenCountText + QString::number(result.written));
}

}  // namespace

// The line refers to `com` without owning it, so the component must outlive it.
std::unique_ptr<protocol::ModuleLine> MakeComLine(TQCCom32& com) { return std::make_unique<ComLine>(com); }

void ApplyLinkSettings(TQCCom32& com) {
    com.SetAllowEvents(true);
    com.SetBaud(19200);
    com.SetHandshaking(hsNone);
    com.SetResponseTime(static_cast<int>(protocol::kResponseTime.count()));
    // The byte itself, not "#13": decoding leaves a text without a '#' as it is.
    com.SetEndOfResponse(QByteArray(1, kCr));
    com.SetShowErrors(false);
}

void SendCommand(TQCCom32& com, const QByteArray& command, QByteArray& reply, LinkDisplay& display) {
    ComLine line(com);
    const protocol::CommandResult result = protocol::SendCommand(line, View(command));
    // Set after a fault too, so the caller's earlier reply is not left in place.
    reply = Bytes(result.reply);
    ShowWritten(result, display);
}

bool SendParameters(TQCCom32& com, const QByteArray& text, LinkDisplay& display) {
    ComLine line(com);
    UploadDisplay upload(display);
    // The command word stands in for the text's first eight bytes; the block follows them.
    std::optional<std::string_view> block;
    // A text of 7 bytes leaves `block` without a value, while one of exactly 8 gives an empty
    // block and one of 264 the full 256 bytes. The view borrows from `text`, which must stay
    // unchanged until the upload returns.
    if (const std::string_view whole = View(text); whole.size() >= protocol::kStoreParameters.size())
        block = whole.substr(protocol::kStoreParameters.size());
    const protocol::UploadResult result = protocol::UploadParameters(line, block, upload);
    if (result.fault == protocol::ExchangeFault::WriteFailed) display.setStatusText(kWriteErrorText);
    return result.fault == protocol::ExchangeFault::None;
}

}  // namespace kavlo

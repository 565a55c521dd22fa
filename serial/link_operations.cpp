// SPDX-License-Identifier: MIT
#include "serial/link_operations.h"

#include <QtMath>

#include <chrono>
#include <thread>

#include "serial/getpar_reply.h"
#include "serial/module_protocol.h"
#include "serial/tqccom32.h"

namespace kavlo {

namespace {

// The module takes the block one byte at a time and needs this long between bytes.
constexpr std::chrono::milliseconds kByteGap{15};
// A full "GETPAR" reply (kParameterFrameLength) may hold the byte 13 in its block, so the
// read ends by length, or by a quiet line after a CR for the shorter reply form that ends
// in CR.
constexpr int kGetparQuietMs = 100;

}  // namespace

void ApplyLinkSettings(TQCCom32& com) {
    com.SetAllowEvents(true);
    com.SetBaud(19200);
    com.SetHandshaking(hsNone);
    com.SetResponseTime(4500);
    com.SetEndOfResponse(QByteArray(1, kCr));
    com.SetShowErrors(false);
}

void SendCommand(TQCCom32& com, const QByteArray& command, QByteArray& reply, LinkDisplay& display) {
    ApplyLinkSettings(com);
    const QByteArray frame = CommandFrame(command);
    com.PurgePort();
    const std::int32_t written = com.WriteTextCount(frame);
    if (command == kGetParameters) {
        com.ReadBlockResponse(reply, kParameterFrameLength, kGetparQuietMs);
        reply = GetparReplyIn(reply);
    } else {
        com.ReadResponse(reply);
    }
    display.setStatusText(written == 0 ? kWriteErrorText : kWrittenCountText + QString::number(written));
}

bool SendParameters(TQCCom32& com, const QByteArray& text, LinkDisplay& display) {
    ApplyLinkSettings(com);
    const QByteArray frame = CommandFrame(text);
    com.PurgePort();
    display.setStatusText(kWrittenCountText + QString::number(0));
    // SOH and the command word go whole, standing in for the frame's head (the first
    // eight bytes of `text`); the rest goes byte by byte.
    std::int32_t count = com.WriteTextCount(kSoh + kStoreParameters);
    display.setStatusText(kWrittenCountText + QString::number(count));
    if (count == 0) {
        // Without the command word the module would take the block for garbage.
        display.setStatusText(kWriteErrorText);
        return false;
    }
    for (qsizetype i = kFrameHeadLength; i < frame.size(); ++i) {
        const std::int32_t written = com.WriteTextCount(frame.mid(i, 1));
        const auto t1 = std::chrono::steady_clock::now();
        count += written;
        display.setStatusText(kWrittenCountText + QString::number(count));
        // Of the full frame's length, whatever the length of the frame sent.
        display.setProgress(qRound(count * 100.0 / kParameterFrameLength));
        if (written == 0) {
            display.setStatusText(kWriteErrorText);
            return false;
        }
        if (i + 1 < frame.size() && display.stopRequested()) return false;
        std::this_thread::sleep_until(t1 + kByteGap);
    }
    return true;
}

}  // namespace kavlo

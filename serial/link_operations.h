// SPDX-License-Identifier: MIT
// The exchanges with the module (protocol/exchanges.h) on TQCCom32: the link settings, one
// command with its reply, a command sent twice, and the paced upload of the parameters.
// They show their counts and errors through a LinkDisplay (the window passes its status
// bar and progress bar).
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include "protocol/exchanges.h"

#include "texts/module_texts.h"

namespace kavlo {

class TQCCom32;

class LinkDisplay {
public:
    virtual ~LinkDisplay() = default;
    virtual void setStatusText(const QString& text) = 0;
    virtual void setProgress(int percent) = 0;
    // Asked after every byte of the upload: true stops it there (the command line's
    // second Ctrl+C). The window never stops an upload half-way.
    virtual bool stopRequested() { return false; }
};

inline const QString kWrittenCountText = QStringLiteral("število zapisanih znakov: ");
inline const QString kReadCountText = QStringLiteral("število prebranih znakov: ");
inline const QString kWriteErrorText = QString::fromUtf8(texts::kWriteErrorText.data(), texts::kWriteErrorText.size());

// AllowEvents true, Baud 19200, hsNone, the module's response time, EndOfResponse CR,
// ShowErrors false.
void ApplyLinkSettings(TQCCom32& com);

// TQCCom32 as the line the exchanges drive (protocol/exchanges.h): it opens, waits and
// closes as it is set to, and puts on the link settings as each exchange begins.
std::unique_ptr<protocol::ModuleLine> MakeComLine(TQCCom32& com);

// Sends SOH + command + CR and reads the reply (until CR or the response time; a "GETPAR" reply
// until the whole block has arrived, and only the reply itself: see GetparReplyIn).
// Status: the write count, or the write error.
void SendCommand(TQCCom32& com, const QByteArray& command, QByteArray& reply, LinkDisplay& display);

// SendCommand, and once more when the reply was empty. `onReply` sees every reply after its
// status text is shown; false from it ends the attempts. Returns the last reply.
QByteArray SendCommandTwice(TQCCom32& com, const QByteArray& command, LinkDisplay& display,
                            const std::function<bool(const QByteArray&)>& onReply);

// Sends SOH "STOREPAR" in one write, then every byte of `text` after its first 8 and a
// CR, one byte per write, at least 15 ms apart, with the running count 9, 10, ... and the
// progress count * 100 / 266. A byte that cannot be written stops the upload with the
// write error in the status text; returns false then, and also when the display asks
// it to stop (no error shown: the caller knows why).
bool SendParameters(TQCCom32& com, const QByteArray& text, LinkDisplay& display);

}  // namespace kavlo

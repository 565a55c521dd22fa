// SPDX-License-Identifier: MIT
// The exchanges with the module (protocol/exchanges.h) on TQCCom32: the link settings, one
// command with its reply and the paced upload of the parameters.
// They show their counts and errors, in the form's words, through a LinkDisplay (the
// serial tests and the upload benchmark pass theirs; the window's form shows its own).
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "form/form.h"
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

inline const QString kWrittenCountText =
    QString::fromUtf8(form::kWrittenCountText.data(), static_cast<qsizetype>(form::kWrittenCountText.size()));
inline const QString kReadCountText =
    QString::fromUtf8(form::kReadCountText.data(), static_cast<qsizetype>(form::kReadCountText.size()));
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

// Sends SOH "STOREPAR" in one write, then every byte of `text` after its first 8 and a
// CR, one byte per write, at least 15 ms apart, with the running count 9, 10, ... and the
// progress count * 100 / 266. A byte that cannot be written stops the upload with the
// write error in the status text; returns false then, and also when the display asks
// it to stop (no error shown: the caller knows why).
bool SendParameters(TQCCom32& com, const QByteArray& text, LinkDisplay& display);

}  // namespace kavlo

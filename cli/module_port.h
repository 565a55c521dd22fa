// SPDX-License-Identifier: MIT
// One port named on the command line and the module on it, driven through the window's
// serial component and exchanges: the same link settings, framing and pacing. Unlike the
// window, a port is one transaction: opened once, then held open and locked (flock,
// TIOCEXCL, the UUCP lock file) from the backup read through the upload to the read-back,
// so no byte goes to another device and no other program gets in between.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

#include "cli/port_names.h"
#include "config/parameter_block.h"
#include "serial/link_operations.h"
#include "serial/tqccom32.h"

namespace kavlo::cli {

// Of the upload's frame bytes written, those of the block itself (its head and its closing
// CR are not counted): 0 to 256.
int BlockBytesSent(int frameBytesWritten);

class ModulePort {
public:
    // `display` sees the counts and errors of every exchange, as the window's status bar does.
    ModulePort(PortName name, LinkDisplay& display);

    const PortName& name() const { return name_; }

    // Opens the port, taking the identity of the device it leads to, and holds it until
    // this object goes. Throws CommandError (CannotOpen) with the open's own reason.
    void Open();

    // The module's block in device mode, as it answers "GETPAR"; not checked. Throws
    // CommandError (NoAnswer) when the reply carries no whole block.
    ParameterBlock ReadBlock();

    // "STOREPAR" and the block, byte by byte at the module's pace. False when a byte
    // could not be written or a second signal came (the upload stops there); `written`
    // is the count of the frame's bytes that went out.
    bool Upload(const ParameterBlock& deviceBlock, int& written);

    // A command whose first empty reply earns a second attempt, as the window does for
    // "VER?" and "RESET" (none after a signal). Returns the last reply, empty when the
    // module stayed silent.
    QByteArray SendTwice(const QByteArray& command);

private:
    // Forwards to the caller's display and keeps the last status text.
    class Recorder : public LinkDisplay {
    public:
        explicit Recorder(LinkDisplay& next) : next_(next) {}
        void setStatusText(const QString& text) override;
        void setProgress(int percent) override { next_.setProgress(percent); }
        bool stopRequested() override;
        QString last;
        int writtenCount = 0;

    private:
        LinkDisplay& next_;
    };

    PortName name_;
    Recorder display_;
    TQCCom32 com_;
};

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
// One port named on the command line and the module on it, driven through the window's
// serial component and exchanges: the same link settings, framing and pacing.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

#include "cli/port_names.h"
#include "config/parameter_block.h"
#include "serial/link_operations.h"
#include "serial/tqccom32.h"

namespace kavlo::cli {

class ModulePort {
public:
    // `display` sees the counts and errors of every exchange, as the window's status bar does.
    ModulePort(PortName name, LinkDisplay& display);

    const PortName& name() const { return name_; }

    // Throws CommandError (CannotOpen) with the reason when the port cannot be opened.
    void RequireOpenable();

    // The module's block in device mode, as it answers "GETPAR"; not checked. Throws
    // CommandError (NoAnswer) when the reply carries no whole block.
    ParameterBlock ReadBlock();

    // "STOREPAR" and the block, byte by byte at the module's pace. False when a byte
    // could not be written (the upload stops there); `written` is the count that went out.
    bool Upload(const ParameterBlock& deviceBlock, int& written);

    // A command whose first empty reply earns a second attempt, as the window does for
    // "VER?" and "RESET". Returns the last reply, empty when the module stayed silent.
    QByteArray SendTwice(const QByteArray& command);

private:
    // Forwards to the caller's display and keeps the last status text.
    class Recorder : public LinkDisplay {
    public:
        explicit Recorder(LinkDisplay& next) : next_(next) {}
        void setStatusText(const QString& text) override;
        void setProgress(int percent) override { next_.setProgress(percent); }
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

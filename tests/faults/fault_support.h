// SPDX-License-Identifier: MIT
// Shared by the fault tests: the simulated module behind a link that stays COM1 when the
// module is replaced, the window with scripted dialogs, and what the window shows.
#pragma once

#include <QAction>
#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QObject>
#include <QProgressBar>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "app/tform1.h"
#include "config/parameter_block.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "app/widgets/search_animation.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/sim_process.h"
#include "tests/support/window_fixture.h"

namespace kavlo::test {

inline const QString kConnected = QStringLiteral("KAVLO-01 je priključen na COM1");
inline const QString kNotConnected = QStringLiteral("KAVLO-01 ni priključen");

// COM1 is a symbolic link that every module started here takes over, as an adapter
// plugged in again under the same name.
class ModuleOnCom1 {
public:
    ModuleOnCom1() { SetComPorts({devicePath()}); }

    // Ends the module running so far (if any) and starts one with `arguments`.
    bool start(const QStringList& arguments = {}) {
        sim_.reset();
        sim_ = std::make_unique<SimProcess>(QStringList{"--link", devicePath()} + arguments);
        return sim_->started();
    }
    SimProcess& sim() { return *sim_; }
    QString devicePath() const { return dir_.filePath(LinkName(QStringLiteral("COM1"))); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<SimProcess> sim_;
};

// The module's configuration, different from what the panels show at first; its call
// duration of 13 minutes puts a CR inside the block.
inline QByteArray ModuleBlock() {
    Configuration c = NewConfiguration();
    c.gsmNumber[0] = "38641999888";
    c.pin = "4321";
    c.accessCode = "1111";
    c.callMinutes = 13;
    return BlockBytes(EncodeParameterBlock(c, BlockMode::Device));
}

// ModuleBlock() in a file in `dir`, for the simulated module's --block-file; empty when
// it could not be written.
inline QString ModuleBlockFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("module.bin"));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ModuleBlock()) == 256 ? path : QString();
}

// Every text the status bar showed, in order.
class StatusTexts {
public:
    explicit StatusTexts(TForm1& w) {
        QObject::connect(w.StatusBar1, &QStatusBar::messageChanged, &context_,
                         [this](const QString& text) { texts << text; });
    }
    QStringList texts;

private:
    QObject context_;   // its end cuts the connection
};

// A later command that needs the module: the version from the menu, with its message.
inline bool VersionCommandWorks(TForm1& w, ScriptedDialogs& dialogs) {
    dialogs.clear();
    w.VerzijaprogramskeopremeKAVLO011->trigger();
    return dialogs.texts() == QStringList{QStringLiteral("\n\rVerzija programske opreme KAVLO-01 je 2.3\n\r")};
}

}  // namespace kavlo::test

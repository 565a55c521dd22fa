// SPDX-License-Identifier: MIT
// The window shell where ports stay silent: each silent port costs the full wait of the
// search (4000 ms) or of a command (4500 ms), so there are only a few of these cases.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <set>
#include <vector>

#include "app/tform1.h"
#include "app/widgets/search_animation.h"
#include "serial/tqccom32.h"
#include "tests/app/shell_support.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/sim_process.h"
#include "tests/support/window_fixture.h"

using kavlo::MessageKind;
using kavlo::TForm1;
using kavlo::test::CommandState;
using kavlo::test::LabelColour;
using kavlo::test::ReceivedCommands;
using kavlo::test::ScriptedDialogs;
using kavlo::test::SimProcess;
using kavlo::test::StatusText;

namespace {

const QString kTitle = QStringLiteral("Konfiguriranje parametrov KAVLO-01");
constexpr int kSearchTimeoutMs = 40000;

std::unique_ptr<SimProcess> StartSim(const QStringList& arguments) {
    auto sim = std::make_unique<SimProcess>(arguments);
    if (!sim->started()) qFatal("kavlo01-sim did not start");
    return sim;
}

// Records the frames the animation paints while the window's thread is blocked in a
// scan (a read that processes no events).
class BlockedPaints : public QObject {
public:
    BlockedPaints(kavlo::SearchAnimation* animation, const kavlo::TQCCom32* com) : animation_(animation), com_(com) {
        animation->installEventFilter(this);
    }
    std::set<int> frames;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && com_->InUse() && !com_->AllowEvents())
            frames.insert(animation_->currentFrame());
        return false;
    }

private:
    kavlo::SearchAnimation* animation_;
    const kavlo::TQCCom32* com_;
};

class ShellWaitTest : public QObject {
    Q_OBJECT

    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    std::vector<std::unique_ptr<SimProcess>> sims_;

    TForm1& NewWindow() {
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        return *window_;
    }

private slots:
    void cleanup() {
        window_.reset();
        sims_.clear();
    }

    // COM1 and COM2 open but stay silent, the module is on COM3.
    void searchPassesSilentPorts() {
        sims_.push_back(StartSim({"--silent"}));
        sims_.push_back(StartSim({"--silent"}));
        sims_.push_back(StartSim({"--version", "3.14"}));
        kavlo::test::SetComPorts({sims_[0]->path(), sims_[1]->path(), sims_[2]->path()});
        TForm1& w = NewWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        BlockedPaints paints(w.Animate1, w.qCOM);

        w.PoisciKAVLO011->trigger();
        QCOMPARE(w.LabelPort->text(), QStringLiteral("iščem KAVLO-01 ..."));
        QTRY_COMPARE_WITH_TIMEOUT(w.LabelPort->text(), QStringLiteral("KAVLO-01 je priključen na COM3"),
                                  kSearchTimeoutMs);
        QCOMPARE(LabelColour(w.LabelPort), QColor(0, 0, 128));
        QCOMPARE(w.Label1->text(), kTitle + " v3.14");
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
        QVERIFY(dialogs_.messages.empty());
        QVERIFY(ReceivedCommands(*sims_[0]).isEmpty());   // listened to only
        QVERIFY(ReceivedCommands(*sims_[1]).isEmpty());
        QCOMPARE(ReceivedCommands(*sims_[2]), (QStringList{"LDPEE", "VER?"}));
        // Eight seconds of blocked listening: the animation went on drawing new frames.
        QVERIFY2(paints.frames.size() >= 2, qPrintable(QString::number(paints.frames.size())));
    }

    void manualChoiceOfASilentPort() {
        sims_.push_back(StartSim({"--silent"}));
        kavlo::test::SetComPorts({sims_[0]->path()});
        TForm1& w = NewWindow();
        w.SetModuleCommandsEnabled(true);   // as after an earlier search
        dialogs_.portAnswers.push_back({0, true});
        w.RonodoloiCOMport1->trigger();
        QCOMPARE(w.LabelPort->text(), QStringLiteral("KAVLO-01 ni priključen"));
        QCOMPARE(LabelColour(w.LabelPort), QColor(255, 0, 0));
        QCOMPARE(CommandState(w), QStringLiteral("110000"));
        QCOMPARE(w.Label1->text(), kTitle);
        QVERIFY(dialogs_.messages.empty());
    }

    // The first "VER?" meets a silent module; COM1 is a link that is turned to another
    // module while the reply is awaited. The second attempt belongs to the same command,
    // which holds to the device it began on: nothing goes to the other module, and the
    // status bar says the port's device is gone.
    void versionAsksAgainOnlyOnTheDeviceItBeganOn() {
        sims_.push_back(StartSim({"--silent"}));
        sims_.push_back(StartSim({"--version", "5.5"}));
        QTemporaryDir dir;
        const QString com1 = dir.filePath(kavlo::test::LinkName(QStringLiteral("COM1")));
        QVERIFY(QFile::link(sims_[0]->path(), com1));
        kavlo::test::SetComPorts({com1});
        TForm1& w = NewWindow();
        w.SetModuleCommandsEnabled(true);
        bool turned = false;
        w.qCOM->SetWaitTick([&] {
            if (turned || !w.ExchangeRunning()) return;
            turned = QFile::remove(com1) && QFile::link(sims_[1]->path(), com1);
        });

        w.VerzijaprogramskeopremeKAVLO011->trigger();
        QVERIFY(turned);
        QCOMPARE(ReceivedCommands(*sims_[0]), QStringList{"VER?"});
        QCOMPARE(ReceivedCommands(*sims_[1]), QStringList{});
        QVERIFY(dialogs_.texts().isEmpty());
        QCOMPARE(w.Label1->text(), kTitle);
        QVERIFY2(StatusText(w).endsWith(QStringLiteral("): naprava ne obstaja")), qPrintable(StatusText(w)));
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
    }

    // A reply that is not empty but no firmware answer (bytes without CR, and no presence
    // text to end them): one attempt.
    void versionReplyWithoutFirmware() {
        sims_.push_back(StartSim({"--garbage", "--presence-ms", "0"}));
        kavlo::test::SetComPorts({sims_[0]->path()});
        TForm1& w = NewWindow();
        w.SetModuleCommandsEnabled(true);
        w.VerzijaprogramskeopremeKAVLO011->trigger();
        QCOMPARE(ReceivedCommands(*sims_[0]), QStringList{"VER?"});
        QVERIFY(dialogs_.messages.empty());
        QCOMPARE(w.Label1->text(), kTitle);
        QCOMPARE(StatusText(w), QStringLiteral("število prebranih znakov: 18"));
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
    }

    void resetOfASilentModule() {
        sims_.push_back(StartSim({"--silent"}));
        kavlo::test::SetComPorts({sims_[0]->path()});
        TForm1& w = NewWindow();
        w.SetModuleCommandsEnabled(true);
        w.LabelPort->setText(QStringLiteral("KAVLO-01 je priključen na COM1"));
        w.Label1->setText(kTitle + " v2.3");
        w.ResetiranjeKAVLO011->trigger();
        QCOMPARE(ReceivedCommands(*sims_[0]), (QStringList{"RESET", "RESET"}));
        QVERIFY(dialogs_.messages.empty());
        QCOMPARE(StatusText(w), QStringLiteral("število prebranih znakov: 0"));
        QCOMPARE(CommandState(w), QStringLiteral("110000"));
        QVERIFY(w.LabelPort->text().isEmpty());
        QCOMPARE(w.Label1->text(), kTitle);
    }
};

}  // namespace

QTEST_MAIN(ShellWaitTest)
#include "shell_wait_test.moc"

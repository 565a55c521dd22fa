// SPDX-License-Identifier: MIT
// The module prints its own lines (its presence text) right before and after an answer,
// and a dialog opened while the answer is awaited lets them pile up in the port with it.
// Reading, writing and the version query still take the answer alone.
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "app/shell_texts.h"
#include "app/tform1.h"
#include "serial/tqccom32.h"
#include "tests/faults/fault_support.h"

using kavlo::MessageKind;
using kavlo::TForm1;
using namespace kavlo::test;

namespace {

enum class Command { Read, Write, Version };

class PresenceLinesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<ModuleOnCom1> module_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;

private slots:
    void cleanup() {
        window_.reset();
        module_.reset();
    }

    void dialogOpenDuringTheWait_data() {
        QTest::addColumn<Command>("command");
        QTest::newRow("read") << Command::Read;
        QTest::newRow("write") << Command::Write;
        QTest::newRow("version") << Command::Version;
    }
    void dialogOpenDuringTheWait() {
        QFETCH(Command, command);
        const QString blockFile = ModuleBlockFile(dir_);
        QVERIFY(!blockFile.isEmpty());
        module_ = std::make_unique<ModuleOnCom1>();
        QVERIFY(module_->start({"--presence-around-replies", "--presence-ms", "300", "--reply-delay-ms", "1500",
                                "--block-file", blockFile}));
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        TForm1& w = *window_;
        w.SetModuleCommandsEnabled(true);   // as after a search
        FillPanels(w);
        const QByteArray panels = PanelBytes(w);

        // "O avtorju" chosen during the wait and closed 3 s later, long after the answer
        // and the presence lines behind it have come.
        bool aboutRequested = false;
        bool aboutDuringWait = false;
        w.qCOM->SetWaitTick([&] {
            if (aboutRequested || !w.qCOM->AllowEvents()) return;
            aboutRequested = true;
            QMetaObject::invokeMethod(&w, [&w] { w.Oavtorju1->trigger(); }, Qt::QueuedConnection);
        });
        dialogs_.onMessage = [&](const ShownMessage& m) {
            if (m.kind != MessageKind::Plain || !w.qCOM->InUse()) return;
            aboutDuringWait = true;
            QThread::msleep(3000);
        };

        switch (command) {
        case Command::Read:
            w.PrenospodatkovizKAVLO011->trigger();
            QCOMPARE(StatusText(w), QStringLiteral("število prebranih znakov: 257"));
            QCOMPARE(PanelBytes(w), ModuleBlock());
            break;
        case Command::Write:
            w.PrenospodatkovvKAVLO011->trigger();
            QCOMPARE(dialogs_.messages.back().text, kWriteSucceeded);
            QCOMPARE(module_->sim().storedBlock(), panels);
            QCOMPARE(StatusText(w), QStringLiteral("število prebranih znakov: 257"));
            break;
        case Command::Version:
            w.VerzijaprogramskeopremeKAVLO011->trigger();
            QCOMPARE(w.Label1->text(), kavlo::kTitleLabelText + QStringLiteral(" v2.3"));
            QCOMPARE(dialogs_.messages.back().text,
                     QStringLiteral("\n\rVerzija programske opreme KAVLO-01 je 2.3\n\r"));
            break;
        }
        QVERIFY(aboutDuringWait);
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
    }
};

}  // namespace

QTEST_MAIN(PresenceLinesTest)
#include "presence_lines_test.moc"

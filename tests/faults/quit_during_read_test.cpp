// SPDX-License-Identifier: MIT
// Ending the program while the module's answer to GETPAR is awaited. The window handles
// its events during the wait, so the user may edit, then choose Exit or close the window.
// The unsaved-changes question comes at once; Cancel (or a save that does not complete)
// keeps the program running with the edits; otherwise the read is let finish and the
// program ends after it.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "app/tform1.h"
#include "config/parameter_block.h"
#include "serial/tqccom32.h"
#include "tests/faults/fault_support.h"
#include "tests/support/window_access.h"

using kavlo::DialogButton;
using kavlo::TForm1;
using namespace kavlo::test;

namespace {

const QString kNotSaved = QStringLiteral("Konfiguracija ni shranjena.\n\rAli jo želiš shraniti zdaj?");
const QString kEditedNumber = QStringLiteral("38640555666");

enum class End { Exit, Close };
enum class Answer { Cancel, No, YesSaved, YesSaveCancelled };

class QuitDuringReadTest : public QObject {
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

    void endDuringTheWait_data() {
        QTest::addColumn<End>("end");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("close, Cancel, silent module") << End::Close << Answer::Cancel;
        QTest::newRow("Exit, No") << End::Exit << Answer::No;
        QTest::newRow("close, Yes, saved") << End::Close << Answer::YesSaved;
        QTest::newRow("Exit, Yes, save dialog cancelled") << End::Exit << Answer::YesSaveCancelled;
    }
    void endDuringTheWait() {
        QFETCH(End, end);
        QFETCH(Answer, answer);
        const QString blockFile = ModuleBlockFile(dir_);
        QVERIFY(!blockFile.isEmpty());
        // A silent module makes the full wait; otherwise a slow one, so that the end is
        // asked for while its answer is still on the way.
        module_ = std::make_unique<ModuleOnCom1>();
        QVERIFY(module_->start(answer == Answer::Cancel
                                   ? QStringList{"--silent"}
                                   : QStringList{"--reply-delay-ms", "400", "--block-file", blockFile}));
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        TForm1& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));   // the first activation is behind us
        w.SetModuleCommandsEnabled(true);
        FillPanels(w);

        const QString saved = dir_.filePath(QStringLiteral("shranjena.kavlo"));
        switch (answer) {
        case Answer::Cancel: dialogs_.answers = {DialogButton::Cancel}; break;
        case Answer::No: dialogs_.answers = {DialogButton::No}; break;
        case Answer::YesSaved:
            dialogs_.answers = {DialogButton::Yes};
            dialogs_.fileAnswers = {{true, saved, 1}};
            break;
        case Answer::YesSaveCancelled:
            // Then the read, still wanting to spread its block, asks again: Cancel.
            dialogs_.answers = {DialogButton::Yes, DialogButton::Cancel};
            break;
        }

        bool asked = false;
        bool hiddenDuringExchange = false;
        w.qCOM->SetWaitTick([&] {
            if (!w.ExchangeRunning()) return;
            if (!asked) {
                asked = true;
                Panels(w).Edit_GSM[1]->setText(kEditedNumber);   // typed while waiting
                // As the user's choice: handled by the event processing of the wait.
                QMetaObject::invokeMethod(
                    &w, [&w, end] { end == End::Exit ? w.Izhod1->trigger() : void(w.close()); },
                    Qt::QueuedConnection);
            } else if (!w.isVisible()) {
                hiddenDuringExchange = true;
            }
        });

        w.PrenospodatkovizKAVLO011->trigger();
        QVERIFY(asked);
        QVERIFY(!hiddenDuringExchange);

        const bool ends = answer == Answer::No || answer == Answer::YesSaved;
        if (ends) {
            QTRY_VERIFY(!w.isVisible());
            // The read finished first: the module's block was spread.
            QCOMPARE(PanelBytes(w), ModuleBlock());
            QCOMPARE(dialogs_.texts(), QStringList{kNotSaved});
        } else {
            QTest::qWait(100);
            QVERIFY(w.isVisible());
            QVERIFY(w.IsModified());
            QCOMPARE(Panels(w).Edit_GSM[1]->text(), kEditedNumber);
            QCOMPARE(dialogs_.texts(), answer == Answer::Cancel ? QStringList{kNotSaved}
                                                               : (QStringList{kNotSaved, kNotSaved}));
            QCOMPARE(CommandState(w), QStringLiteral("111111"));
        }
        if (answer == Answer::YesSaved) {
            // The save took the edit made during the wait.
            QFile file(saved);
            QVERIFY(file.open(QIODevice::ReadOnly));
            kavlo::ParameterBlock block{};
            const QByteArray bytes = file.readAll();
            QCOMPARE(bytes.size(), 256);
            std::copy(bytes.begin(), bytes.end(), block.begin());
            const kavlo::DecodeResult decoded = kavlo::DecodeParameterBlock(block, kavlo::BlockMode::File);
            QCOMPARE(QString::fromStdString(decoded.configuration.gsmNumber[1]), kEditedNumber);
        }
        QVERIFY(module_->sim().readStateFile(QStringLiteral("commands.log")).contains("GETPAR"));
    }

    // The write's read-back is such a wait too. The write still tells its result before
    // the program ends.
    void exitDuringTheReadBackOfAWrite() {
        module_ = std::make_unique<ModuleOnCom1>();
        QVERIFY(module_->start({"--reply-delay-ms", "400"}));
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        TForm1& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.SetModuleCommandsEnabled(true);
        FillPanels(w);

        bool asked = false;
        w.qCOM->SetWaitTick([&] {
            if (!w.ExchangeRunning() || asked) return;
            asked = true;
            QMetaObject::invokeMethod(&w, [&w] { w.Izhod1->trigger(); }, Qt::QueuedConnection);
        });
        bool visibleWithResult = false;
        dialogs_.onMessage = [&](const ShownMessage&) { visibleWithResult = w.isVisible(); };

        w.PrenospodatkovvKAVLO011->trigger();
        QVERIFY(asked);
        QCOMPARE(dialogs_.texts(), QStringList{kWriteSucceeded});
        QVERIFY2(visibleWithResult, "the window was gone before the write told its result");
        QTRY_VERIFY(!w.isVisible());
    }
};

}  // namespace

QTEST_MAIN(QuitDuringReadTest)
#include "quit_during_read_test.moc"

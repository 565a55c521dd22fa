// SPDX-License-Identifier: MIT
// Ending the program while a device exchange waits: the window processes events during
// the wait, so Exit or closing the window can come in the middle of it. The program ends
// only after the exchange has returned and the command has gone on with its reply.
#include <QAction>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

#include "app/tform1.h"
#include "serial/tqccom32.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/sim_process.h"

using kavlo::TForm1;
using kavlo::test::ScriptedDialogs;
using kavlo::test::SimProcess;

namespace {

class ShellQuitTest : public QObject {
    Q_OBJECT

    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    std::unique_ptr<SimProcess> sim_;

private slots:
    void cleanup() {
        window_.reset();
        sim_.reset();
    }

    void endsAfterTheExchange_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("request from the window") << 0;
        QTest::newRow("Exit from the menu") << 1;
        QTest::newRow("closing the window") << 2;
    }
    void endsAfterTheExchange() {
        QFETCH(int, how);
        // A slow module, so the end is asked for while its reply is still awaited.
        sim_ = std::make_unique<SimProcess>(QStringList{"--version", "1.2", "--reply-delay-ms", "400"});
        QVERIFY(sim_->started());
        kavlo::test::SetComPorts({sim_->path()});
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        TForm1& w = *window_;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SetModuleCommandsEnabled(true);

        const std::function<void()> endNow[] = {
            [&w] { w.RequestQuitAfterExchange(); },
            [&w] { w.Izhod1->trigger(); },
            [&w] { w.close(); },
        };
        bool asked = false;
        bool closedDuringExchange = false;
        w.qCOM->SetWaitTick([&] {
            if (!w.ExchangeRunning()) return;
            if (!asked) {
                asked = true;
                // As a user's choice: handled by the event processing of the wait.
                QMetaObject::invokeMethod(&w, endNow[how], Qt::QueuedConnection);
            } else if (!w.isVisible()) {
                closedDuringExchange = true;
            }
        });
        bool visibleWithReply = false;
        dialogs_.onMessage = [&](const kavlo::test::ShownMessage&) { visibleWithReply = w.isVisible(); };

        w.VerzijaprogramskeopremeKAVLO011->trigger();
        QVERIFY(asked);
        QVERIFY(!closedDuringExchange);
        QVERIFY2(visibleWithReply, "the command went on with its reply before the end");
        QCOMPARE(w.Label1->text(), QStringLiteral("Konfiguriranje parametrov KAVLO-01 v1.2"));
        QTRY_VERIFY(!w.isVisible());
    }

    void requestWithoutExchangeEndsAtOnce() {
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->RequestQuitAfterExchange();
        QTRY_VERIFY(!window_->isVisible());
    }
};

}  // namespace

QTEST_MAIN(ShellQuitTest)
#include "shell_quit_test.moc"

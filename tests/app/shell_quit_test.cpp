// SPDX-License-Identifier: MIT
// Ending the program while a device exchange waits: the window processes events during
// the wait, so Exit or closing the window can come in the middle of it. The program ends
// only after the exchange has returned and the command has gone on with its reply.
#include <QAction>
#include <QLabel>
#include <QtTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>

#include "app/quit_on_signals.h"
#include "app/tform1.h"
#include "os/posix/uucp_lock.h"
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

    // A logout or shutdown (SIGHUP, SIGTERM) in the middle of an exchange: the exchange
    // returns, the event loop ends with 128 + the signal, and once the window has gone no
    // lock file and no exclusive mode of the port are left.
    void terminationSignalEndsAfterTheExchange_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void terminationSignalEndsAfterTheExchange() {
        QFETCH(int, signal);
        sim_ = std::make_unique<SimProcess>(QStringList{"--version", "1.2", "--reply-delay-ms", "400"});
        QVERIFY(sim_->started());
        const std::string device = sim_->path().toStdString();
        kavlo::test::SetComPorts({sim_->path()});
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        TForm1& w = *window_;
        w.SetModuleCommandsEnabled(true);
        const kavlo::QuitOnSignals quitOnSignals;
        bool raised = false;
        bool lockHeld = false;
        w.qCOM->SetWaitTick([&] {
            if (raised || !w.ExchangeRunning()) return;
            raised = true;
            lockHeld = ::access(kavlo::UucpLock::FileFor(device, kavlo::kLockDirectory).c_str(), F_OK) == 0;
            ::raise(signal);
        });
        QTimer::singleShot(0, &w, [&w] { w.VerzijaprogramskeopremeKAVLO011->trigger(); });
        QCOMPARE(QCoreApplication::exec(), 128 + signal);
        QVERIFY(raised);
        QCOMPARE(w.Label1->text(), QStringLiteral("Konfiguriranje parametrov KAVLO-01 v1.2"));
        window_.reset();
        if (lockHeld) QVERIFY(::access(kavlo::UucpLock::FileFor(device, kavlo::kLockDirectory).c_str(), F_OK) != 0);
        const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(fd >= 0);
        int exclusive = -1;
        QCOMPARE(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
        ::close(fd);
        QCOMPARE(exclusive, 0);
    }
};

}  // namespace

QTEST_MAIN(ShellQuitTest)
#include "shell_quit_test.moc"

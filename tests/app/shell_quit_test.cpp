// SPDX-License-Identifier: MIT
// Ending the program while a device exchange waits: the window processes events during
// the wait, so Exit or closing the window can come in the middle of it. The program ends
// only after the exchange has returned and the command has gone on with its reply.
#include <QAction>
#include <QLabel>
#include <QStatusBar>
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
#include "tests/support/window_fixture.h"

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
    // returns, the command goes on to its end (a write sends its whole block and reads it
    // back), the event loop ends with 128 + the signal, and once the window has gone no
    // lock file and no exclusive mode of the port are left.
    void terminationSignalEndsAfterTheExchange_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("write");
        QTest::newRow("SIGTERM during a version query") << SIGTERM << false;
        QTest::newRow("SIGHUP during a version query") << SIGHUP << false;
        QTest::newRow("SIGTERM during a write") << SIGTERM << true;
        QTest::newRow("SIGHUP during a write") << SIGHUP << true;
    }
    void terminationSignalEndsAfterTheExchange() {
        QFETCH(int, signal);
        QFETCH(bool, write);
        sim_ = std::make_unique<SimProcess>(write ? QStringList{}
                                                  : QStringList{"--version", "1.2", "--reply-delay-ms", "400"});
        QVERIFY(sim_->started());
        const std::string device = sim_->path().toStdString();
        const std::string lockFile = kavlo::UucpLock::FileFor(device, kavlo::kLockDirectory);
        // Where the lock folder cannot be written the window takes no lock file; the
        // exclusive mode is checked all the same.
        const bool lockFolderWritable = ::access(kavlo::kLockDirectory, W_OK) == 0;
        kavlo::test::SetComPorts({sim_->path()});
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        TForm1& w = *window_;
        w.SetModuleCommandsEnabled(true);
        if (write) kavlo::test::FillPanels(w);
        const QByteArray block = kavlo::test::PanelBytes(w);
        const kavlo::QuitOnSignals quitOnSignals;
        bool raised = false;
        bool lockHeld = false;
        const auto raiseNow = [&] {
            raised = true;
            lockHeld = ::access(lockFile.c_str(), F_OK) == 0;
            ::raise(signal);
        };
        if (write) {
            // In the middle of the block: the status bar counts the bytes as they go.
            QObject::connect(w.StatusBar1, &QStatusBar::messageChanged, &w, [&](const QString& text) {
                if (!raised && text == QStringLiteral("število zapisanih znakov: 100")) raiseNow();
            });
        } else {
            w.qCOM->SetWaitTick([&] {
                if (!raised && w.ExchangeRunning()) raiseNow();
            });
        }
        QTimer::singleShot(0, &w, [&w, write] {
            (write ? w.PrenospodatkovvKAVLO011 : w.VerzijaprogramskeopremeKAVLO011)->trigger();
        });
        QCOMPARE(QCoreApplication::exec(), 128 + signal);
        QVERIFY(raised);
        if (write) {
            QCOMPARE(dialogs_.texts(), QStringList{kavlo::test::kWriteSucceeded});
            QCOMPARE(sim_->storedBlock(), block);
        } else {
            QCOMPARE(w.Label1->text(), QStringLiteral("Konfiguriranje parametrov KAVLO-01 v1.2"));
        }
        if (lockFolderWritable) QVERIFY2(lockHeld, "the command holds the port's lock file while it runs");
        window_.reset();
        QVERIFY2(::access(lockFile.c_str(), F_OK) != 0, lockFile.c_str());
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

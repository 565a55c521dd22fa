// SPDX-License-Identifier: MIT
// While the search or the manual check listens on a port, the window takes no user
// input, yet it keeps answering the window system: it repaints and handles its timers,
// so the desktop never takes it for hung. Input that arrived meanwhile waits until the
// scan is over. The events are queued the way the platform queues them, before the
// scan starts, and each records whether it was handled during the scan's wait.
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <vector>

#include "app/tform1.h"
#include "app/widgets/notifying_edit.h"
#include "serial/tqccom32.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/sim_process.h"
#include "tests/support/window_access.h"

using kavlo::TForm1;
using kavlo::test::ScriptedDialogs;
using kavlo::test::SimProcess;

namespace {

// Whether the window's thread is inside the scan's read (which takes no window events).
bool InScanWait(const TForm1& w) { return w.qCOM->InUse() && !w.qCOM->AllowEvents(); }

// Records, for the events it is told to watch, whether they came during the scan's wait.
class EventTimes : public QObject {
public:
    explicit EventTimes(const TForm1& w) : w_(w) {}
    void watch(QObject* target, QEvent::Type type, bool* duringScan, bool* seen) {
        targets_.push_back({target, type, duringScan, seen});
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* e) override {
        for (const Target& t : targets_) {
            if (t.object == object && t.type == e->type() && !*t.seen) {
                *t.seen = true;
                *t.duringScan = InScanWait(w_);
            }
        }
        return false;
    }

private:
    struct Target {
        QObject* object;
        QEvent::Type type;
        bool* duringScan;
        bool* seen;
    };
    const TForm1& w_;
    std::vector<Target> targets_;
};

// Hands the moment the port picker closes to the test, as the user would go on there.
class PickerDialogs : public ScriptedDialogs {
public:
    std::function<void()> afterPick;
    bool pickPort(kavlo::TformPickPort& form) override {
        const bool picked = ScriptedDialogs::pickPort(form);
        if (afterPick) afterPick();
        return picked;
    }
};

}  // namespace

class ScanEventsTest : public QObject {
    Q_OBJECT

private slots:
    void windowAnswersTheSystemButTakesNoInputDuringTheScan_data() {
        QTest::addColumn<bool>("manual");
        QTest::newRow("search") << false;
        QTest::newRow("manual check") << true;
    }
    void windowAnswersTheSystemButTakesNoInputDuringTheScan() {
        QFETCH(bool, manual);
        SimProcess sim({"--silent"});   // opens, says nothing: the whole wait is spent listening
        QVERIFY(sim.started());
        kavlo::test::SetComPorts({sim.path()});
        PickerDialogs dialogs;
        TForm1 w(&dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Panels(w).Edit_pin->setFocus();
        QTRY_VERIFY(Panels(w).Edit_pin->hasFocus());

        bool paintSeen = false, paintDuringScan = false;
        bool timerSeen = false, timerDuringScan = false;
        bool keySeen = false, keyDuringScan = true;
        EventTimes times(w);
        auto queueEvents = [&] {
            times.watch(w.LabelPort, QEvent::Paint, &paintDuringScan, &paintSeen);
            times.watch(Panels(w).Edit_pin, QEvent::KeyPress, &keyDuringScan, &keySeen);
            w.LabelPort->update();   // a repaint the window owes
            QTimer::singleShot(0, &w, [&] {
                timerSeen = true;
                timerDuringScan = InScanWait(w);
            });
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                w.windowHandle(), QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                w.windowHandle(), QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        };

        if (manual) {
            dialogs.portAnswers.push_back({0, true});
            dialogs.afterPick = queueEvents;
            w.RonodoloiCOMport1->trigger();
        } else {
            w.PoisciKAVLO011->trigger();
            queueEvents();
            w.TimerActivationTimer();   // what the search's one-second timer runs
        }
        QCOMPARE(w.LabelPort->text(), QStringLiteral("KAVLO-01 ni priključen"));
        QVERIFY(timerSeen && timerDuringScan);
        QVERIFY(paintSeen && paintDuringScan);
        QVERIFY(!keySeen);                   // the key press waits for the scan's end
        QTRY_VERIFY(keySeen);
        QVERIFY(!keyDuringScan);
        QCOMPARE(Panels(w).Edit_pin->text(), QStringLiteral("5"));
    }
};

QTEST_MAIN(ScanEventsTest)
#include "scan_events_test.moc"

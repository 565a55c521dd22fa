// SPDX-License-Identifier: MIT
// The window shell: menu, labels, status bar, busy and idle states, the search and the
// manual port choice, the firmware version, the reset and About; with the simulated
// module on pseudo-terminals. The cases where a port stays silent are in shell_wait_test.
#include <QAction>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "app/qt_message_text.h"
#include "app/tform1.h"
#include "app/widgets/notifying_edit.h"
#include "app/widgets/search_animation.h"
#include "program_version.h"
#include "serial/tqccom32.h"
#include "tests/app/shell_support.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/sim_process.h"
#include "tests/support/window_access.h"
#include "tests/support/window_fixture.h"

using kavlo::DialogButton;
using kavlo::DialogButtons;
using kavlo::MessageKind;
using kavlo::TForm1;
using kavlo::test::CommandState;
using kavlo::test::LabelColour;
using kavlo::test::ReceivedCommands;
using kavlo::test::ScriptedDialogs;
using kavlo::test::SimProcess;
using kavlo::test::StatusText;

namespace {

// Drives a fresh TForm1 through its menu commands and reads back the labels, the status text, the
// enabled commands and what reached the simulated module. Message boxes and the port choice go to
// a ScriptedDialogs, which hands out prepared answers and records what it was asked. A test that
// needs ports sets them first, then builds the window, then queues its answers, since building a
// window empties the script. The manual choice, the version and the reset are finished when
// trigger() returns; the search runs later from a timer and has to be waited for. After each test
// the window goes before the module it talked to.
const QString kTitle = QStringLiteral("Konfiguriranje parametrov KAVLO-01");
const QString kNotConnected = QStringLiteral("KAVLO-01 ni priključen");
// The colour of the port label tells how the module was looked for: black while searching, navy
// when the search found it, green when the manual choice did, red when the search found nothing.
const QColor kNavy(0, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
// An upper limit for the QTRY checks, not a fixed wait: they end as soon as the text fits. It has
// to stay well above the 1000 ms that TimerActivation waits before the scan begins.
constexpr int kSearchTimeoutMs = 20000;

// Qt Test runs each private slot as a test of its own. A slot ending in _data fills the table for
// the slot of the same name, and cleanup is called after every test and every table row, also
// after a failed one. Helpers therefore stay outside the slots section.
class ShellTest : public QObject {
    Q_OBJECT

    ScriptedDialogs dialogs_;
    // The window keeps a pointer to dialogs_, so dialogs_ is declared first and outlives it on
    // destruction.
    std::unique_ptr<TForm1> window_;
    std::unique_ptr<SimProcess> sim_;

    // COM1 is the simulated module started with `simArguments`; COM2 to COM4 have no device.
    TForm1& WithModule(const QStringList& simArguments = {}) {
        // The pseudo-terminal's path is known only once the simulator runs, so the order is start,
        // set the ports, build the window. qFatal ends the whole program, because QVERIFY could
        // only return from a function without a result and this one returns a reference.
        sim_ = std::make_unique<SimProcess>(simArguments);
        if (!sim_->started()) qFatal("kavlo01-sim did not start");
        kavlo::test::SetComPorts({sim_->path()});
        return NewWindow();
    }

    // Empties the script by assigning to the same object, so its address stays valid for the
    // window still held from before. Answers and callbacks have to be set after this call; those
    // set earlier are lost.
    TForm1& NewWindow() {
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        return *window_;
    }

private slots:
    // The window goes first because it may still use the module's pseudo-terminal. Both pointers
    // are empty afterwards, so a test that starts no module cannot meet the one of the test
    // before.
    void cleanup() {
        window_.reset();
        sim_.reset();
    }

    // ------------------------------------------------------------------ pure pieces
    // The window's QString face of the shown "\n\r" breaks (their rule and its cases are
    // texts/texts_test's table): a Slovenian text passes through whole.
    void messageLineBreaks() {
        // One break stands inside the text and one at its end: each "\n\r" pair becomes a single
        // "\n", and the final one is kept rather than trimmed.
        QCOMPARE(kavlo::MessageDisplayText(QStringLiteral("Napačna PIN koda!\n\rVnesti štirimestno številko.\n\r")),
                 QStringLiteral("Napačna PIN koda!\nVnesti štirimestno številko.\n"));
    }

    // Checks that advance() moves and paints by itself, which is what keeps the picture alive
    // while a scan blocks the event loop. The widget has to be exposed first, as Qt paints no
    // hidden widget.
    void animationRunsThroughItsFrames() {
        kavlo::SearchAnimation animation;
        animation.resize(80, 50);
        animation.show();
        QVERIFY(QTest::qWaitForWindowExposed(&animation));
        animation.setFrames(1, 15);
        QCOMPARE(animation.currentFrame(), 1);
        animation.advance();   // not playing: stays
        QCOMPARE(animation.currentFrame(), 1);

        // The filter counts the paint events on their way to the widget and returns false, so the
        // painting itself still happens. It is declared after the animation and thus destroyed
        // before it, which also removes the filter.
        int paints = 0;
        struct PaintCounter : QObject {
            int& count;
            explicit PaintCounter(int& c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++count;
                return false;
            }
        } counter(paints);
        animation.installEventFilter(&counter);

        animation.play();
        QVERIFY(animation.isPlaying());
        QList<int> seen;
        for (int step = 0; step < 15; ++step) {
            // qSleep blocks without processing events, so neither a timer nor a queued repaint can
            // move the frame between two calls. Whatever changes comes from advance() itself.
            QTest::qSleep(100);   // longer than a frame: each call moves on
            const int before = paints;
            animation.advance();
            QVERIFY2(paints > before, "Advance paints at once, without the event loop");
            seen << animation.currentFrame();
        }
        // Fifteen steps from frame 1 over the range 1 to 15: fourteen of them reach 15, and the
        // last one wraps to 1.
        QCOMPARE(seen, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1}));

        animation.stop();
        QTest::qSleep(100);
        animation.advance();
        // The cycle had just wrapped to 1, so a step taken after stop() would show as 2.
        QCOMPARE(animation.currentFrame(), 1);
    }

    // ------------------------------------------------------------------ the frame
    void menuItems_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        // The name serves twice, as the tag of the row and as the object name to look up.
        // Separators pass an empty caption, which menuItems does not compare; their enabled and
        // visible flags are compared like those of other items.
        auto row = [](const char* name, const char* menu, const QString& caption, bool separator, bool enabled,
                      bool visible = true) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(menu) << caption << separator
                                << enabled << visible;
        };
        row("Novakonfiguracija1", "Datoteka1", "&Nova konfiguracija", false, true);
        row("Odprikonfiguracijo1", "Datoteka1", "&Odpri konfiguracijo", false, true);
        row("Shranikonfiguracijo1", "Datoteka1", "&Shrani konfiguracijo", false, true);
        row("N2", "Datoteka1", "", true, false);
        row("Izhod1", "Datoteka1", "&Izhod", false, true);
        row("PoisciKAVLO011", "Konfiguracija1", "&Poišči KAVLO-01", false, true);
        row("N4", "Konfiguracija1", "", true, true);
        row("RonodoloiCOMport1", "Konfiguracija1", "&Ročno določi COM port", false, true);
        row("N5", "Konfiguracija1", "", true, true);
        // The four commands that talk to a module start disabled, whereas the search and the
        // manual choice are open from the beginning. CommandState shows the same split as 110000.
        row("PrenospodatkovvKAVLO011", "Konfiguracija1", "&Vpis podatkov v KAVLO-01", false, false);
        row("PrenospodatkovizKAVLO011", "Konfiguracija1", "&Branje podatkov iz KAVLO-01", false, false);
        row("N6", "Konfiguracija1", "", true, false);
        row("VerzijaprogramskeopremeKAVLO011", "Konfiguracija1", "Ver&zija programske opreme KAVLO-01", false,
            false);
        row("N7", "Konfiguracija1", "", true, false);
        row("ResetiranjeKAVLO011", "Konfiguracija1", "Re&setiranje KAVLO-01", false, false);
        row("Kazalo1", "Pomo1", "&Kazalo", false, false, false);
        row("N1", "Pomo1", "", true, true);
        row("Oavtorju1", "Pomo1", "&O avtorju", false, true);
    }
    void menuItems() {
        QFETCH(QString, name);
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(bool, separator);
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        TForm1& w = NewWindow();
        auto* parent = w.findChild<QMenu*>(menu);
        QVERIFY(parent);
        QAction* item = nullptr;
        // Looks only at the menu's own actions, not at the whole window, so an item that exists
        // but hangs in another menu counts as missing.
        for (QAction* a : parent->actions()) {
            if (a->objectName() == name) item = a;
        }
        QVERIFY2(item, "the item is in its menu");
        QCOMPARE(item->isSeparator(), separator);
        if (!separator) QCOMPARE(item->text(), caption);
        QCOMPARE(item->isEnabled(), enabled);
        QCOMPARE(item->isVisible(), visible);
    }

    // The keys run their menu commands, and no other, with the focus in an edit box.
    void shortcuts_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("command");
        QTest::newRow("Ctrl+N") << QKeySequence(Qt::CTRL | Qt::Key_N) << "Novakonfiguracija1";
        QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << "Odprikonfiguracijo1";
        QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S) << "Shranikonfiguracijo1";
        QTest::newRow("Ctrl+Q") << QKeySequence(Qt::CTRL | Qt::Key_Q) << "Izhod1";
        QTest::newRow("F5") << QKeySequence(Qt::Key_F5) << "PoisciKAVLO011";
    }
    void shortcuts() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, command);
        TForm1& w = NewWindow();
        w.show();
        // Qt delivers shortcuts only to the active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QStringList triggered;
        // Declared after the list that the lambdas write to, so the connections are gone before
        // the list is.
        QObject listening;   // ends the connections with this test
        for (QAction* a : w.findChildren<QAction*>()) {
            connect(a, &QAction::triggered, &listening, [&triggered, a] { triggered << a->objectName(); });
        }
        Panels(w).Edit_GSM[0]->setFocus();
        QTest::keySequence(Panels(w).Edit_GSM[0], keys);
        // Comparing the whole list demands exactly one command, run once: a key that also set off
        // a second action, or the same one twice, fails.
        QCOMPARE(triggered, QStringList{command});
    }

    // Compares complete lists, which catches an extra item or a wrong order. The table of
    // menuItems looks each item up by name and would notice neither.
    void menuOrder() {
        TForm1& w = NewWindow();
        QStringList bar;
        for (QAction* a : w.menuBar()->actions()) bar << a->objectName();
        // The marker sits in the bar as a fourth entry, a plain action without a menu, so only the
        // first three have titles to compare.
        QCOMPARE(bar, (QStringList{"Datoteka1", "Konfiguracija1", "Pomo1", "miModified"}));
        const QStringList captions{w.Datoteka1->title(), w.Konfiguracija1->title(), w.Pomo1->title()};
        QCOMPARE(captions, (QStringList{"&Datoteka", "&Konfiguracija", "&Pomoč"}));
        auto names = [](const QMenu* m) {
            QStringList list;
            for (QAction* a : m->actions()) list << a->objectName();
            return list;
        };
        QCOMPARE(names(w.Datoteka1),
                 (QStringList{"Novakonfiguracija1", "Odprikonfiguracijo1", "Shranikonfiguracijo1", "N2", "Izhod1"}));
        QCOMPARE(names(w.Konfiguracija1),
                 (QStringList{"PoisciKAVLO011", "N4", "RonodoloiCOMport1", "N5", "PrenospodatkovvKAVLO011",
                              "PrenospodatkovizKAVLO011", "N6", "VerzijaprogramskeopremeKAVLO011", "N7",
                              "ResetiranjeKAVLO011"}));
        QCOMPARE(names(w.Pomo1), (QStringList{"Kazalo1", "N1", "Oavtorju1"}));
    }

    // The marker is disabled since it only informs. MarkModified and ClearModified have to change
    // its visibility at once, without an event loop run in between.
    void modifiedMarker() {
        TForm1& w = NewWindow();
        QAction* marker = w.miModified;
        QCOMPARE(marker->text(), QStringLiteral("           *konfiguracija je &spremenjena*           "));
        QVERIFY(!marker->isEnabled());
        QVERIFY(marker->font().bold());
        QVERIFY(!marker->isVisible());
        w.MarkModified();
        QVERIFY(marker->isVisible());
        w.ClearModified();
        QVERIFY(!marker->isVisible());
    }

    void modifiedMarkerIsDrawnBold() {
        TForm1& w = NewWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));   // the first activation clears the flag
        w.MarkModified();
        QMenuBar* bar = w.menuBar();
        // Asks for the geometry anew on each call, because changing the font may change the width
        // of the entry. A picture of another size counts as different too.
        auto title = [&] { return bar->grab(bar->actionGeometry(w.miModified)).toImage(); };
        const QImage bold = title();
        QVERIFY(!bold.isNull());
        QFont plain = w.miModified->font();
        plain.setBold(false);
        w.miModified->setFont(plain);
        // If the bar ignored the action's own font, taking bold away would change nothing and both
        // pictures would be equal. Checking font().bold(), as modifiedMarker does, cannot show
        // this.
        QVERIFY2(title() != bold, "the title is drawn in the marker's own font");
    }

    void controlsAtStart() {
        TForm1& w = NewWindow();
        QCOMPARE(w.Label1->text(), kTitle);
        QCOMPARE(w.Label1->font().pixelSize(), 18);
        QVERIFY(w.LabelPort->text().isEmpty());
        QCOMPARE(w.LabelPort->font().pixelSize(), 15);
        // Until a search or a choice gives it a colour, the label has the window's normal text
        // colour.
        QCOMPARE(LabelColour(w.LabelPort), w.palette().color(QPalette::WindowText));

        QCOMPARE(w.ProgressBar1->orientation(), Qt::Vertical);
        QCOMPARE(w.ProgressBar1->minimum(), 0);
        QCOMPARE(w.ProgressBar1->maximum(), 100);
        QVERIFY(w.ProgressBar1->isHidden());
        QVERIFY(w.Animate1->isHidden());
        QVERIFY(!w.Animate1->isPlaying());

        QCOMPARE(w.TimerActivation->interval(), 1000);
        QVERIFY(w.TimerActivation->isSingleShot());
        QVERIFY(!w.TimerActivation->isActive());

        const kavlo::TQCCom32& com = *w.qCOM;
        QVERIFY(com.AllowEvents());
        QCOMPARE(com.Baud(), 19200);
        // EndOfResponse holds the three characters #, 1 and 3, while EndText holds the single
        // carriage return byte. The two settings are not interchangeable.
        QCOMPARE(com.EndOfResponse(), QByteArray("#13"));
        QCOMPARE(com.EndText(), QByteArray("\r"));
        QCOMPARE(com.Handshaking(), kavlo::hsNone);
        QCOMPARE(com.ResponseTime(), 1500u);
        QVERIFY(!com.ShowErrors());
        QCOMPARE(com.Port(), 1);
        QCOMPARE(com.Version(), QByteArray("1.4.0"));
        // The port object has to share the window's dialogs, so that a box it asks for also lands
        // in the script.
        QCOMPARE(com.dialogs(), &dialogs_);
        QVERIFY(!com.Opened());
        QVERIFY(w.StatusBar1);
        QVERIFY(!w.StatusBar1->isSizeGripEnabled());
    }

    void windowIsFixedAndCentred() {
        TForm1& w = NewWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(w.width() >= w.Label1->sizeHint().width());
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!w.windowIcon().isNull());
        // The icon loads its picture when first asked for one: a drawn 32-pixel square.
        const QImage icon = w.windowIcon().pixmap(32, 32).toImage();
        QCOMPARE(icon.size(), QSize(32, 32));
        // The centre has to be opaque and the corner at least partly transparent. An empty picture
        // fails the first condition, a square filled to its edges the second.
        QVERIFY(qAlpha(icon.pixel(16, 16)) == 255 && qAlpha(icon.pixel(0, 0)) < 255);
        QCOMPARE(w.windowTitle(), QStringLiteral("Konfigurator KAVLO-01"));
        const QRect screen = w.screen()->availableGeometry();
        // On a screen no larger than the window there is no centred place to check. The tolerance
        // of one pixel allows for the rounding when an odd size is halved, and the frame is
        // measured so that the title bar counts.
        if (screen.width() > w.width() && screen.height() > w.height()) {
            QVERIFY(qAbs(w.frameGeometry().center().x() - screen.center().x()) <= 1);
            QVERIFY(qAbs(w.frameGeometry().center().y() - screen.center().y()) <= 1);
        }
    }

    // Before any activation and after the first one: nothing found, nothing scanned.
    void startUpState() {
        TForm1& w = WithModule();
        // A failed check in here leaves only the lambda; the test is marked as failed but runs on.
        auto verifyStartUp = [&w] {
            // Six digits, one for each command: 110000 is the state with the module commands
            // disabled, 111111 the one with them enabled. While busy it reads 000000, followed by
            // words for the cursor and the animation.
            QCOMPARE(CommandState(w), QStringLiteral("110000"));
            QVERIFY(!w.miModified->isVisible());
            QVERIFY(w.LabelPort->text().isEmpty());
            QVERIFY(!w.TimerActivation->isActive());
        };
        verifyStartUp();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Sent by hand, so the test does not depend on the window system giving the window the
        // focus. sendEvent returns only after the window has handled the event.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        // Whatever the activation set going is in the event queue or a running timer
        // (TimerActivation, which verifyStartUp finds idle); the module, stopped, reports
        // whatever reached it.
        QCoreApplication::processEvents();
        verifyStartUp();
        sim_->stop();
        QVERIFY(ReceivedCommands(*sim_).isEmpty());
        QCOMPARE(sim_->readStateFile(QStringLiteral("violations.log")), QByteArray());
        QVERIFY(dialogs_.messages.empty());
        QVERIFY(dialogs_.pickPortItems.empty());
    }

    void formActivateRunsOnFirstActivationOnly() {
        TForm1& w = NewWindow();
        w.MarkModified();
        // Sets up a state that the first activation has to undo. Without this and MarkModified,
        // the checks below would pass even if the activation did nothing.
        w.SetModuleCommandsEnabled(true);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        QVERIFY(!w.IsModified());
        QVERIFY(!w.miModified->isVisible());
        QCOMPARE(CommandState(w), QStringLiteral("110000"));

        // Back from a message box or another program: nothing is reset again.
        w.MarkModified();
        w.SetModuleCommandsEnabled(true);
        QEvent again(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &again);
        QVERIFY(w.IsModified());
        QVERIFY(w.miModified->isVisible());
        // If every activation reset the window, closing any message box would clear the modified
        // flag and disable the commands of a connected module.
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
    }

    // ------------------------------------------------------------------ status bar
    void statusHintsFollowThePointer() {
        TForm1& w = NewWindow();
        // Controls of the test's own, so the panels' hints do not matter here.
        auto* host = new QWidget;
        host->setFixedSize(300, 60);
        auto* outer = new QWidget(host);
        outer->setGeometry(0, 0, 150, 60);
        outer->setStatusTip(QStringLiteral("zunanji namig"));
        auto* plainChild = new QWidget(outer);
        plainChild->setGeometry(10, 10, 40, 40);
        auto* tippedChild = new QWidget(outer);
        tippedChild->setGeometry(80, 10, 40, 40);
        tippedChild->setStatusTip(QStringLiteral("notranji namig"));
        auto* bare = new QWidget(host);
        bare->setGeometry(180, 0, 100, 60);
        // Adding the host to the layout gives it a parent inside the window, so the window deletes
        // it together with the test's other widgets.
        qobject_cast<QVBoxLayout*>(qobject_cast<QScrollArea*>(w.centralWidget())->widget()->layout())->addWidget(host);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QTest::mouseMove(tippedChild, QPoint(20, 20));
        QTRY_COMPARE(StatusText(w), QStringLiteral("notranji namig"));
        QTest::mouseMove(plainChild, QPoint(20, 20));
        QTRY_COMPARE(StatusText(w), QStringLiteral("zunanji namig"));   // from the container

        // A device operation writes last: its text stays while the pointer rests.
        w.SetStatusText(QStringLiteral("število prebranih znakov: 0"));
        // Lets any pending pointer event run first: a hint set again by one of them would
        // overwrite the text here.
        QCoreApplication::processEvents();
        QCOMPARE(StatusText(w), QStringLiteral("število prebranih znakov: 0"));

        QTest::mouseMove(tippedChild, QPoint(20, 20));
        QTRY_COMPARE(StatusText(w), QStringLiteral("notranji namig"));
        // The children cover x from 10 to 50 and from 80 to 120, both with y from 10 to 50, so the
        // point 140, 55 lies on the container alone.
        QTest::mouseMove(outer, QPoint(140, 55));   // back onto the container itself
        QTRY_COMPARE(StatusText(w), QStringLiteral("zunanji namig"));
        // No hint here or around it: the device operation's text is back, not lost to the
        // hints that covered it.
        QTest::mouseMove(bare, QPoint(50, 30));
        QTRY_COMPARE(StatusText(w), QStringLiteral("število prebranih znakov: 0"));

        // Qt's own status tips (menu items without a hint) do not blank the bar.
        w.SetStatusText(QStringLiteral("število zapisanih znakov: 6"));
        // By default a QMainWindow shows the text of such an event in its status bar, so an empty
        // one would wipe the count of characters.
        QStatusTipEvent tip{QString()};
        QCoreApplication::sendEvent(&w, &tip);
        QCOMPARE(StatusText(w), QStringLiteral("število zapisanih znakov: 6"));
    }

    // ------------------------------------------------------------------ discovery
    void searchWithoutAnyPort() {
        kavlo::test::SetComPorts({"/nonexistent/kavlo-a", "/nonexistent/kavlo-b", "", "/nonexistent/kavlo-d"});
        TForm1& w = NewWindow();
        w.show();
        // trigger() only prepares the search and starts the timer. No event runs between here and
        // the four checks that follow, so they see the state before the scan.
        w.PoisciKAVLO011->trigger();
        // The one-second delay: the label, the busy state and the timer.
        QCOMPARE(w.LabelPort->text(), QStringLiteral("iščem KAVLO-01 ..."));
        QCOMPARE(LabelColour(w.LabelPort), kBlack);
        QVERIFY(w.TimerActivation->isActive());
        QCOMPARE(CommandState(w), QStringLiteral("000000 busy cursor animation"));

        QTRY_COMPARE_WITH_TIMEOUT(w.LabelPort->text(), kNotConnected, kSearchTimeoutMs);
        QCOMPARE(LabelColour(w.LabelPort), kRed);
        QCOMPARE(CommandState(w), QStringLiteral("110000"));
        QVERIFY(!w.TimerActivation->isActive());
        QCOMPARE(w.Label1->text(), kTitle);
        // A search that finds nothing reports it in the label alone, without a message box.
        QVERIFY(dialogs_.messages.empty());
    }

    // Asked for again before the first one's timer has run (by code: the menu item is
    // disabled by then), the search keeps the window busy until its scan has ended.
    void searchAskedAgainStaysBusyUntilTheScan() {
        kavlo::test::SetComPorts({"/nonexistent/kavlo-a"});
        TForm1& w = NewWindow();
        w.show();
        // Calls the slot directly, since trigger() does nothing on a disabled action.
        w.PoisciKAVLO011Click();
        w.PoisciKAVLO011Click();
        QCOMPARE(CommandState(w), QStringLiteral("000000 busy cursor animation"));
        QTRY_COMPARE_WITH_TIMEOUT(w.LabelPort->text(), kNotConnected, kSearchTimeoutMs);
        // Two requests went in, but one end has to bring everything back: a busy state counted per
        // request would still show the cursor or the animation here.
        QCOMPARE(CommandState(w), QStringLiteral("110000"));
    }

    void searchFindsTheModule() {
        TForm1& w = WithModule({"--version", "4.1b"});
        w.show();
        w.PoisciKAVLO011->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w.LabelPort->text(), QStringLiteral("KAVLO-01 je priključen na COM1"),
                                  kSearchTimeoutMs);
        QCOMPARE(LabelColour(w.LabelPort), kNavy);
        QCOMPARE(w.LabelPort->toolTip(), sim_->path());   // the device behind COM1
        // The version and the end of the animation are waited for separately, because the port
        // text alone does not promise that the version query is over.
        QTRY_COMPARE(w.Label1->text(), kTitle + " v4.1b");
        QTRY_VERIFY(!w.Animate1->isPlaying());
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
        QVERIFY2(dialogs_.messages.empty(), "the discovery's version query shows no box");
        QCOMPARE(ReceivedCommands(*sim_), (QStringList{"LDPEE", "VER?"}));
        // The count includes the closing carriage return: 23 visible characters and the return
        // make 24. It is the reply to VER?, the last exchange of the search.
        const int replyLength = QByteArray("KAVLO-01 FIRMWARE V4.1b\r").size();
        QCOMPARE(StatusText(w), QStringLiteral("število prebranih znakov: %1").arg(replyLength));
    }

    void manualChoiceFindsTheModule() {
        TForm1& w = WithModule({"--version", "1.2"});
        // Index 0 with true accepts the first entry offered. It has to be queued before the
        // trigger, as the whole choice, including the version query, runs inside that call.
        dialogs_.portAnswers.push_back({0, true});
        w.RonodoloiCOMport1->trigger();
        QCOMPARE(dialogs_.pickPortItems.size(), size_t(1));
        // Four ports are set up but only COM1 has a device behind it, and only that one is
        // offered.
        QCOMPARE(dialogs_.pickPortItems[0], QStringList{"COM1"});
        QCOMPARE(w.LabelPort->text(), QStringLiteral("KAVLO-01 je priključen na COM1"));
        QCOMPARE(LabelColour(w.LabelPort), kGreen);
        QCOMPARE(w.LabelPort->toolTip(), sim_->path());
        QCOMPARE(w.Label1->text(), kTitle + " v1.2");
        QVERIFY(dialogs_.messages.empty());
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
        QCOMPARE(ReceivedCommands(*sim_), (QStringList{"LDPEE", "VER?"}));
    }

    // Cancelling does not return to the state before the dialog: the label is cleared and the
    // module commands are disabled, although the module still answers on COM1.
    void manualChoiceCancelledAfterASearch() {
        TForm1& w = WithModule();
        dialogs_.portAnswers.push_back({0, true});
        w.RonodoloiCOMport1->trigger();
        QCOMPARE(CommandState(w), QStringLiteral("111111"));

        dialogs_.portAnswers.push_back({-2, false});   // Cancel
        w.RonodoloiCOMport1->trigger();
        QCOMPARE(dialogs_.pickPortItems.size(), size_t(2));
        QCOMPARE(dialogs_.pickPortPreselected[1], 0);   // COM1, where the module was found
        QVERIFY(w.LabelPort->text().isEmpty());
        QCOMPARE(CommandState(w), QStringLiteral("110000"));
        // The list covers both choices, so the single pair comes from the first one.
        QCOMPARE(ReceivedCommands(*sim_), (QStringList{"LDPEE", "VER?"}));   // nothing more was sent
    }

    // ------------------------------------------------------------------ version, reset, About
    void versionFromTheMenu_data() {
        QTest::addColumn<QString>("version");
        QTest::newRow("1.2") << "1.2";
        // A reply that ends right after the V still counts as an answer: the box is shown, and the
        // title ends in a bare v.
        QTest::newRow("nothing after V") << "";
    }
    void versionFromTheMenu() {
        QFETCH(QString, version);
        // Joined with an equals sign into one argument, so the option keeps its value even in the
        // row where that is empty.
        TForm1& w = WithModule({"--version=" + version});
        // The action starts disabled and would ignore the trigger. Enabling it by hand skips the
        // search, which is why the module sees VER? alone, without the LDPEE that comes with
        // finding it.
        w.SetModuleCommandsEnabled(true);
        bool busyWhileShown = false;
        // Runs while the box is open, the only moment at which the busy state can be seen: it is
        // over by the time trigger() returns.
        dialogs_.onMessage = [&](const kavlo::test::ShownMessage&) {
            busyWhileShown = CommandState(w) == QStringLiteral("000000 busy cursor animation");
        };
        w.VerzijaprogramskeopremeKAVLO011->trigger();

        QCOMPARE(dialogs_.messages.size(), size_t(1));
        QCOMPARE(dialogs_.messages[0].kind, MessageKind::Plain);
        QCOMPARE(dialogs_.messages[0].text, "\n\rVerzija programske opreme KAVLO-01 je " + version + "\n\r");
        QCOMPARE(dialogs_.messages[0].buttons, DialogButtons(DialogButton::Ok));
        QVERIFY2(busyWhileShown, "the box comes inside the busy state");
        QCOMPARE(w.Label1->text(), kTitle + " v" + version);
        // The fixed part is 20 characters with its carriage return, so version 1.2 gives 23 and
        // the empty version 20.
        const int replyLength = QByteArray("KAVLO-01 FIRMWARE V\r").size() + version.size();
        QCOMPARE(StatusText(w), QStringLiteral("število prebranih znakov: %1").arg(replyLength));
        QCOMPARE(ReceivedCommands(*sim_), QStringList{"VER?"});
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
    }

    void versionQueriedByTheWindowShowsNoBox() {
        TForm1& w = WithModule({"--version", "7.0"});
        // Reaches the query that the window makes for its own label, not through the menu, so the
        // module commands need not be enabled. It updates the title like the menu command but must
        // not open a box.
        kavlo::TForm1TestAccess::QueryFirmwareVersionForLabel(w);
        QVERIFY(dialogs_.messages.empty());
        QCOMPARE(w.Label1->text(), kTitle + " v7.0");
    }

    void resetWithTheModule() {
        TForm1& w = WithModule({"--version", "1.2"});
        // Connects first, so that the port label, the version and the enabled commands are all set
        // and the reset has something to clear.
        dialogs_.portAnswers.push_back({0, true});
        w.RonodoloiCOMport1->trigger();
        QCOMPARE(w.Label1->text(), kTitle + " v1.2");
        const bool modifiedBefore = w.IsModified();

        w.ResetiranjeKAVLO011->trigger();
        QCOMPARE(dialogs_.messages.size(), size_t(1));
        QCOMPARE(dialogs_.messages[0].kind, MessageKind::Plain);
        QCOMPARE(dialogs_.messages[0].text, QStringLiteral("\n\rKAVLO-01 je resetiran!\n\r"));
        QCOMPARE(StatusText(w), QStringLiteral("število prebranih znakov: 3"));   // "AT\r"
        QCOMPARE(ReceivedCommands(*sim_), (QStringList{"LDPEE", "VER?", "RESET"}));
        QCOMPARE(CommandState(w), QStringLiteral("110000"));
        QVERIFY(w.LabelPort->text().isEmpty());
        QCOMPARE(w.Label1->text(), kTitle);
        // A reset concerns the module, not the configuration in the window, so the modified flag
        // has to keep its value.
        QCOMPARE(w.IsModified(), modifiedBefore);
    }

    void aboutText() {
        TForm1& w = NewWindow();
        w.MarkModified();
        w.Oavtorju1->trigger();
        QCOMPARE(dialogs_.messages.size(), size_t(1));
        const auto& shown = dialogs_.messages[0];
        QCOMPARE(shown.kind, MessageKind::Plain);
        QCOMPARE(shown.buttons, DialogButtons(DialogButton::Ok));
        // "\n\r", "KAVLO-01", line 1, an empty line, the program and its version, line 2.
        QVERIFY(shown.text.startsWith("\n\rKAVLO-01\n\r"));
        QVERIFY(shown.text.endsWith("\n\r"));
        // Equal counts prove that each line feed and each carriage return belongs to a "\n\r"
        // pair; a lone one of either kind would make its count larger.
        QCOMPARE(shown.text.count('\n'), shown.text.count("\n\r"));
        QCOMPARE(shown.text.count('\r'), shown.text.count("\n\r"));
        const QStringList lines = shown.text.split("\n\r");
        // Six breaks cut the text into seven parts. The first and the last are empty because the
        // text begins and ends with a break.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QString());
        QCOMPARE(lines[1], QStringLiteral("KAVLO-01"));
        QVERIFY(!lines[2].trimmed().isEmpty());
        QCOMPARE(lines[3], QString());
        // The version of the build, a dotted number.
        const QString version = QString::fromLatin1(kavlo::kProgramVersion);
        // Exactly three groups of digits: 1.4.0 fits, while 1.4 or 1.4.0b does not.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch());
        QCOMPARE(lines[4], QStringLiteral("Konfigurator KAVLO-01 v") + version);
        QVERIFY(!lines[5].trimmed().isEmpty());
        QCOMPARE(lines[6], QString());
        // Opening the box must leave both the modified flag and the commands as they were.
        QVERIFY(w.IsModified());
        QCOMPARE(CommandState(w), QStringLiteral("110000"));
    }
};

}  // namespace

// Creates the QApplication that widgets need before the tests run. The class is declared in a
// source file, so the moc output has to be included below it.
QTEST_MAIN(ShellTest)
#include "shell_test.moc"

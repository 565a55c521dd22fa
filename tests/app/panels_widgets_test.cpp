// SPDX-License-Identifier: MIT
// The three panel widgets on their own: the edit box's change notification and input
// limits, the check box's mouse-up and exit reports, and the up-down spinner.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/group_box_frames.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "app/widgets/up_down.h"
#include "tests/app/panels_typing.h"

using namespace kavlo;
using kavlo::test::TypeText;

// Tries the panels' building blocks without TForm1: NotifyingEdit, HandlerCheckBox and UpDown, and
// finally the banded frame of a group box. Signals are counted by spies or small handlers, so the
// tests pin down when a report is made and when it must not be, besides the resulting text. Text
// set from code and text entered by the user are kept apart, because the input limits hold only
// for the latter. Tests about focus build a small window and wait until it is active, since a
// widget has the keyboard focus only in an active window.
class PanelsWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void changedFiresOnlyForRealChanges() {
        NotifyingEdit edit;
        QSignalSpy spy(&edit, &NotifyingEdit::changed);
        edit.setText("12");
        QCOMPARE(spy.count(), 1);
        edit.setText("12");                 // same text from code: nothing
        QCOMPARE(spy.count(), 1);
        edit.show();
        edit.setFocus();
        // Typing over a selection removes and inserts text in one edit, so "12" becoming "1" must
        // be reported once, not twice.
        edit.selectAll();
        QTest::keyClicks(&edit, "1");       // user edit: "12" -> "1"
        QCOMPARE(spy.count(), 2);
        edit.setText("12");
        // Selects the second character alone. Typing "2" over it leaves "12" as it was, so there
        // is nothing to report although a key was handled.
        edit.setSelection(1, 1);
        QTest::keyClicks(&edit, "2");       // typed over with the same character
        QCOMPARE(edit.text(), QString("12"));
        QCOMPARE(spy.count(), 3);           // only the setText above
    }

    void handlerMayRewriteItsOwnBoxWhileTyping() {
        // The handler removes every 'x' and puts the caret where it stood; the rewrite
        // re-enters it, the inner run finds nothing.
        NotifyingEdit edit;
        int runs = 0;
        int depth = 0;
        int maxDepth = 0;
        // The counters record both the number of runs and how deeply they nest, because the
        // handler's own setText() calls it again before it returns.
        QObject::connect(&edit, &NotifyingEdit::changed, [&] {
            ++runs;
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            // Typing "x" between the two letters gives "axb", so the position found is 1. The
            // nested run sees "ab", finds nothing and ends the recursion.
            const int at = edit.text().indexOf('x');
            if (at >= 0) {
                edit.setText(QString(edit.text()).remove('x'));
                // Must follow setText(), which moves the caret to the end of the new text. Without
                // it the "c" typed later would give "abc" and not "acb".
                edit.setCursorPosition(at);
            }
            --depth;
        });
        edit.show();
        edit.setFocus();
        QTest::keyClicks(&edit, "ab");
        edit.setCursorPosition(1);
        QTest::keyClicks(&edit, "x");
        QCOMPARE(edit.text(), QString("ab"));
        QCOMPARE(edit.cursorPosition(), 1);
        // Depth 2 is the outer run and the one caused by its rewrite; a third level would mean
        // that the handler reacted to its own clean text.
        QCOMPARE(maxDepth, 2);
        QTest::keyClicks(&edit, "c");       // typing goes on at the caret
        QCOMPARE(edit.text(), QString("acb"));
        QCOMPARE(runs, 5);                  // a, b, x, its rewrite, c
    }

    void limitsApplyToTypingAndPastingOnly_data() {
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // The start text has 11 characters, so one more reaches the limit of 12 exactly. The next
        // row starts at the limit.
        QTest::newRow("12th fits") << 12 << "12345678901" << "2" << "123456789012";
        QTest::newRow("13th refused") << 12 << "123456789012" << "3" << "123456789012";
        QTest::newRow("5th refused") << 4 << "1234" << "5" << "1234";
        QTest::newRow("23rd refused") << 22 << QString(22, 'a') << "b" << QString(22, 'a');
        QTest::newRow("3rd refused") << 2 << "10" << "0" << "10";
        // A limit of 0 means unlimited, not that nothing may be entered: 40 characters still take
        // a 41st.
        QTest::newRow("no limit") << 0 << QString(40, '1') << "2" << QString(40, '1') + "2";
    }
    void limitsApplyToTypingAndPastingOnly() {
        QFETCH(int, maxChars);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        NotifyingEdit edit;
        edit.setMaxChars(maxChars);
        edit.setText(start);
        edit.show();
        edit.setFocus();
        edit.end(false);
        // Created after setText(), so the start text is not counted and the spy sees the typed
        // character alone.
        QSignalSpy spy(&edit, &NotifyingEdit::changed);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), expected);
        // A refused character must not be reported, so rows whose text stays as it was expect no
        // signal.
        QCOMPARE(spy.count(), expected == start ? 0 : 1);
    }

    // A paste that does not fit is filtered and cut to what fits, the caret after it; one
    // that cannot add anything is refused.
    void pasteBeyondTheLimitKeepsWhatFits_data() {
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("selectFrom");   // the caret when nothing is selected
        QTest::addColumn<int>("selectLength");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::newRow("fits as it is") << 4 << false << "12" << 2 << 0 << "34" << "1234" << 4;
        // Two of four places are free, so "34" is kept from "345" and the caret ends behind it at
        // 4.
        QTest::newRow("cut at the end") << 4 << false << "12" << 2 << 0 << "345" << "1234" << 4;
        QTest::newRow("filtered first, then it fits")
            << 12 << true << "" << 0 << 0 << "+386 41 123 456" << "38641123456" << 11;
        // The filter leaves 14 digits, of which the first 12 fit. Cutting before filtering would
        // spend places on the letters and blanks and keep fewer digits.
        QTest::newRow("filtered, then cut") << 12 << true << "" << 0 << 0 << "Tel.: +386 41 123 456 789"
                                            << "386411234567" << 12;
        // The text behind the caret is kept and counts towards the limit: 6 - 4 leaves room for
        // "34", which goes between "12" and "90".
        QTest::newRow("into the middle") << 6 << false << "1290" << 2 << 0 << "345678" << "123490" << 4;
        // The selected "99" is replaced, so its two places count as free even though the box is
        // full.
        QTest::newRow("over a selection") << 4 << false << "1299" << 2 << 2 << "34567" << "1234" << 4;
        QTest::newRow("into a full box: refused") << 4 << false << "1234" << 4 << 0 << "56" << "1234" << 4;
        // The box has one free place, but no digit remains to fill it. Text and caret stay put and
        // no change is reported.
        QTest::newRow("nothing left by the filter: refused")
            << 4 << true << "123" << 3 << 0 << "abcde" << "123" << 3;
    }
    void pasteBeyondTheLimitKeepsWhatFits() {
        QFETCH(int, maxChars);
        QFETCH(bool, digitsOnly);
        QFETCH(QString, start);
        QFETCH(int, selectFrom);
        QFETCH(int, selectLength);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        NotifyingEdit edit;
        edit.setMaxChars(maxChars);
        if (digitsOnly) {
            // Returns the digits of the text it is given, in their order; rows without the flag
            // run with no filter set.
            edit.setInputFilter([](const QString& text) {
                QString digits;
                for (QChar c : text)
                    if (c.isDigit()) digits += c;
                return digits;
            });
        }
        edit.setText(start);
        edit.show();
        edit.setFocus();
        // A length of 0 selects nothing and only places the caret.
        edit.setSelection(selectFrom, selectLength);
        QSignalSpy spy(&edit, &NotifyingEdit::changed);
        QApplication::clipboard()->setText(pasted);
        QTest::keySequence(&edit, QKeySequence::Paste);
        QCOMPARE(edit.text(), expected);
        QCOMPARE(edit.cursorPosition(), caret);
        // However many characters a paste brings in, it counts as a single change.
        QCOMPARE(spy.count(), expected == start ? 0 : 1);
    }

    void textSetByCodeIsNotCutAndCanBeShortened() {
        NotifyingEdit edit;
        edit.setMaxChars(12);
        // These are 19 characters against a limit of 12, so the box starts out beyond what could
        // be typed.
        const QString longText = QStringLiteral("+386 41 123 456 789");
        edit.setText(longText);
        QCOMPARE(edit.text(), longText);
        edit.show();
        edit.setFocus();
        edit.end(false);
        QTest::keyClicks(&edit, "0");               // still too long: refused
        QCOMPARE(edit.text(), longText);
        QTest::keyClick(&edit, Qt::Key_Backspace);  // shortening is fine
        // The 18 characters left are still over the limit. An edit that shortens the text is
        // accepted all the same, otherwise the user could never get back within it.
        QCOMPARE(edit.text(), longText.chopped(1));
    }

    void singleByteOnlyRefusesForeignCharacters() {
        NotifyingEdit edit;
        // Leaves room for all the characters below, so a refusal can only come from the character
        // set and not from the length.
        edit.setMaxChars(22);
        edit.setSingleByteOnly(true);
        edit.show();
        edit.setFocus();
        // These letters and the euro sign exist in Windows-1250, while the two characters typed
        // next do not. TypeText is needed because keyClicks handles ASCII only.
        TypeText(&edit, QStringLiteral("aäčĐ€"));
        QCOMPARE(edit.text(), QStringLiteral("aäčĐ€"));
        TypeText(&edit, QStringLiteral("å"));
        TypeText(&edit, QStringLiteral("中"));
        QCOMPARE(edit.text(), QStringLiteral("aäčĐ€"));
        // One foreign character makes the whole paste fail; the "b" and "c" around it are not
        // salvaged.
        QApplication::clipboard()->setText(QStringLiteral("bñc"));
        QTest::keySequence(&edit, QKeySequence::Paste);
        QCOMPARE(edit.text(), QStringLiteral("aäčĐ€"));
    }

    void echoOnlyWhileEditing() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* pin = new NotifyingEdit;
        auto* other = new NotifyingEdit;
        layout->addWidget(pin);
        layout->addWidget(other);
        pin->setEchoOnlyWhileEditing(true);
        pin->setText("12");
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Showing the window may give the focus to the first box, so it is moved away explicitly
        // before the masked state is checked.
        other->setFocus();
        QCOMPARE(pin->echoMode(), QLineEdit::Password);
        pin->setFocus();
        QCOMPARE(pin->echoMode(), QLineEdit::Normal);
        // Puts the caret behind the "12" already there, so that "34" is appended to it.
        pin->end(false);
        QTest::keyClicks(pin, "34");                // the digits stay, typing appends
        QCOMPARE(pin->text(), QString("1234"));
        QTest::keyClick(pin, Qt::Key_Tab);
        QVERIFY(other->hasFocus());
        QCOMPARE(pin->echoMode(), QLineEdit::Password);
        QCOMPARE(pin->text(), QString("1234"));
    }

    void checkBoxReportsMouseUpAfterToggling() {
        HandlerCheckBox box("x");
        box.show();
        QList<bool> seen;
        // Notes the state at the moment of the report. A handler that reads isChecked() relies on
        // the box having toggled already, so the first click must yield true.
        QObject::connect(&box, &HandlerCheckBox::mouseUp, [&] { seen << box.isChecked(); });
        QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
        QCOMPARE(seen, QList<bool>{true});
        QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
        QCOMPARE(seen, (QList<bool>{true, false}));
        QTest::mouseClick(&box, Qt::RightButton, {}, box.rect().center());   // reported, toggles nothing
        QCOMPARE(seen, (QList<bool>{true, false, false}));
        box.setChecked(true);                       // from code: no report
        QCOMPARE(seen.size(), 3);
        box.setEnabled(false);
        // A disabled box neither toggles nor reports: the count stays at 3 and the check set from
        // code remains.
        QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
        QCOMPARE(seen.size(), 3);
        QVERIFY(box.isChecked());
    }

    void checkBoxReportsLeavingForAnotherControlOnly() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new HandlerCheckBox("x");
        auto* next = new HandlerCheckBox("y");
        layout->addWidget(box);
        layout->addWidget(next);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Attached once the window is active, so focus moves while it is being shown are not
        // counted.
        QSignalSpy exits(box, &HandlerCheckBox::exitFocus);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);        // toggles, reports nothing yet
        QVERIFY(box->isChecked());
        QCOMPARE(exits.count(), 0);
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(exits.count(), 1);
        // Focus is returned to the box so that it has some to lose. The spy watches this box only,
        // so the neighbour being left does not count.
        box->setFocus();
        box->setEnabled(false);                     // focus moves on, but no exit report
        QVERIFY(!box->hasFocus());
        QCOMPARE(exits.count(), 1);
    }

    // A message box or another window taking over is not leaving the control.
    void checkBoxIgnoresAnotherWindowTakingTheFocus() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new HandlerCheckBox("x");
        layout->addWidget(box);
        // Gives the window a second control that could take the focus, so that the box getting it
        // back at the end is not just for lack of a choice.
        layout->addWidget(new HandlerCheckBox("y"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QSignalSpy exits(box, &HandlerCheckBox::exitFocus);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(exits.count(), 0);
        // Coming back completes the round trip: the window restores the focus to the box, and
        // neither direction may have been reported as an exit.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(box->hasFocus());
        QCOMPARE(exits.count(), 0);
    }

    // Alt or a menu accelerator hands the focus to the menu bar for a moment: the box
    // has not been left, and the configuration must not count as changed.
    void checkBoxIgnoresTheMenuBarTakingTheFocus() {
        QMainWindow window;
        // The bar needs a menu in it, as there would otherwise be nothing for the Alt key to open.
        window.menuBar()->addMenu(QStringLiteral("&Datoteka"))->addAction(QStringLiteral("&Izhod"));
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        auto* box = new HandlerCheckBox("x");
        auto* edit = new NotifyingEdit;
        edit->setEchoOnlyWhileEditing(true);
        layout->addWidget(box);
        layout->addWidget(edit);
        window.setCentralWidget(central);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy exits(box, &HandlerCheckBox::exitFocus);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Alt);
        // Waits with repeated checks because the focus need not have moved by the time the key
        // click returns. Counting exits before the move would prove nothing.
        QTRY_VERIFY(window.menuBar()->hasFocus());
        QCOMPARE(exits.count(), 0);

        // Takes the focus back from the menu bar, so that the second Alt press starts from the
        // edit box.
        edit->setFocus();
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QTest::keyClick(edit, Qt::Key_Alt);
        QTRY_VERIFY(window.menuBar()->hasFocus());
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);   // still being edited
    }

    void upDownStepsWithinItsRange() {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* edit = new NotifyingEdit;
        auto* spin = new UpDown;
        layout->addWidget(edit);
        layout->addWidget(spin);
        // Ties the spinner to the box, after which its buttons and the arrow keys pressed in the
        // box change the box's text.
        spin->setAssociate(edit);
        spin->setRange(1, 15);
        spin->setPosition(1);
        edit->setText("1");
        window.show();
        // Set up after the initial values, so the counts below come from the steps alone.
        QSignalSpy changes(edit, &NotifyingEdit::changed);
        QTest::mouseClick(spin->downButton(), Qt::LeftButton);
        QCOMPARE(edit->text(), QString("1"));       // no wrap to 15
        QCOMPARE(changes.count(), 0);
        QTest::mouseClick(spin->upButton(), Qt::LeftButton);
        QCOMPARE(edit->text(), QString("2"));
        QCOMPARE(changes.count(), 1);
        edit->setText("14");                        // the step starts from the box's number
        // The first click leads from 14 to 15 and the second is stopped by the range. Had the step
        // started from the spinner's last position, 2, the result would be 4.
        QTest::mouseClick(spin->upButton(), Qt::LeftButton);
        QTest::mouseClick(spin->upButton(), Qt::LeftButton);
        QCOMPARE(edit->text(), QString("15"));
        QCOMPARE(spin->position(), 15);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(edit->text(), QString("14"));
        edit->setText("abc");                       // no number: from the position
        // The preceding Down key left the position at 14, so one step up from there gives 15 in
        // place of the unreadable text.
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->text(), QString("15"));
        edit->setText("40");                        // beyond the range: clamped
        // 40 is first brought down to 15, the top of the range, and the step then gives 14, not
        // 39.
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(edit->text(), QString("14"));
    }

    // The captions measure their text once; the layout must get exactly what a QLabel
    // with the same text and settings would ask for, also after a change of font.
    void groupBoxFrameInBandsLooksTheSameWithoutThreads() {
        // On Linux this directory holds one entry for each thread of the process, so its size is
        // the current number of threads.
        auto threads = [] {
            return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        };
        // Both windows get their group box from here, with the same title and size, so a
        // difference in the pictures can only come from the way the frame is drawn.
        auto box = [](QWidget* window) {
            auto* group = new QGroupBox(QStringLiteral("Digitalni vhodi"), window);
            group->setGeometry(0, 0, 300, 265);
            window->resize(300, 265);
            return group;
        };
        QWidget bandedWindow;
        QGroupBox* banded = box(&bandedWindow);
        // Called before the window is first shown, so the first painting of the frame already goes
        // through the bands.
        DrawFrameInBands(banded);
        // Idle threads ending by themselves during the test would lower the count and upset the
        // comparison, so they are gone before it is taken.
        QThreadPool::globalInstance()->waitForDone();   // ends the pool's idle threads
        const auto before = threads();
        bandedWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bandedWindow));
        const QImage bandedImage = banded->grab().toImage();
        // Showing and grabbing the box has painted it by now; an equal count means that no thread
        // was started for it and left running.
        QCOMPARE(threads(), before);

        QWidget plainWindow;
        QGroupBox* plain = box(&plainWindow);
        plainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plainWindow));
        // Compares the images pixel by pixel, so a seam between two bands would already fail the
        // test.
        QCOMPARE(bandedImage, plain->grab().toImage());
    }
};

// Creates the QApplication and runs the slots above. The .moc include behind it brings in the
// meta-object code of the class, which is declared in this .cpp file.
QTEST_MAIN(PanelsWidgetsTest)
#include "panels_widgets_test.moc"

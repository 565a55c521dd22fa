// SPDX-License-Identifier: MIT
// The entry rules of the panels driven by real key strokes and clicks: the number and
// message filters with their caret, the GSM enabling cascade, the system-recipient
// warning, the listen-in rule and the modified flag.
#include <QClipboard>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "tests/app/panels_fixture.h"

using namespace kavlo;
using namespace kavlo::test;

namespace {

// The tests compare this text character for character with what the scripted dialogs recorded, so
// any change of wording in the program must be repeated here.
const QString kWarning =
    QStringLiteral("OPOZORILO: Dstop do sistemskih funkcij mora biti omogočen vsaj na eni GSM številki!");
// The line break is a line feed followed by a carriage return. The comparison is exact, so that
// order counts as much as the words.
const QString kNotSaved = QStringLiteral("Konfiguracija ni shranjena.\n\rAli jo želiš shraniti zdaj?");
// Silver is the expected background of a closed edit box and white that of an open one, so a box
// must change both its enabled state and its colour to pass.
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Which GSM-dependent controls are open, column by column.
void VerifyUsableNumbers(const TForm1& w, int usable) {
    // Here usable is how many numbers, counted from number 1 without a gap, are complete. With
    // usable = 1, column 0 is open, the edits at index 0 and 1 accept input and those at 2 and 3
    // are closed. A failing QCOMPARE returns from this helper only; the failure is recorded, but
    // the calling test runs on.
    for (int k = 0; k < 4; ++k) {
        const bool open = k < usable;
        QCOMPARE(Panels(w).CheckBox_Gdsf[k]->isEnabled(), open);
        for (int n = 0; n < 8; ++n) QCOMPARE(Panels(w).CheckBox_vG[n][k]->isEnabled(), open);
        // The box of number 1 is left out because it waits for no earlier number.
        if (k > 0) {
            const bool editOpen = k <= usable;   // box k+1 opens once numbers 1..k are usable
            QCOMPARE(Panels(w).Edit_GSM[k]->isEnabled(), editOpen);
            QCOMPARE(EditColour(Panels(w).Edit_GSM[k]), editOpen ? kWhite : kSilver);
        }
    }
    // The eight message rows depend on one usable number alone, so these checks come out the same
    // for usable = 1 and usable = 4.
    for (int n = 0; n < 8; ++n) {
        QCOMPARE(Panels(w).Edit_vs[n]->isEnabled(), usable > 0);
        QCOMPARE(EditColour(Panels(w).Edit_vs[n]), usable > 0 ? kWhite : kSilver);
        QCOMPARE(Panels(w).CheckBox_vvp[n]->isEnabled(), usable > 0);
        QCOMPARE(Panels(w).CheckBox_vpp[n]->isEnabled(), usable > 0);
        QCOMPARE(Panels(w).ComboBox_vcr[n]->isEnabled(), usable > 0);
    }
}

}  // namespace

// QTest runs each private slot as a test of its own, and a slot ending in _data supplies the rows
// for the test of the same name. The tests open their own window, so no panel state passes from
// one to the next; the application's clipboard is shared, and each paste test fills it first. The
// usual course is to enter number 1, clear the modified flag, act by key or mouse, then read the
// controls, the recorded dialogs and the flag. Control arrays count from 0, so Edit_GSM[0] holds
// number 1, and CheckBox_vG[n][k] belongs to message row n and number k.
class RulesTest : public QObject {
    Q_OBJECT
private slots:
    void typingAnInternationalNumberKeepsItsDigitsAndOpensStepOne() {
        OpenWindow w;
        NotifyingEdit* gsm1 = Panels(*w).Edit_GSM[0];
        Click(gsm1);
        qsizetype longest = 0;
        // The characters go in singly so that text and caret can be checked after each one. Of the
        // 15 characters 11 are digits; a separator typed at the end is removed there, which leaves
        // the caret at the end of the text.
        for (QChar c : QStringLiteral("+386 41 123 456")) {
            TypeText(gsm1, QString(c));
            longest = std::max(longest, gsm1->text().size());
            QCOMPARE(gsm1->cursorPosition(), gsm1->text().size());
        }
        QCOMPARE(gsm1->text(), QStringLiteral("38641123456"));
        QVERIFY(longest <= 12);
        QVERIFY(w->IsModified());
        VerifyUsableNumbers(*w, 1);
        // The test never clicked this box: the recipient tick of number 1 is there without the
        // user's doing, which is why other tests click only the boxes from index 1 on.
        QVERIFY(Panels(*w).CheckBox_Gdsf[0]->isChecked());
    }

    void deletingADigitClosesEverythingAndKeepsTextsAndTicks() {
        OpenWindow w;
        // The numbers are entered in ascending order because the box of a number opens only when
        // all numbers before it are usable.
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        TypeInto(Panels(*w).Edit_GSM[1], "38641222333");
        TypeInto(Panels(*w).Edit_GSM[2], "38651999888");
        TypeInto(Panels(*w).Edit_GSM[3], "38631777666");
        VerifyUsableNumbers(*w, 4);
        // The loop starts at 1 because box 0 is already ticked, and a click would take that tick
        // away.
        for (int k = 1; k < 4; ++k) Click(Panels(*w).CheckBox_Gdsf[k]);
        // The diagonal gives each number column one tick in a different message row, so a column
        // that lost its ticks would show up below.
        for (int k = 0; k < 4; ++k) Click(Panels(*w).CheckBox_vG[k][k]);
        Click(Panels(*w).CheckBox_vvp[5]);
        TypeInto(Panels(*w).Edit_vs[2], "vlom");
        for (int k = 0; k < 4; ++k) QVERIFY(Panels(*w).CheckBox_Gdsf[k]->isChecked());

        // Typing nothing brings the caret to the end of the number without changing it, so
        // Backspace takes the last digit: 38641123456 becomes 3864112345.
        TypeInto(Panels(*w).Edit_GSM[0], QString());
        QTest::keyClick(Panels(*w).Edit_GSM[0], Qt::Key_Backspace);
        QCOMPARE(Panels(*w).Edit_GSM[0]->text(), QStringLiteral("3864112345"));
        VerifyUsableNumbers(*w, 0);
        // Closing treats the ticks differently: the recipient ticks of numbers 2 to 4 are dropped,
        // while that of number 1, the grid ticks and the texts remain in their closed controls.
        QVERIFY(Panels(*w).CheckBox_Gdsf[0]->isChecked());
        for (int k = 1; k < 4; ++k) QVERIFY(!Panels(*w).CheckBox_Gdsf[k]->isChecked());
        for (int k = 0; k < 4; ++k) QVERIFY(Panels(*w).CheckBox_vG[k][k]->isChecked());
        QVERIFY(Panels(*w).CheckBox_vvp[5]->isChecked());
        QCOMPARE(Panels(*w).Edit_GSM[1]->text(), QStringLiteral("38641222333"));
        QCOMPARE(Panels(*w).Edit_GSM[3]->text(), QStringLiteral("38631777666"));
        QCOMPARE(Panels(*w).Edit_vs[2]->text(), QStringLiteral("vlom"));
        QVERIFY(dialogs(w).messages.empty());

        QTest::keyClick(Panels(*w).Edit_GSM[0], Qt::Key_6);   // entered again: all four back
        VerifyUsableNumbers(*w, 4);
        // Reopening gives back access but not the dropped ticks; the user has to choose recipients
        // 2 to 4 again.
        for (int k = 1; k < 4; ++k) QVERIFY(!Panels(*w).CheckBox_Gdsf[k]->isChecked());
    }

    void clearingNumberTwoClosesTwoToFour() {
        OpenWindow w;
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        TypeInto(Panels(*w).Edit_GSM[1], "38641222333");
        TypeInto(Panels(*w).Edit_GSM[2], "38651999888");
        Click(Panels(*w).CheckBox_Gdsf[1]);
        Click(Panels(*w).CheckBox_Gdsf[2]);
        VerifyUsableNumbers(*w, 3);
        ClearByKeys(Panels(*w).Edit_GSM[1]);
        QVERIFY(Panels(*w).Edit_GSM[1]->text().isEmpty());
        // Number 3 still holds its 11 digits, but the count stops at the empty number 2, so usable
        // is 1. The box of number 2 itself stays open and can be filled again.
        VerifyUsableNumbers(*w, 1);
        QCOMPARE(Panels(*w).Edit_GSM[2]->text(), QStringLiteral("38651999888"));
        for (int k = 1; k < 4; ++k) QVERIFY(!Panels(*w).CheckBox_Gdsf[k]->isChecked());
        QVERIFY(Panels(*w).CheckBox_Gdsf[0]->isChecked() && Panels(*w).CheckBox_Gdsf[0]->isEnabled());
    }

    void numbersSetByCodeInAnyOrderEndInTheSameStates() {
        OpenWindow inOrder;
        Panels(*inOrder).Edit_GSM[0]->setText("38641123456");
        Panels(*inOrder).Edit_GSM[1]->setText("38641222333");
        OpenWindow reversed;
        // setText also works on a closed edit box, so number 2 can be stored before number 1
        // exists. Nothing opens until number 1 arrives, and then both count at once.
        Panels(*reversed).Edit_GSM[1]->setText("38641222333");
        VerifyUsableNumbers(*reversed, 0);
        Panels(*reversed).Edit_GSM[0]->setText("38641123456");
        // Comparing whole snapshots shows that the states follow from the texts present and not
        // from the order in which they were set.
        QCOMPARE(Snapshot(*reversed), Snapshot(*inOrder));
        VerifyUsableNumbers(*inOrder, 2);

        // Texts set by code run the filters and the flag like typed ones.
        reversed->ClearModified();
        Panels(*reversed).Edit_GSM[2]->setText("+386 51-999 888");
        QCOMPARE(Panels(*reversed).Edit_GSM[2]->text(), QStringLiteral("38651999888"));
        QVERIFY(reversed->IsModified());
        VerifyUsableNumbers(*reversed, 3);
        reversed->ClearModified();
        Panels(*reversed).Edit_GSM[2]->setText("38651999888");   // the same text: no handler
        QVERIFY(!reversed->IsModified());
    }

    void numberFilterLooksAtTwentyCharactersOfCodeText() {
        OpenWindow w;
        // 25 characters, a letter at 21: nothing removed within the first 20, so it stays.
        const QString digitsThenLetter = QString(20, '1') + "x2345";
        Panels(*w).Edit_GSM[0]->setText(digitsThenLetter);
        QCOMPARE(Panels(*w).Edit_GSM[0]->text(), digitsThenLetter);
        // A blank within the first 20: the digits of the first 20 remain.
        Panels(*w).Edit_GSM[0]->setText("386 41 123 456 789 01 23");
        // The first 20 characters are "386 41 123 456 789 0". Without their five blanks 15 digits
        // remain, and the tail "1 23" is dropped altogether.
        QCOMPARE(Panels(*w).Edit_GSM[0]->text(), QStringLiteral("386411234567890"));
        // The caret lands where the first character was removed: the first blank stood at position
        // 3.
        QCOMPARE(Panels(*w).Edit_GSM[0]->cursorPosition(), 3);
    }

    void pastedLettersVanishFromTheCodeBoxes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        // The expected caret is again the place of the first removed character: 2 for the letter
        // in "12a3", and 0 for "a1b2", where a second letter is removed further on.
        QTest::newRow("pin") << "Edit_pin" << "12a3" << "123" << 2;
        QTest::newRow("access code") << "Edit_dostop" << "a1b2" << "12" << 0;
        QTest::newRow("access code, digits first") << "Edit_dostop" << "98x7" << "987" << 2;
    }
    void pastedLettersVanishFromTheCodeBoxes() {
        QFETCH(QString, name);
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        QFETCH(int, caret);
        OpenWindow w;
        // The rows name their control by its object name, so renaming a control in the window
        // breaks this lookup and not the compilation.
        auto* edit = w->findChild<NotifyingEdit*>(name);
        Click(edit);
        // Pasting by the key sequence takes the same way as a user's paste, whereas setText would
        // enter the text by code.
        QApplication::clipboard()->setText(pasted);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->cursorPosition(), caret);
        QVERIFY(w->IsModified());
    }

    // The hint's own example, and a message longer than its box: the box keeps what fits
    // after its filter, and the rules run on it as on a typed text.
    void pasteTooLongForItsBoxKeepsWhatFitsAfterTheFilter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        QTest::newRow("GSM number") << "Edit_GSM1" << "+386 41 123 456" << "38641123456";
        // The expected text is 22 characters long. It ends in the blank after "sola", because the
        // cut falls just before the next word.
        QTest::newRow("message of 30 characters")
            << "Edit_v1s" << QStringLiteral("Vlom v učilnico, šola Žalec 12") << "Vlom v ucilnico, sola ";
    }
    void pasteTooLongForItsBoxKeepsWhatFitsAfterTheFilter() {
        QFETCH(QString, name);
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        OpenWindow w;
        // Setting the number by code also marks the window modified, so the flag is cleared after
        // it.
        Panels(*w).Edit_GSM[0]->setText(QStringLiteral("38640999888"));   // opens the message boxes
        w->ClearModified();
        auto* edit = w->findChild<NotifyingEdit*>(name);
        // In the number row this empties number 1 and closes the panels again; the final check for
        // one usable number therefore shows that the pasted number opened them anew.
        edit->clear();
        Click(edit);
        QApplication::clipboard()->setText(pasted);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), text);
        // Unlike the short pastes above, a paste that had to be cut leaves the caret at the end of
        // the kept text, even though the first removed character of the number is the plus sign at
        // position 0.
        QCOMPARE(edit->cursorPosition(), text.size());
        QVERIFY(w->IsModified());
        VerifyUsableNumbers(*w, 1);
    }

    void typedLettersVanishFromTheAccessCode() {
        OpenWindow w;
        TypeInto(Panels(*w).Edit_dostop, "1a2B");
        QCOMPARE(Panels(*w).Edit_dostop->text(), QStringLiteral("12"));
        // With the caret between the two digits, the refused dash must leave it at 1; a filter
        // that simply moved the caret to the end would give 2.
        Panels(*w).Edit_dostop->setCursorPosition(1);
        TypeText(Panels(*w).Edit_dostop, "-");
        QCOMPARE(Panels(*w).Edit_dostop->text(), QStringLiteral("12"));
        QCOMPARE(Panels(*w).Edit_dostop->cursorPosition(), 1);
    }

    void messageLettersBecomePlainWithTheCaretAfterThem() {
        OpenWindow w;
        // Message boxes are closed until number 1 is usable, so the number has to come before any
        // typing in them.
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        NotifyingEdit* message = Panels(*w).Edit_vs[3];
        TypeInto(message, QStringLiteral("Ab"));
        message->setCursorPosition(1);
        // Typed one by one in the middle of the text: each shows as its plain letter, the
        // caret right after it.
        const QString typed = QStringLiteral("čšžŠĐ");
        const QString plain = QStringLiteral("cszSD");
        // Each pass inserts one letter before the final b. The first gives "Acb" with the caret at
        // 2, the fifth "AcszSDb" with the caret at 6.
        for (int i = 0; i < typed.size(); ++i) {
            TypeText(message, typed.mid(i, 1));
            QCOMPARE(message->text(), "A" + plain.left(i + 1) + "b");
            QCOMPARE(message->cursorPosition(), 2 + i);
        }
        // These three letters are not in the replacement table and stay as typed, which moves the
        // caret from 6 to 9 in a text of 10 characters.
        TypeText(message, QStringLiteral("äöü"));
        QCOMPARE(message->text(), QStringLiteral("AcszSDäöüb"));
        QCOMPARE(message->cursorPosition(), 9);
    }

    void pastedMessageCaretFollowsTheLastLetterOfTheTable() {
        OpenWindow w;
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        NotifyingEdit* message = Panels(*w).Edit_vs[0];
        Click(message);
        // Š comes before ž in the table; the caret follows the first ž.
        QApplication::clipboard()->setText(QStringLiteral("žaŠbž"));
        QTest::keySequence(message, QKeySequence::Paste);
        QCOMPARE(message->text(), QStringLiteral("zaSbz"));
        // Position 1 is just behind the first z. Following the S would give 3, and an ordinary
        // paste would end at 5.
        QCOMPARE(message->cursorPosition(), 1);
    }

    void messageBoxRefusesCharactersOutsideWindows1250() {
        OpenWindow w;
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        NotifyingEdit* message = Panels(*w).Edit_vs[0];
        TypeInto(message, QStringLiteral("Ura"));
        // Clearing the flag here lets the test show that a refused character neither enters the
        // text nor counts as a change.
        w->ClearModified();
        TypeText(message, QStringLiteral("å"));
        TypeText(message, QStringLiteral("→"));
        QCOMPARE(message->text(), QStringLiteral("Ura"));
        QVERIFY(!w->IsModified());
        TypeText(message, QStringLiteral("€"));   // Windows-1250 has the euro sign
        QCOMPARE(message->text(), QStringLiteral("Ura€"));
    }

    void messageSetByCodeIsTransliteratedToo() {
        OpenWindow w;
        Panels(*w).Edit_vs[7]->setText(QStringLiteral("Požar v kuhinji ČĆĐ"));
        // The filter works on a closed box too, and several letters may share one plain form: both
        // Č and Ć become C.
        QCOMPARE(Panels(*w).Edit_vs[7]->text(), QStringLiteral("Pozar v kuhinji CCD"));
        QVERIFY(!Panels(*w).Edit_vs[7]->isEnabled());   // filled although number 1 is missing
    }

    void clickingOffTheLastSystemRecipientWarnsAndTicksItAgain() {
        OpenWindow w;
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        TypeInto(Panels(*w).Edit_GSM[1], "38641222333");
        Click(Panels(*w).CheckBox_Gdsf[1]);          // G2 on
        Click(Panels(*w).CheckBox_Gdsf[0]);          // G1 off: G2 still on, no warning
        QVERIFY(!Panels(*w).CheckBox_Gdsf[0]->isChecked());
        QVERIFY(dialogs(w).messages.empty());
        w->ClearModified();
        // The variable starts as true so that the check below also fails if the dialog, and with
        // it the callback, never comes.
        bool checkedWhileShown = true;
        dialogs(w).onMessage = [&](const ShownMessage&) { checkedWhileShown = Panels(*w).CheckBox_Gdsf[1]->isChecked(); };
        Click(Panels(*w).CheckBox_Gdsf[1]);          // the last one off
        QCOMPARE(dialogs(w).texts(), QStringList{kWarning});
        QCOMPARE(dialogs(w).messages[0].kind, MessageKind::Warning);
        QCOMPARE(dialogs(w).messages[0].buttons, DialogButtons(DialogButton::Ok));
        // This fixes the order of the steps: the click removes the tick, the warning is shown
        // while the box is empty, and the tick is put back once the dialog is answered.
        QVERIFY(!checkedWhileShown);
        QVERIFY(Panels(*w).CheckBox_Gdsf[1]->isChecked());
        // The flag is set although the box ends in the state it had before the click.
        QVERIFY(w->IsModified());
    }

    void spaceBarWarnsOnlyWhenTheFocusLeaves() {
        OpenWindow w;
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        TypeInto(Panels(*w).Edit_GSM[1], "38641222333");
        // Ticking box 2 before unticking box 1 keeps at least one recipient throughout, so the
        // preparation itself raises no warning.
        Click(Panels(*w).CheckBox_Gdsf[1]);
        Click(Panels(*w).CheckBox_Gdsf[0]);
        HandlerCheckBox* box = Panels(*w).CheckBox_Gdsf[1];
        QVERIFY(Panels(*w).CheckBox_Gdsf[0]->hasFocus());
        QTest::keyClick(Panels(*w).CheckBox_Gdsf[0], Qt::Key_Tab);   // on to number 2, then its box
        QTest::keyClick(Panels(*w).Edit_GSM[1], Qt::Key_Tab);
        QVERIFY(box->hasFocus());
        // The space bar changes the tick at once but does not run the recipient rule, so for a
        // moment no recipient is ticked and no dialog has appeared. Leaving with Tab runs the
        // rule.
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!box->isChecked());
        QVERIFY(dialogs(w).messages.empty());
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        QCOMPARE(dialogs(w).texts(), QStringList{kWarning});
        QVERIFY(box->isChecked());
    }

    void clickOnDuplicateMessagesWarnsAndTicksNumberOne() {
        OpenWindow w;
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        TypeInto(Panels(*w).Edit_GSM[1], "38641222333");
        Click(Panels(*w).CheckBox_Gdsf[1]);
        Click(Panels(*w).CheckBox_Gdsf[0]);
        // Shortening number 1 unticks G2 and leaves no recipient, silently.
        Click(Panels(*w).Edit_GSM[0]);
        // The click may put the caret anywhere in the number; moving it to the end without
        // selecting makes Backspace remove exactly one digit.
        Panels(*w).Edit_GSM[0]->end(false);
        QTest::keyClick(Panels(*w).Edit_GSM[0], Qt::Key_Backspace);
        for (auto* box : Panels(*w).CheckBox_Gdsf) QVERIFY(!box->isChecked());
        QVERIFY(dialogs(w).messages.empty());

        Click(Panels(*w).CheckBox_podv_p_sist_s);
        QCOMPARE(dialogs(w).texts(), QStringList{kWarning});
        QVERIFY(Panels(*w).CheckBox_Gdsf[0]->isChecked());
        // The rule ticks box 1 even while it is closed, as number 1 has only 10 digits at this
        // point.
        QVERIFY(!Panels(*w).CheckBox_Gdsf[0]->isEnabled());
        QVERIFY(!Panels(*w).CheckBox_podv_p_sist_s->isChecked());   // its own click stands
        Click(Panels(*w).CheckBox_podv_p_sist_s);                    // a recipient now: no warning
        QCOMPARE(dialogs(w).messages.size(), std::size_t{1});
    }

    void checkBoxesSetByCodeRunNoRule() {
        OpenWindow w;
        // For a user, removing all recipient ticks would raise the warning, and removing the
        // listen-in tick would close the ring count. Set by code they do neither, in contrast to
        // edit texts, whose rules also run for setText.
        for (auto* box : Panels(*w).CheckBox_Gdsf) box->setChecked(false);
        Panels(*w).CheckBox_st_zvonenj->setChecked(false);
        QVERIFY(dialogs(w).messages.empty());
        QVERIFY(Panels(*w).ComboBox_st_zvonenj->isEnabled());
        QVERIFY(!w->IsModified());
    }

    void listenInTogglesTheRingCount() {
        OpenWindow w;
        // A value chosen by the test shows that closing and reopening the ring count keeps what
        // was entered.
        Panels(*w).ComboBox_st_zvonenj->setCurrentText("7");
        Click(Panels(*w).CheckBox_st_zvonenj);
        QVERIFY(!Panels(*w).ComboBox_st_zvonenj->isEnabled());
        QCOMPARE(Panels(*w).ComboBox_st_zvonenj->currentText(), QStringLiteral("7"));
        QVERIFY(Panels(*w).Edit_trajanje_govorne_zveze->isEnabled() && Panels(*w).UpDown1->isEnabled());
        QVERIFY(w->IsModified());
        Click(Panels(*w).CheckBox_st_zvonenj);
        QVERIFY(Panels(*w).ComboBox_st_zvonenj->isEnabled());
        QCOMPARE(Panels(*w).ComboBox_st_zvonenj->currentText(), QStringLiteral("7"));
        // With the keyboard the rule follows when the focus leaves.
        QTest::keyClick(Panels(*w).CheckBox_st_zvonenj, Qt::Key_Space);
        QVERIFY(Panels(*w).ComboBox_st_zvonenj->isEnabled());
        QTest::keyClick(Panels(*w).CheckBox_st_zvonenj, Qt::Key_Tab);
        QVERIFY(!Panels(*w).ComboBox_st_zvonenj->isEnabled());
    }

    // Every check box marks the configuration modified when the focus passes through it,
    // the duplicate-messages box included (it would otherwise let a keyboard change slip).
    void tabbingThroughACheckBoxMarksModified_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"CheckBox_podv_p_sist_s", "CheckBox_st_zvonenj", "CheckBox_G1dsf", "CheckBox_v2G1",
                                 "CheckBox_v5vp", "CheckBox_v8pp"})
            QTest::newRow(name) << name;
    }
    void tabbingThroughACheckBoxMarksModified() {
        QFETCH(QString, name);
        OpenWindow w;
        // With number 1 usable, the boxes of the first column and of the message rows are open and
        // can take the focus.
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        auto* box = w->findChild<HandlerCheckBox*>(name);
        const bool checked = box->isChecked();
        box->setFocus(Qt::TabFocusReason);
        // The flag is cleared after the box has the focus, so that only the leaving is measured.
        w->ClearModified();
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        // Passing through changes no tick; the flag is set all the same.
        QCOMPARE(box->isChecked(), checked);
        QVERIFY(w->IsModified());
        QVERIFY(dialogs(w).messages.empty());
    }

    void duplicateMessagesChangedByKeyboardMarksModified() {
        OpenWindow w;
        Panels(*w).CheckBox_podv_p_sist_s->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Panels(*w).CheckBox_podv_p_sist_s, Qt::Key_Space);
        QVERIFY(!Panels(*w).CheckBox_podv_p_sist_s->isChecked());
        QTest::keyClick(Panels(*w).CheckBox_podv_p_sist_s, Qt::Key_Tab);
        QVERIFY(w->IsModified());
    }

    // A check box changed by the user, with the focus still on it: the menu bar taking
    // the focus is no leaving of the box, yet Exit must ask about the change.
    void checkBoxChangedByTheUserIsAskedAboutOnExit_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("how");
        for (const char* name : {"CheckBox_podv_p_sist_s", "CheckBox_st_zvonenj", "CheckBox_G1dsf", "CheckBox_v3G1",
                                 "CheckBox_v8pp"})
            QTest::newRow(qPrintable(QStringLiteral("%1 space").arg(name))) << name << "space";
        QTest::newRow("CheckBox_G1dsf right button") << "CheckBox_G1dsf" << "right";
        QTest::newRow("CheckBox_v2vp right button") << "CheckBox_v2vp" << "right";
        QTest::newRow("CheckBox_v4G1 release beside the indicator") << "CheckBox_v4G1" << "beside";
    }
    void checkBoxChangedByTheUserIsAskedAboutOnExit() {
        QFETCH(QString, name);
        QFETCH(QString, how);
        OpenWindow w;
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        auto* box = w->findChild<HandlerCheckBox*>(name);
        box->setFocus(Qt::TabFocusReason);
        w->ClearModified();
        const bool checked = box->isChecked();
        // The branches differ in whether the tick changes: the space bar toggles it, the right
        // button and a click beside the indicator do not. All three must set the flag.
        if (how == "space") {
            QTest::keyClick(box, Qt::Key_Space);
            QCOMPARE(box->isChecked(), !checked);
        } else if (how == "right") {
            QTest::mouseClick(box, Qt::RightButton, {}, box->rect().center());
            QCOMPARE(box->isChecked(), checked);
        } else {
            // A point of the box that the click does not toggle.
            QStyleOptionButton option;
            // The style works out the clickable area from the box's own size and state, which
            // initFrom copies into the option.
            option.initFrom(box);
            const QRect clickable = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
            // The point starts as (0, 0), the top left corner. If every corner tried is clickable
            // it stays there, and the QVERIFY after the loop stops the test instead of letting it
            // toggle the box.
            QPoint beside;
            for (const QPoint p : {box->rect().topLeft(), box->rect().bottomRight(), box->rect().topRight()})
                if (!clickable.contains(p)) beside = p;
            QVERIFY(!clickable.contains(beside));
            QTest::mouseClick(box, Qt::LeftButton, {}, beside);
            QCOMPARE(box->isChecked(), checked);
        }
        // The focus is still on the box, so the flag must come from the key or click itself and
        // not from leaving.
        QVERIFY(w->IsModified());

        QTest::keyClick(box, Qt::Key_Alt);   // as the menu is opened from the keyboard
        // The menu bar may take the focus a little later, so the check is repeated until it holds
        // or times out.
        QTRY_VERIFY(w->menuBar()->hasFocus());
        // The answer must be in place before the action is triggered, because the question is
        // asked and answered inside trigger().
        w.dialogs.answers = {DialogButton::Cancel};
        w->Izhod1->trigger();
        QCOMPARE(w.dialogs.texts(), QStringList{kNotSaved});
        // Cancel ends the exit: the window stays open and the change remains marked as not saved.
        QVERIFY(w->isVisible());
        QVERIFY(w->IsModified());
    }

    void everyOtherEditMarksModified_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("grid box click") << "grid";
        QTest::newRow("ring count typed") << "ring";
        QTest::newRow("ring count picked") << "ringPick";
        QTest::newRow("delay picked") << "delay";
        QTest::newRow("duration typed") << "duration";
        QTest::newRow("duration stepped") << "step";
        QTest::newRow("message typed") << "message";
        QTest::newRow("pin typed") << "pin";
    }
    void everyOtherEditMarksModified() {
        QFETCH(QString, what);
        OpenWindow w;
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        // Entering number 1 has set the flag, so it is cleared before the single edit that the row
        // selects.
        w->ClearModified();
        if (what == "grid") Click(Panels(*w).CheckBox_vG[6][0]);
        if (what == "ring") TypeInto(Panels(*w).ComboBox_st_zvonenj->lineEdit(), "0");
        if (what == "ringPick") {
            Click(Panels(*w).ComboBox_st_zvonenj);
            QTest::keyClick(Panels(*w).ComboBox_st_zvonenj, Qt::Key_Down);
            // Checking the new value proves that the key really picked another item; the flag
            // alone would not tell which step set it.
            QCOMPARE(Panels(*w).ComboBox_st_zvonenj->currentText(), QStringLiteral("2"));
        }
        if (what == "delay") {
            Click(Panels(*w).ComboBox_vcr[2]);
            QTest::keyClick(Panels(*w).ComboBox_vcr[2], Qt::Key_Down);   // next item, as from the list
            QCOMPARE(Panels(*w).ComboBox_vcr[2]->currentText(), QStringLiteral("10s"));
        }
        if (what == "duration") TypeInto(Panels(*w).Edit_trajanje_govorne_zveze, "2");
        if (what == "step") QTest::keyClick(Panels(*w).Edit_trajanje_govorne_zveze, Qt::Key_Up);
        if (what == "message") TypeInto(Panels(*w).Edit_vs[1], "x");
        if (what == "pin") TypeInto(Panels(*w).Edit_pin, "7");
        QVERIFY(w->IsModified());
    }

    void closingTheWindowRunsNoExitHandler() {
        OpenWindow w;
        Click(Panels(*w).CheckBox_st_zvonenj);   // focused, unchecked
        int exits = 0;
        // The connection lasts until the check box is destroyed with its window, so the counter
        // must outlive that window. It does, as the window is reset within this test.
        QObject::connect(Panels(*w).CheckBox_st_zvonenj, &HandlerCheckBox::exitFocus, [&] { ++exits; });
        w->hide();
        QCOMPARE(exits, 0);
        w->show();
        // Destroying the window here, and not at the end of the scope, leaves room to check the
        // counter afterwards.
        w.window.reset();
        QCOMPARE(exits, 0);

        // An editable combo box left with the text of another item reports a pick when
        // the closing window takes its focus; no handler may run on the window then (the
        // sanitizer build sees a call on a half-destroyed window).
        OpenWindow other;
        Click(Panels(*other).ComboBox_st_zvonenj);
        // Selecting everything first makes the typed 5 replace the old text, so the box shows
        // another item's text without that item having been picked.
        Panels(*other).ComboBox_st_zvonenj->lineEdit()->selectAll();
        QTest::keyClicks(Panels(*other).ComboBox_st_zvonenj, "5");
        QCOMPARE(Panels(*other).ComboBox_st_zvonenj->currentText(), QStringLiteral("5"));
        QVERIFY(Panels(*other).ComboBox_st_zvonenj->lineEdit()->hasFocus());
        other.window.reset();
    }

private:
    static ScriptedDialogs& dialogs(OpenWindow& w) { return w.dialogs; }
};

// QTEST_MAIN supplies the main function that creates the application and runs the slots. The moc
// file is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(RulesTest)
#include "rules_test.moc"

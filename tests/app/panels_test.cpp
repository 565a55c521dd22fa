// SPDX-License-Identifier: MIT
// The parameter panels as the window builds them: controls, texts, hints, limits, colours,
// initial states, the spinner and the tab order.
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "tests/app/panels_fixture.h"

using namespace kavlo;
using namespace kavlo::test;

namespace {

// Tests the parameter panels as part of a complete TForm1 instead of widget by widget. Each test
// opens its own OpenWindow, so nothing typed in one carries over to the next, then reaches the
// controls through Panels() or by object name. Input arrives either as clicks and key events,
// which are subject to the boxes' limits, or as text set from code, which is not. The results are
// read back from the widgets and from the window's modified flag. The two colours here are the
// expected backgrounds of a closed box and of one opened by an entry.
const QColor kSilver(0xC0, 0xC0, 0xC0);
// A box opened by an entry gets this explicit white, not the palette's own base colour, so the two
// are checked separately. They may look the same on one desktop and differ on another.
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Gives null unless a descendant has both the name and the requested type. Comparing the result
// with the pointer held by Panels() therefore checks name, kind and identity in one step.
template <typename T>
T* Find(const TForm1& w, const QString& name) {
    // The search goes down through all levels, so controls nested inside the group boxes are found
    // from the window itself.
    return w.findChild<T*>(name);
}

}  // namespace

// Qt Test finds the tests through the meta-object and runs the private slots, calling a slot with
// the suffix _data before its namesake to fill the rows. A helper must therefore stay out of the
// slots section, or it would be taken for a test.
class PanelsTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlIsThereWithItsNameAndKind() {
        OpenWindow w;
        QCOMPARE(Panels(*w).GroupBox_1->title(), QStringLiteral("Sistemske nastavitve"));
        QCOMPARE(Panels(*w).GroupBox_2->title(), QStringLiteral("Digitalni vhodi"));
        QCOMPARE(Panels(*w).GroupBox_1->objectName(), QStringLiteral("GroupBox_1"));
        QCOMPARE(Panels(*w).GroupBox_2->objectName(), QStringLiteral("GroupBox_2"));
        // Object names count from 1 and the arrays from 0, so k = 3 pairs "Edit_GSM3" with
        // Edit_GSM[2].
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(Find<NotifyingEdit>(*w, QStringLiteral("Edit_GSM%1").arg(k)), Panels(*w).Edit_GSM[k - 1]);
            QCOMPARE(Find<HandlerCheckBox>(*w, QStringLiteral("CheckBox_G%1dsf").arg(k)), Panels(*w).CheckBox_Gdsf[k - 1]);
            // The lookup by name covers the whole window, so the parent panel needs this check of
            // its own.
            QVERIFY(Panels(*w).GroupBox_1->isAncestorOf(Panels(*w).Edit_GSM[k - 1]));
        }
        for (int n = 1; n <= 8; ++n) {
            // Only "%1" is replaced and the trailing "s" belongs to the name: n = 3 gives
            // "Edit_v3s". In the two-number names below, the first arg() fills the input and the
            // second the recipient, so n = 3 and k = 2 give "CheckBox_v3G2", stored at
            // CheckBox_vG[2][1].
            QCOMPARE(Find<NotifyingEdit>(*w, QStringLiteral("Edit_v%1s").arg(n)), Panels(*w).Edit_vs[n - 1]);
            for (int k = 1; k <= 4; ++k)
                QCOMPARE(Find<HandlerCheckBox>(*w, QStringLiteral("CheckBox_v%1G%2").arg(n).arg(k)),
                         Panels(*w).CheckBox_vG[n - 1][k - 1]);
            QCOMPARE(Find<HandlerCheckBox>(*w, QStringLiteral("CheckBox_v%1vp").arg(n)), Panels(*w).CheckBox_vvp[n - 1]);
            QCOMPARE(Find<HandlerCheckBox>(*w, QStringLiteral("CheckBox_v%1pp").arg(n)), Panels(*w).CheckBox_vpp[n - 1]);
            QCOMPARE(Find<QComboBox>(*w, QStringLiteral("ComboBox_v%1cr").arg(n)), Panels(*w).ComboBox_vcr[n - 1]);
            QVERIFY(Panels(*w).GroupBox_2->isAncestorOf(Panels(*w).Edit_vs[n - 1]));
        }
        // The remaining controls exist once and have no index, so their names are spelled out.
        QCOMPARE(Find<HandlerCheckBox>(*w, "CheckBox_podv_p_sist_s"), Panels(*w).CheckBox_podv_p_sist_s);
        QCOMPARE(Find<HandlerCheckBox>(*w, "CheckBox_st_zvonenj"), Panels(*w).CheckBox_st_zvonenj);
        QCOMPARE(Find<QComboBox>(*w, "ComboBox_st_zvonenj"), Panels(*w).ComboBox_st_zvonenj);
        QCOMPARE(Find<NotifyingEdit>(*w, "Edit_trajanje_govorne_zveze"), Panels(*w).Edit_trajanje_govorne_zveze);
        QCOMPARE(Find<UpDown>(*w, "UpDown1"), Panels(*w).UpDown1);
        QCOMPARE(Find<NotifyingEdit>(*w, "Edit_pin"), Panels(*w).Edit_pin);
        QCOMPARE(Find<NotifyingEdit>(*w, "Edit_dostop"), Panels(*w).Edit_dostop);
        QVERIFY(Panels(*w).GroupBox_1->isAncestorOf(Panels(*w).UpDown1));
        // The combo box of the last input stands for its column here; the loop above checks the
        // panel only for the message boxes.
        QVERIFY(Panels(*w).GroupBox_2->isAncestorOf(Panels(*w).ComboBox_vcr[7]));
    }

    void captionsHeadingsAndLabels() {
        OpenWindow w;
        // Labels of both panels go into one list, so the checks below say that a text exists, not
        // where it stands or in which order.
        QStringList labels;
        for (QGroupBox* group : {Panels(*w).GroupBox_1, Panels(*w).GroupBox_2})
            for (QLabel* label : group->findChildren<QLabel*>()) labels << label->text();
        // The texts stay plain char pointers because QVERIFY2 prints one as its failure message.
        // The comparison needs them decoded from UTF-8 for the Slovene letters. A line break
        // inside a heading is part of the text that must match.
        for (const char* text :
             {"GSM", "številka", "dostop do\nsistemskih funkcij", "vhod", "sporočilo", "GSM1", "GSM2", "GSM3",
              "GSM4", "podvojeno\nobveščanje", "podvojen\npreklic", "zakasnitev\nodziva vhoda",
              "trajanje govorne zveze (v min):", "koda PIN:", "koda za dostop do sistemskih funkcij:"})
            QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
        // There are four recipients but eight inputs, so the row labels "1." to "4." appear twice
        // in the combined list and "5." to "8." once.
        for (int i = 1; i <= 8; ++i) QCOMPARE(labels.count(QStringLiteral("%1.").arg(i)), i <= 4 ? 2 : 1);
        QCOMPARE(Panels(*w).CheckBox_podv_p_sist_s->text(), QStringLiteral("podvojeno pošiljanje sistemskih sporočil"));
        QCOMPARE(Panels(*w).CheckBox_st_zvonenj->text(), QStringLiteral("število zvonenj za odziv:"));
        // These boxes carry a single blank as caption, while the ones in the input rows below have
        // an empty text; the two are not interchangeable in the comparison.
        for (auto* box : Panels(*w).CheckBox_Gdsf) QCOMPARE(box->text(), QStringLiteral(" "));
        for (int n = 0; n < 8; ++n) {
            for (auto* box : Panels(*w).CheckBox_vG[n]) QVERIFY(box->text().isEmpty());
            QVERIFY(Panels(*w).CheckBox_vvp[n]->text().isEmpty());
            QVERIFY(Panels(*w).CheckBox_vpp[n]->text().isEmpty());
        }
    }

    void initialStateIsTheNewConfiguration() {
        OpenWindow w;
        // Filling in the defaults while the window is built must not count as a change by the
        // user.
        QVERIFY(!w->IsModified());
        QVERIFY(Panels(*w).Edit_GSM[0]->isEnabled());
        QVERIFY(Panels(*w).Edit_GSM[0]->text().isEmpty());
        // Only the first recipient is open at the start. The others must be both disabled and
        // silver, as the colour is set apart from the enabled state.
        for (int k = 1; k < 4; ++k) {
            QVERIFY(!Panels(*w).Edit_GSM[k]->isEnabled());
            QCOMPARE(EditColour(Panels(*w).Edit_GSM[k]), kSilver);
        }
        // The first access box is checked and disabled at once: with no complete number entered,
        // the first recipient keeps its access and the user cannot take it away.
        QVERIFY(Panels(*w).CheckBox_Gdsf[0]->isChecked());
        for (auto* box : Panels(*w).CheckBox_Gdsf) QVERIFY(!box->isEnabled());
        for (int k = 1; k < 4; ++k) QVERIFY(!Panels(*w).CheckBox_Gdsf[k]->isChecked());
        QVERIFY(Panels(*w).CheckBox_podv_p_sist_s->isChecked() && Panels(*w).CheckBox_podv_p_sist_s->isEnabled());
        QVERIFY(Panels(*w).CheckBox_st_zvonenj->isChecked() && Panels(*w).CheckBox_st_zvonenj->isEnabled());
        QCOMPARE(Panels(*w).ComboBox_st_zvonenj->currentText(), QStringLiteral("1"));
        QVERIFY(Panels(*w).ComboBox_st_zvonenj->isEnabled() && Panels(*w).ComboBox_st_zvonenj->isEditable());
        // The list offers 1 to 10, so the last entry has index 9. All ten must fit into the opened
        // list without scrolling.
        QCOMPARE(Panels(*w).ComboBox_st_zvonenj->count(), 10);
        QCOMPARE(Panels(*w).ComboBox_st_zvonenj->itemText(9), QStringLiteral("10"));
        QCOMPARE(Panels(*w).ComboBox_st_zvonenj->maxVisibleItems(), 10);
        QCOMPARE(Panels(*w).Edit_trajanje_govorne_zveze->text(), QStringLiteral("1"));
        QVERIFY(Panels(*w).Edit_trajanje_govorne_zveze->isEnabled() && Panels(*w).UpDown1->isEnabled());
        // The spinner's position must agree with the "1" in the box beside it, and both must lie
        // within the range 1 to 15.
        QCOMPARE(Panels(*w).UpDown1->minimum(), 1);
        QCOMPARE(Panels(*w).UpDown1->maximum(), 15);
        QCOMPARE(Panels(*w).UpDown1->position(), 1);
        QVERIFY(Panels(*w).Edit_pin->text().isEmpty() && Panels(*w).Edit_pin->isEnabled());
        QVERIFY(Panels(*w).Edit_dostop->text().isEmpty() && Panels(*w).Edit_dostop->isEnabled());
        // With no recipient entered, the eight input rows are closed as a whole, yet their delay
        // boxes already show the default "1s".
        for (int n = 0; n < 8; ++n) {
            QVERIFY(!Panels(*w).Edit_vs[n]->isEnabled());
            QVERIFY(Panels(*w).Edit_vs[n]->text().isEmpty());
            QCOMPARE(EditColour(Panels(*w).Edit_vs[n]), kSilver);
            for (auto* box : Panels(*w).CheckBox_vG[n]) QVERIFY(!box->isEnabled() && !box->isChecked());
            QVERIFY(!Panels(*w).CheckBox_vvp[n]->isEnabled() && !Panels(*w).CheckBox_vvp[n]->isChecked());
            QVERIFY(!Panels(*w).CheckBox_vpp[n]->isEnabled() && !Panels(*w).CheckBox_vpp[n]->isChecked());
            QCOMPARE(Panels(*w).ComboBox_vcr[n]->currentText(), QStringLiteral("1s"));
            QCOMPARE(Panels(*w).ComboBox_vcr[n]->count(), 2);
            QCOMPARE(Panels(*w).ComboBox_vcr[n]->itemText(1), QStringLiteral("10s"));
            // Being editable is independent of being enabled: the delay box is closed now but
            // accepts free text once it opens.
            QVERIFY(!Panels(*w).ComboBox_vcr[n]->isEnabled() && Panels(*w).ComboBox_vcr[n]->isEditable());
        }
    }

    void boxesEnabledFromTheStartKeepTheSystemColour() {
        OpenWindow w;
        // A fresh line edit without a parent supplies the reference colour, so the test holds
        // under whatever palette the desktop sets.
        const QColor system = QLineEdit().palette().color(QPalette::Base);
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (QLineEdit* edit : {static_cast<QLineEdit*>(Panels(*w).Edit_GSM[0]), static_cast<QLineEdit*>(Panels(*w).Edit_pin),
                                static_cast<QLineEdit*>(Panels(*w).Edit_dostop),
                                static_cast<QLineEdit*>(Panels(*w).Edit_trajanje_govorne_zveze)}) {
            QCOMPARE(EditColour(edit), system);
        }
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");   // opens box 2: white
        // One complete number opens the next recipient and the message boxes as well, and both
        // kinds turn from silver to white.
        QCOMPARE(EditColour(Panels(*w).Edit_GSM[1]), kWhite);
        QCOMPARE(EditColour(Panels(*w).Edit_vs[0]), kWhite);
        // The box typed into was open from the start, so its own change must not repaint it.
        QCOMPARE(EditColour(Panels(*w).Edit_GSM[0]), system);
    }

    // Each row names a control and its hint. The third column tells whether the hint is also shown
    // as a tooltip, and an empty accessible name means that the name is not checked for that row.
    void hintsGoToStatusBarTooltipAndAssistiveTools_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("tooltip");
        QTest::addColumn<QString>("accessibleName");
        // Shared ending of the recipient hints; only the number in front of it differs between the
        // rows.
        const QString gsmTail = QStringLiteral(". terminala zapisana v mednarodnem formatu npr.: '386 41 123 456'");
        QTest::newRow("Edit_GSM1") << "Edit_GSM1" << QStringLiteral("GSM številka 1") + gsmTail << true
                                   << QStringLiteral("GSM številka 1");
        QTest::newRow("Edit_GSM4") << "Edit_GSM4" << QStringLiteral("GSM številka 4") + gsmTail << true
                                   << QStringLiteral("GSM številka 4");
        QTest::newRow("CheckBox_G3dsf") << "CheckBox_G3dsf"
                                        << QStringLiteral("sistemsko sporočilo naj se posreduje na to GSM številko")
                                        << true << QStringLiteral("GSM3, dostop do sistemskih funkcij");
        // No accessible name is expected here because the check box has a visible caption of its
        // own.
        QTest::newRow("podv") << "CheckBox_podv_p_sist_s"
                              << QStringLiteral("zahteva za podvojeno pošiljanje sistemskih sporočil s presledkom 1 minute")
                              << true << QString();
        QTest::newRow("st_zvonenj") << "CheckBox_st_zvonenj"
                                    << QStringLiteral("omogoči funkcijo \"poslušanje okolice\"") << false << QString();
        QTest::newRow("ComboBox_st_zvonenj")
            << "ComboBox_st_zvonenj"
            << QStringLiteral("število zvonjenj za odziv sistema na klic pri funkciji \"poslušanje okolice\" "
                              "(1 do 10, če je funkcija onemogočena)")
            << false << QStringLiteral("število zvonenj za odziv");
        // The box and its spinner share this hint, so only their accessible names tell them apart
        // for a screen reader.
        const QString duration =
            QStringLiteral("maksimalno trajanje govorne zveze pri poslušanju okolice (od 1 do 15 min)");
        QTest::newRow("duration") << "Edit_trajanje_govorne_zveze" << duration << false
                                  << QStringLiteral("trajanje govorne zveze (v min)");
        QTest::newRow("UpDown1") << "UpDown1" << duration << false << QStringLiteral("trajanje govorne zveze, korak");
        QTest::newRow("pin") << "Edit_pin" << QStringLiteral("PIN koda SIM kartice SMS terminala (4 numerični znaki)")
                             << false << QStringLiteral("koda PIN");
        QTest::newRow("dostop")
            << "Edit_dostop"
            << QStringLiteral("identifikacijska koda za dostop do sistemskih funkcij KAVLO-01 (4 alfanumerični znaki)")
            << false << QStringLiteral("koda za dostop do sistemskih funkcij");
        QTest::newRow("Edit_v3s")
            << "Edit_v3s"
            << QStringLiteral("alfanumerično sporočilo dolžine do 22 znakov, ki se posreduje ob aktiviranju 3. vhoda")
            << true << QStringLiteral("vhod 3, sporočilo");
        // The blank after the colon belongs to the hint and is compared with it, so trimming the
        // text would fail the row.
        QTest::newRow("CheckBox_v3G2") << "CheckBox_v3G2"
                                       << QStringLiteral("sporočilo naj se posreduje na 2. GSM številko: ") << true
                                       << QStringLiteral("vhod 3, GSM2");
        QTest::newRow("CheckBox_v8G4") << "CheckBox_v8G4"
                                       << QStringLiteral("sporočilo naj se posreduje na 4. GSM številko: ") << true
                                       << QStringLiteral("vhod 8, GSM4");
        QTest::newRow("CheckBox_v3vp")
            << "CheckBox_v3vp"
            << QStringLiteral("ponovitev pošiljanja sporočila v času 1 minute od aktiviranja 3. vhoda, "
                              "če je stanje na vhodu še vedno aktivno")
            << true << QStringLiteral("vhod 3, podvojeno obveščanje");
        QTest::newRow("CheckBox_v6pp")
            << "CheckBox_v6pp"
            << QStringLiteral("zahteva za ponovitev sporočila o prenehanju aktiviranja 6. vhoda z zamikom 1 minute")
            << true << QStringLiteral("vhod 6, podvojen preklic");
        QTest::newRow("ComboBox_v8cr") << "ComboBox_v8cr"
                                       << QStringLiteral("zakasnitev reagiranja na spremembo stanja na 8. vhodu")
                                       << true << QStringLiteral("vhod 8, zakasnitev odziva vhoda");
    }
    void hintsGoToStatusBarTooltipAndAssistiveTools() {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QFETCH(bool, tooltip);
        QFETCH(QString, accessibleName);
        OpenWindow w;
        auto* control = w->findChild<QWidget*>(name);
        // Stops the row when no control has the name, before the pointer is used.
        QVERIFY(control);
        QCOMPARE(control->statusTip(), hint);
        QCOMPARE(control->accessibleDescription(), hint);
        // For rows without a tooltip the property must be empty; a hint left there fails the
        // comparison just as a missing one would.
        QCOMPARE(control->toolTip(), tooltip ? hint : QString());
        if (!accessibleName.isEmpty()) QCOMPARE(control->accessibleName(), accessibleName);
    }

    void recipientHintNamesTheColumnWhateverTheNumberHolds() {
        OpenWindow w;
        // The numbers must be entered in this order: a recipient box starts out disabled and opens
        // only when the one before it holds a complete number.
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        TypeInto(Panels(*w).Edit_GSM[1], "38641222333");
        TypeInto(Panels(*w).Edit_GSM[2], "38651999888");
        // Index 2 is the third recipient. Its hint must keep saying "3." in all eight rows
        // although the box now holds 38651999888.
        for (int n = 0; n < 8; ++n)
            QCOMPARE(Panels(*w).CheckBox_vG[n][2]->statusTip(), QStringLiteral("sporočilo naj se posreduje na 3. GSM številko: "));
    }

    // The box itself refuses the character beyond the limit, typed or pasted; nothing
    // changes and no handler runs.
    void charactersBeyondTheLimitAreRefused_data() {
        // The "full" text fills its box exactly, with 12, 4, 4 and 22 characters, so the single
        // "extra" character is the first one too many.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("extra");
        QTest::newRow("13th GSM character") << "Edit_GSM1" << "386411234567" << "8";
        QTest::newRow("5th PIN character") << "Edit_pin" << "1234" << "5";
        QTest::newRow("5th access-code character") << "Edit_dostop" << "1234" << "5";
        QTest::newRow("23rd message character") << "Edit_v1s" << "Alarm na vhodu ena 123" << "!";
    }
    void charactersBeyondTheLimitAreRefused() {
        QFETCH(QString, name);
        QFETCH(QString, full);
        QFETCH(QString, extra);
        OpenWindow w;
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");   // opens the message boxes
        auto* edit = w->findChild<NotifyingEdit*>(name);
        // In the Edit_GSM1 row the box already holds the 11 digits typed above. Without clearing
        // it, the full text would be appended to them.
        edit->setText(QString());
        TypeInto(edit, full);
        QCOMPARE(edit->text(), full);
        // Filling the box has marked the window as modified. The mark is cleared here so that the
        // last check sees only the refused input.
        w->ClearModified();
        TypeText(edit, extra);
        QCOMPARE(edit->text(), full);
        // Pasting reaches the box by another way than typing, so the limit is tried again with the
        // same character.
        QApplication::clipboard()->setText(extra);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), full);
        QVERIFY(!w->IsModified());
    }

    void thirdRingCountCharacterIsRefused() {
        OpenWindow w;
        QLineEdit* edit = Panels(*w).ComboBox_st_zvonenj->lineEdit();
        Click(Panels(*w).ComboBox_st_zvonenj);
        // The box starts with "1". Selecting it lets the typed "10" replace it instead of being
        // added behind it.
        edit->selectAll();
        QTest::keyClicks(Panels(*w).ComboBox_st_zvonenj, "10");
        QCOMPARE(Panels(*w).ComboBox_st_zvonenj->currentText(), QStringLiteral("10"));
        QTest::keyClicks(Panels(*w).ComboBox_st_zvonenj, "0");
        QCOMPARE(Panels(*w).ComboBox_st_zvonenj->currentText(), QStringLiteral("10"));
    }

    // A block may bring any ring count up to 255; all three digits show, none scrolled away.
    void threeDigitRingCountShowsWhole() {
        OpenWindow w;
        QLineEdit* edit = Panels(*w).ComboBox_st_zvonenj->lineEdit();
        // 255 is not among the ten entries of the list, so the text goes straight into the
        // editable field.
        Panels(*w).ComboBox_st_zvonenj->setCurrentText(QStringLiteral("255"));
        edit->end(false);
        static_cast<void>(edit->grab());   // lays the text out with the caret at its end
        edit->home(false);
        // The caret now stands before the first digit, but the field has not been painted since it
        // stood at the end. Its rectangle therefore still reflects the scrolling that "255" needed
        // there, and a position left of the contents means that the first digit is hidden.
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(caret.center().x() >= edit->contentsRect().left(),
                 "the first digit is scrolled out of the box");
    }

    void textsSetByCodeAreNotCut() {
        OpenWindow w;
        // The limits hold for the user's input alone. Values set by code may exceed them and must
        // survive whole: 3 characters where 2 can be typed, then 30 instead of 22 and 15 instead
        // of 12.
        Panels(*w).ComboBox_st_zvonenj->setCurrentText(QStringLiteral("255"));
        QCOMPARE(Panels(*w).ComboBox_st_zvonenj->currentText(), QStringLiteral("255"));
        Panels(*w).Edit_vs[0]->setText(QString(30, 'a'));
        QCOMPARE(Panels(*w).Edit_vs[0]->text(), QString(30, 'a'));
        Panels(*w).Edit_GSM[0]->setText(QString(15, '1'));
        QCOMPARE(Panels(*w).Edit_GSM[0]->text(), QString(15, '1'));
    }

    void upDownStopsAtOneAndFifteen() {
        OpenWindow w;
        QToolButton* up = Panels(*w).UpDown1->upButton();
        QToolButton* down = Panels(*w).UpDown1->downButton();
        Click(down);
        QCOMPARE(Panels(*w).Edit_trajanje_govorne_zveze->text(), QStringLiteral("1"));
        QVERIFY(!w->IsModified());   // nothing changed, no handler ran
        // From 1 it takes 14 clicks to reach 15; the other six must leave the value there and not
        // wrap round to 1.
        for (int i = 0; i < 20; ++i) Click(up);
        QCOMPARE(Panels(*w).Edit_trajanje_govorne_zveze->text(), QStringLiteral("15"));
        QVERIFY(w->IsModified());    // the box's change handler ran
        Click(up);
        QCOMPARE(Panels(*w).Edit_trajanje_govorne_zveze->text(), QStringLiteral("15"));
        // The Down key pressed in the text box drives the spinner too. Again 14 steps lead from 15
        // to 1 and the rest change nothing.
        for (int i = 0; i < 20; ++i) QTest::keyClick(Panels(*w).Edit_trajanje_govorne_zveze, Qt::Key_Down);
        QCOMPARE(Panels(*w).Edit_trajanje_govorne_zveze->text(), QStringLiteral("1"));
    }

    void pinAndAccessCodeShowDigitsOnlyWhileEdited() {
        OpenWindow w;
        TypeInto(Panels(*w).Edit_pin, "1234");
        QCOMPARE(Panels(*w).Edit_pin->echoMode(), QLineEdit::Normal);
        QCOMPARE(Panels(*w).Edit_pin->displayText(), QStringLiteral("1234"));
        // Typing into the second box takes the focus from the first, and that is what hides the
        // PIN.
        TypeInto(Panels(*w).Edit_dostop, "5678");
        QCOMPARE(Panels(*w).Edit_pin->echoMode(), QLineEdit::Password);
        // Only the displayed text is masked. The value read through text() must stay as typed,
        // since hiding is a matter of display.
        QVERIFY(Panels(*w).Edit_pin->displayText() != QStringLiteral("1234"));
        QCOMPARE(Panels(*w).Edit_pin->text(), QStringLiteral("1234"));
        // The access code is still being edited at this point; clicking another box makes it lose
        // the focus as well.
        Click(Panels(*w).Edit_GSM[0]);
        QCOMPARE(Panels(*w).Edit_dostop->echoMode(), QLineEdit::Password);
        QCOMPARE(Panels(*w).Edit_dostop->text(), QStringLiteral("5678"));
    }

    void tabOrderFollowsTheRowsAndSkipsDisabledControls() {
        OpenWindow w;
        // All four numbers are needed, because a disabled control is skipped by the Tab key and
        // would be missing from the sequence.
        TypeInto(Panels(*w).Edit_GSM[0], "38641123456");
        TypeInto(Panels(*w).Edit_GSM[1], "38641222333");
        TypeInto(Panels(*w).Edit_GSM[2], "38651999888");
        TypeInto(Panels(*w).Edit_GSM[3], "38631777666");
        // The check box for the ring count comes after the access code, three stops behind its own
        // combo box, so this part follows the expected order and not the pairing of the names.
        QStringList expected = {"Edit_GSM1", "CheckBox_G1dsf", "Edit_GSM2", "CheckBox_G2dsf", "Edit_GSM3",
                                "CheckBox_G3dsf", "Edit_GSM4", "CheckBox_G4dsf", "CheckBox_podv_p_sist_s",
                                "ComboBox_st_zvonenj", "Edit_pin", "Edit_dostop", "CheckBox_st_zvonenj",
                                "Edit_trajanje_govorne_zveze", "UpDown1"};
        // An input row adds eight stops: the message, four recipients, two repeat boxes and the
        // delay. With the 15 above this makes 8 * 8 + 15 = 79 stops.
        for (int n = 1; n <= 8; ++n) {
            expected << QStringLiteral("Edit_v%1s").arg(n);
            for (int k = 1; k <= 4; ++k) expected << QStringLiteral("CheckBox_v%1G%2").arg(n).arg(k);
            expected << QStringLiteral("CheckBox_v%1vp").arg(n) << QStringLiteral("CheckBox_v%1pp").arg(n)
                     << QStringLiteral("ComboBox_v%1cr").arg(n);
        }
        QCOMPARE(TabSequence(*w, expected.size()), expected);

        // With number 1 shortened, only the controls that take input remain.
        Panels(*w).Edit_GSM[0]->setText("386");
        // Edit_GSM1 stands at both ends: eight stops are left, and the ninth must be the first
        // again. This proves that no further control is open behind the spinner.
        const QStringList open = {"Edit_GSM1", "CheckBox_podv_p_sist_s", "ComboBox_st_zvonenj", "Edit_pin",
                                  "Edit_dostop", "CheckBox_st_zvonenj", "Edit_trajanje_govorne_zveze", "UpDown1",
                                  "Edit_GSM1"};
        QCOMPARE(TabSequence(*w, open.size()), open);
    }

private:
    // Walks the window with real Tab presses from the first recipient box and notes the name
    // before each press, so the first entry is the start itself. The caller chooses the number of
    // stops; asking for one more than exist shows the wrap-around.
    static QStringList TabSequence(TForm1& w, qsizetype count) {
        Panels(w).Edit_GSM[0]->setFocus(Qt::TabFocusReason);
        QStringList seen;
        for (qsizetype i = 0; i < count; ++i) {
            QWidget* focus = QApplication::focusWidget();
            // With the focus lost the list stays shorter than asked for, so the caller's
            // comparison fails instead of a null pointer being used.
            if (focus == nullptr) break;
            // An editable combo box hands the focus to its line edit.
            QWidget* named = qobject_cast<QComboBox*>(focus->parentWidget()) ? focus->parentWidget() : focus;
            seen << named->objectName();
            // The key goes to the widget that really has the focus, which for a combo box is its
            // line edit and not the control whose name was noted.
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return seen;
    }
};

// Supplies main() with the QApplication that widgets need. The generated .moc file is included
// after it because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(PanelsTest)
#include "panels_test.moc"

// SPDX-License-Identifier: MIT
// BuildParameterBlock and ApplyParameterBlock on the real panels.
#include <QComboBox>
#include <QtTest>

#include "app/qt_cp1250_text.h"
#include "app/tform1.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "config/field_conversion.h"
#include "tests/app/files_test_support.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_access.h"

using namespace kavlo;
using namespace kavlo::test;

namespace {

// Compared in full, including the line ending, which is "\n\r" in that order.
const QString kParameterError = QStringLiteral("Napaka v konfiguracijskih parametrih!\n\r");

// Configuration keeps its texts as Windows-1250 bytes while the controls hold QString, so each
// expected text goes through this conversion before a comparison.
QString Text(const std::string& cp1250) { return FromCp1250(cp1250); }

}  // namespace

// Most tests encode a Configuration into a 256-byte block, pass it to ApplyParameterBlock, and
// check the controls, the dialogs shown and the modified flag. Others set the controls by hand and
// look at what BuildParameterBlock makes of them. EncodeParameterBlock and DecodeParameterBlock
// serve as the reference, so these tests cover the way between block and panels, and only a few
// look at single byte positions.
class BlockTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs_;
    // Built with a raw pointer to dialogs_, so it is declared after it: members are destroyed in
    // reverse order, and the window goes first even if cleanup() has not run.
    std::unique_ptr<TForm1> window_;

    // Valid only between init() and cleanup(); outside them window_ is null.
    TForm1& Window() { return *window_; }

    // Every value of `c` is in its control (the texts as the entry rules leave them).
    void VerifyPanelsShow(const Configuration& c) {
        // A failed QCOMPARE normally returns from this helper only: the calling test is marked as
        // failed but carries on with its next statement.
        TForm1& w = Window();
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(Panels(w).Edit_GSM[k]->text(), Text(c.gsmNumber[k]));
            QCOMPARE(Panels(w).CheckBox_Gdsf[k]->isChecked(), c.systemMessageTo[k]);
        }
        QCOMPARE(Panels(w).CheckBox_podv_p_sist_s->isChecked(), c.duplicateSystemMessages);
        QCOMPARE(Panels(w).CheckBox_st_zvonenj->isChecked(), c.listenIn);
        QCOMPARE(Panels(w).ComboBox_st_zvonenj->currentText(), QString::number(c.ringCount));
        // The combo is open only while listen-in is ticked, but its text is compared either way. A
        // configuration with listen-in off therefore needs ringCount 0 to match what the panel
        // shows after a block is applied.
        QCOMPARE(Panels(w).ComboBox_st_zvonenj->isEnabled(), c.listenIn);
        QCOMPARE(Panels(w).Edit_trajanje_govorne_zveze->text(), QString::number(c.callMinutes));
        QCOMPARE(Panels(w).Edit_pin->text(), Text(c.pin));
        QCOMPARE(Panels(w).Edit_dostop->text(), Text(c.accessCode));
        for (int n = 0; n < 8; ++n) {
            const InputSetting& in = c.input[n];
            // Compares the text as it stands, so a message with letters that the entry rules
            // replace would not match here; messagesAreTransliterated checks that case directly.
            QCOMPARE(Panels(w).Edit_vs[n]->text(), Text(in.message));
            for (int k = 0; k < 4; ++k) QCOMPARE(Panels(w).CheckBox_vG[n][k]->isChecked(), in.sendTo[k]);
            QCOMPARE(Panels(w).CheckBox_vvp[n]->isChecked(), in.repeatAlert);
            QCOMPARE(Panels(w).CheckBox_vpp[n]->isChecked(), in.repeatCancel);
            QCOMPARE(Panels(w).ComboBox_vcr[n]->currentText(), in.longDelay ? QString("10s") : QString("1s"));
        }
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the panels or messages of another. The flag is cleared because ApplyParameterBlock asks for
    // confirmation when the panels count as edited, and the tests that expect no question rely on
    // a clear flag.
    void init() {
        dialogs_ = std::make_unique<ScriptedDialogs>();
        window_ = std::make_unique<TForm1>(dialogs_.get());
        window_->ClearModified();
    }
    void cleanup() {
        // The window goes before the dialogs it was given a pointer to.
        window_.reset();
        dialogs_.reset();
    }

    void startStateBuildsTheNewConfiguration() {
        // No block is applied first: the panels as the constructor leaves them must already encode
        // to NewConfiguration() in both modes.
        for (BlockMode mode : {BlockMode::Device, BlockMode::File})
            QCOMPARE(BlockBytes(Window().BuildParameterBlock(mode)), BlockBytes(EncodeParameterBlock(NewConfiguration(), mode)));
    }

    void applyThenBuildGivesTheSameBlock_data() {
        // The mode travels as an int and is cast back to BlockMode in the test, which spares the
        // enum a metatype declaration.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("listenIn");
        QTest::newRow("device mode") << int(BlockMode::Device) << true;
        QTest::newRow("file mode") << int(BlockMode::File) << true;
        QTest::newRow("device mode, listen-in off") << int(BlockMode::Device) << false;
        QTest::newRow("file mode, listen-in off") << int(BlockMode::File) << false;
    }
    void applyThenBuildGivesTheSameBlock() {
        QFETCH(int, mode);
        QFETCH(bool, listenIn);
        Configuration c = FullConfiguration();
        c.listenIn = listenIn;
        // VerifyPanelsShow reads the expected combo text from c. With listen-in off the block
        // holds 0, so the panel shows "0" and any other count left in c would fail the comparison.
        if (!listenIn) c.ringCount = 0;   // what the block carries then
        const ParameterBlock block = EncodeParameterBlock(c, BlockMode(mode));

        QVERIFY(Window().ApplyParameterBlock(BlockMode(mode), BlockBytes(block)));
        VerifyPanelsShow(c);
        QVERIFY(dialogs_->messages.empty());
        QVERIFY(!Window().IsModified());
        QCOMPARE(Window().windowTitle(), Caption());
        // Closes the circle: control values that look right must also encode back to the same 256
        // bytes, in the same mode they came from.
        QCOMPARE(BlockBytes(Window().BuildParameterBlock(BlockMode(mode))), BlockBytes(block));
    }

    // Byte 41 = 0: listen-in off, "0" in the disabled combo, and byte 41 = 0 again.
    void ringByteZero() {
        Configuration c = FullConfiguration();
        c.listenIn = false;
        c.ringCount = 0;
        QVERIFY(Window().ApplyParameterBlock(BlockMode::Device, BlockBytes(EncodeParameterBlock(c, BlockMode::Device))));
        QVERIFY(!Panels(Window()).CheckBox_st_zvonenj->isChecked());
        QCOMPARE(Panels(Window()).ComboBox_st_zvonenj->currentText(), QString("0"));
        QVERIFY(!Panels(Window()).ComboBox_st_zvonenj->isEnabled());
        // QCOMPARE wants both sides of the same type, hence the cast of the byte to int.
        QCOMPARE(int(Window().BuildParameterBlock(BlockMode::Device)[41]), 0);
    }

    // The 0xFF after a short code is no digit: the boxes stay empty, and empty boxes
    // build four 0xFF bytes each (scrambled in file mode).
    void emptyCodes() {
        Configuration c = FullConfiguration();
        c.pin.clear();
        c.accessCode.clear();
        QVERIFY(Window().ApplyParameterBlock(BlockMode::File, BlockBytes(EncodeParameterBlock(c, BlockMode::File))));
        QCOMPARE(Panels(Window()).Edit_pin->text(), QString());
        QCOMPARE(Panels(Window()).Edit_dostop->text(), QString());
        // Both blocks are built from the same panels, so the two modes can differ only through the
        // file format's masks. For byte 0 the mask is 0x5A: 0xFF XOR 0x5A gives the expected 0xA5.
        const ParameterBlock device = Window().BuildParameterBlock(BlockMode::Device);
        const ParameterBlock file = Window().BuildParameterBlock(BlockMode::File);
        // 0xFF XOR each byte's mask of the file format.
        const int fileBytes[8] = {0xA5, 0x58, 0xC3, 0x36, 0x69, 0xD2, 0x1E, 0xB4};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(int(device[i]), 0xFF);
            QCOMPARE(int(file[i]), fileBytes[i]);
        }
    }

    // Number 1 not entered: the cascade disables the input grid, which still gets the
    // block's texts and ticks.
    void shortFirstNumberKeepsDisabledValues() {
        Configuration c = FullConfiguration();
        // Ten digits, one short of the eleven that count as an entered number in
        // disabledCheckedBoxesAreStored.
        c.gsmNumber[0] = "3864112345";
        QVERIFY(Window().ApplyParameterBlock(BlockMode::Device, BlockBytes(EncodeParameterBlock(c, BlockMode::Device))));
        VerifyPanelsShow(c);
        TForm1& w = Window();
        QVERIFY(!Panels(w).Edit_GSM[1]->isEnabled());
        for (int n = 0; n < 8; ++n) {
            QVERIFY(!Panels(w).Edit_vs[n]->isEnabled());
            for (int k = 0; k < 4; ++k) QVERIFY(!Panels(w).CheckBox_vG[n][k]->isEnabled());
            QVERIFY(!Panels(w).CheckBox_vvp[n]->isEnabled());
            QVERIFY(!Panels(w).CheckBox_vpp[n]->isEnabled());
            QVERIFY(!Panels(w).ComboBox_vcr[n]->isEnabled());
        }
    }

    void messagesAreTransliterated() {
        Configuration c = FullConfiguration();
        // The literal is split because a hex escape takes every hex digit that follows: "\xC8a"
        // would be read as one escape with the value 0xC8A, and the "e" of "epa" would likewise
        // join \x9E.
        c.input[2].message = "\xC8" "a\x9A" "a \x9E" "epa";   // "Čaša žepa" in Windows-1250
        QVERIFY(Window().ApplyParameterBlock(BlockMode::Device, BlockBytes(EncodeParameterBlock(c, BlockMode::Device))));
        QCOMPARE(Panels(Window()).Edit_vs[2]->text(), QString("Casa zepa"));
        // Replacing the letters changes the text on its way into the box, yet it must not count as
        // an edit by the user.
        QVERIFY(!Window().IsModified());
    }

    // A wrong checksum is reported after the values are in place; the flag ends clear.
    void wrongChecksum() {
        const Configuration c = FullConfiguration();
        ParameterBlock block = EncodeParameterBlock(c, BlockMode::File);
        // Flips one bit of the last byte only. The stored values stay intact, which is why
        // VerifyPanelsShow(c) can still expect all of them below.
        block[255] ^= 0x01;
        QString numberWhenShown;
        // Runs while the message is being shown and notes number 4 at that moment. This is what
        // proves the order: checking the box after the call could not tell whether it was filled
        // before or after the message.
        dialogs_->onMessage = [&](const ShownMessage&) { numberWhenShown = Panels(Window()).Edit_GSM[3]->text(); };
        // A checksum error still returns true, unlike a damaged message length or a refused reset,
        // which return false.
        QVERIFY(Window().ApplyParameterBlock(BlockMode::File, BlockBytes(block)));
        QCOMPARE(dialogs_->messages.size(), size_t(1));
        QCOMPARE(dialogs_->messages[0].kind, MessageKind::Error);
        QCOMPARE(dialogs_->messages[0].text, kParameterError);
        QCOMPARE(dialogs_->messages[0].buttons, DialogButtons(DialogButton::Ok));
        QCOMPARE(numberWhenShown, Text(c.gsmNumber[3]));
        VerifyPanelsShow(c);
        QVERIFY(!Window().IsModified());
    }

    // The text is cut or extended to 256 bytes (extended with 0).
    void textLength_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("sameAs");
        QTest::addColumn<bool>("checksumError");
        const QByteArray block = BlockBytes(EncodeParameterBlock(FullConfiguration(), BlockMode::Device));
        QTest::newRow("258 bytes") << block + "\r\n" << block << false;
        // 100 bytes plus 156 zeros make 256. The checksum no longer matches, so the error is
        // expected, but the panels are filled all the same.
        QTest::newRow("100 bytes") << block.left(100) << block.left(100) + QByteArray(156, '\0') << true;
        QTest::newRow("empty") << QByteArray() << QByteArray(256, '\0') << true;
    }
    void textLength() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, sameAs);
        QFETCH(bool, checksumError);
        // The reference panels come from applying the full-length block itself. That call may
        // report a checksum error too, so the dialogs are cleared before the text under test is
        // applied; only its own messages are then counted.
        QVERIFY(Window().ApplyParameterBlock(BlockMode::Device, sameAs));
        const QStringList expected = PanelSnapshot(Window());
        dialogs_->clear();
        QVERIFY(Window().ApplyParameterBlock(BlockMode::Device, text));
        QCOMPARE(PanelSnapshot(Window()), expected);
        QCOMPARE(dialogs_->texts(), checksumError ? QStringList{kParameterError} : QStringList{});
    }

    // Input 8's message length runs past byte 255: inputs 1 to 7 and the first 38
    // characters of message 8 are spread, nothing after them; the flag stays set.
    void damagedMessageLength() {
        Configuration c = FullConfiguration();
        // Ticks all four boxes of input 8, so that flags taken over from the damaged input would
        // differ from the InputSetting{} expected below.
        c.input[7].sendTo = {true, true, true, true};
        ParameterBlock block = EncodeParameterBlock(c, BlockMode::Device);
        // Each input takes 24 bytes from byte 48: length, flags, then text. Input 8 starts at 48 +
        // 24 * 7 = 216 and its text at 218, so 40 characters would end at byte 257. Only 256 - 218
        // = 38 fit.
        block[48 + 24 * 7] = 40;
        const DecodeResult decoded = DecodeParameterBlock(block, BlockMode::Device);
        QVERIFY(decoded.error);

        QVERIFY(!Window().ApplyParameterBlock(BlockMode::Device, BlockBytes(block)));
        QCOMPARE(dialogs_->messages.size(), size_t(1));
        QCOMPARE(dialogs_->messages[0].kind, MessageKind::Error);
        QCOMPARE(dialogs_->messages[0].text, QString::fromStdString(*decoded.error));
        QVERIFY(Window().IsModified());

        Configuration shown = c;
        shown.input[7] = InputSetting{};                        // not decoded: New's defaults
        shown.input[7].message = decoded.configuration.input[7].message;
        for (int n = 0; n < 8; ++n) shown.input[n].longDelay = false;   // delays not decoded
        QCOMPARE(shown.input[7].message.size(), size_t(38));
        VerifyPanelsShow(shown);
    }

    // The reset through New asks when the panels were edited; Cancel leaves them alone.
    void refusedResetChangesNothing() {
        // Setting the text is enough to mark the panels as edited, which brings up the question.
        Panels(Window()).Edit_pin->setText("55");
        QVERIFY(Window().IsModified());
        const QStringList before = PanelSnapshot(Window());
        // The scripted answer to the confirmation. The snapshot taken before it shows that "55"
        // and all other values survive the refusal.
        dialogs_->answers = {DialogButton::Cancel};
        QVERIFY(!Window().ApplyParameterBlock(BlockMode::Device,
                                               BlockBytes(EncodeParameterBlock(FullConfiguration(), BlockMode::Device))));
        QCOMPARE(dialogs_->messages.size(), size_t(1));
        QCOMPARE(dialogs_->messages[0].kind, MessageKind::Confirmation);
        QCOMPARE(PanelSnapshot(Window()), before);
        QVERIFY(Window().IsModified());
    }

    // Rows with an errorField expect an exception, so their last three columns are unused fillers.
    // The other rows give the expected bytes 41 (ring count) and 42 (call minutes) and the delay
    // bit of input 3.
    void build_data() {
        QTest::addColumn<bool>("listenIn");
        QTest::addColumn<QString>("ringText");
        QTest::addColumn<QString>("minutesText");
        QTest::addColumn<QString>("delayText");      // input 3
        QTest::addColumn<QString>("errorField");     // empty: builds
        QTest::addColumn<int>("byte41");
        QTest::addColumn<int>("byte42");
        QTest::addColumn<bool>("longDelay3");
        // The ring count must be a number even with listen-in off, when it is not stored: an empty
        // text fails here, while "9" two or three rows on is accepted and stored as 0.
        QTest::newRow("empty ring count, listen-in off") << false << "" << "1" << "1s" << "število zvonenj" << 0 << 0 << false;
        QTest::newRow("ring count not a number") << true << "x" << "1" << "1s" << "število zvonenj" << 0 << 0 << false;
        QTest::newRow("ring count below 0") << true << "-1" << "1" << "1s" << "število zvonenj" << 0 << 0 << false;
        QTest::newRow("ring count with listen-in off") << false << "9" << "1" << "1s" << "" << 0 << 1 << false;
        QTest::newRow("ring count 0, listen-in off") << false << "0" << "1" << "1s" << "" << 0 << 1 << false;
        QTest::newRow("ring count 10") << true << "10" << "1" << "1s" << "" << 10 << 1 << false;
        QTest::newRow("empty call duration") << true << "1" << "" << "1s" << "trajanje govorne zveze" << 0 << 0 << false;
        // The duration has one byte, so 0 and 255 build while -1, 256 and 300 are refused rather
        // than wrapped; 300 would otherwise become 44.
        QTest::newRow("call duration 300") << true << "1" << "300" << "1s" << "trajanje govorne zveze" << 0 << 0 << false;
        QTest::newRow("call duration 256") << true << "1" << "256" << "1s" << "trajanje govorne zveze" << 0 << 0 << false;
        QTest::newRow("call duration -1") << true << "1" << "-1" << "1s" << "trajanje govorne zveze" << 0 << 0 << false;
        QTest::newRow("call duration 1.5") << true << "1" << "1.5" << "1s" << "trajanje govorne zveze" << 0 << 0 << false;
        QTest::newRow("call duration 255") << true << "1" << "255" << "1s" << "" << 1 << 255 << false;
        QTest::newRow("call duration 0") << true << "1" << "0" << "1s" << "" << 1 << 0 << false;
        QTest::newRow("delay 10s") << true << "1" << "1" << "10s" << "" << 1 << 1 << true;
        // The delay is kept as a single bit that follows the tens: 10s and 19s set it, 9s leaves
        // it clear, and 20s would need a 2.
        QTest::newRow("delay 19s") << true << "1" << "1" << "19s" << "" << 1 << 1 << true;
        QTest::newRow("delay 9s") << true << "1" << "1" << "9s" << "" << 1 << 1 << false;
        QTest::newRow("delay 20s does not fit its bit") << true << "1" << "1" << "20s" << "zakasnitev 3. vhoda" << 0 << 0 << false;
        QTest::newRow("delay without s") << true << "1" << "1" << "10" << "zakasnitev 3. vhoda" << 0 << 0 << false;
        QTest::newRow("delay without number") << true << "1" << "1" << "s" << "zakasnitev 3. vhoda" << 0 << 0 << false;
    }
    void build() {
        QFETCH(bool, listenIn);
        QFETCH(QString, ringText);
        QFETCH(QString, minutesText);
        QFETCH(QString, delayText);
        QFETCH(QString, errorField);
        QFETCH(int, byte41);
        QFETCH(int, byte42);
        QFETCH(bool, longDelay3);
        TForm1& w = Window();
        Panels(w).CheckBox_st_zvonenj->setChecked(listenIn);
        // Texts such as "x" get in because the combo is editable; a QComboBox that is not would
        // ignore a text missing from its list.
        Panels(w).ComboBox_st_zvonenj->setCurrentText(ringText);
        Panels(w).Edit_trajanje_govorne_zveze->setText(minutesText);
        Panels(w).ComboBox_vcr[2]->setCurrentText(delayText);
        // Filling the controls has marked the panels as edited. Clearing the flag here lets the
        // last check show that building a block does not set it, whether it succeeds or throws.
        w.ClearModified();
        const QStringList before = PanelSnapshot(w);

        if (!errorField.isEmpty()) {
            QString what;
            try {
                w.BuildParameterBlock(BlockMode::File);
            } catch (const ConversionError& error) {
                what = QString::fromUtf8(error.what());
            }
            // If nothing was thrown, what is still empty and this fails too, so a missing
            // exception cannot pass unnoticed.
            QVERIFY2(what.contains(errorField), qPrintable(what));
        } else {
            const ParameterBlock block = w.BuildParameterBlock(BlockMode::File);
            QCOMPARE(int(block[41]), byte41);
            QCOMPARE(int(block[42]), byte42);
            // Bit 0x20 of byte 253 belongs to input 3, the one whose combo was set above through
            // index 2.
            QCOMPARE(bool(block[253] & 0x20), longDelay3);
        }
        QCOMPARE(PanelSnapshot(w), before);
        QVERIFY(!w.IsModified());
    }

    // Disabled boxes count with their checked state.
    void disabledCheckedBoxesAreStored() {
        TForm1& w = Window();
        Panels(w).Edit_GSM[0]->setText("38641123456");
        // setChecked() works on a disabled box, since disabling blocks only the user's input. That
        // makes a state with a tick in a closed column possible here.
        Panels(w).CheckBox_vG[0][1]->setChecked(true);      // column GSM2: number 2 not entered
        Panels(w).CheckBox_vG[4][3]->setChecked(true);
        QVERIFY(!Panels(w).CheckBox_vG[0][1]->isEnabled());
        // Dropping a digit closes the boxes that depend on number 1 but keeps their ticks, so the
        // block must still contain them.
        Panels(w).Edit_GSM[0]->setText("3864112345");       // number 1 no longer entered
        QVERIFY(!Panels(w).CheckBox_Gdsf[0]->isEnabled());
        QVERIFY(Panels(w).CheckBox_Gdsf[0]->isChecked());

        Configuration expected = NewConfiguration();
        expected.gsmNumber[0] = "3864112345";
        expected.input[0].sendTo[1] = true;
        expected.input[4].sendTo[3] = true;
        const ParameterBlock block = w.BuildParameterBlock(BlockMode::Device);
        QCOMPARE(BlockBytes(block), BlockBytes(EncodeParameterBlock(expected, BlockMode::Device)));
        // Recipient k has the bit 0x08 >> k, here and in the flags byte of each input. Number 1
        // gives 0x08, number 2 gives 0x04 in input 1, and number 4 gives 0x01 in input 5, whose
        // flags are at 48 + 24 * 4 + 1 = 145.
        QCOMPARE(int(block[40]), 0x08);
        QCOMPARE(int(block[48 + 1]), 0x04);
        QCOMPARE(int(block[48 + 24 * 4 + 1]), 0x01);
    }
};

// Creates a QApplication, which the widgets need before any window is built; the guiless variant
// would not do.
QTEST_MAIN(BlockTest)
#include "block_test.moc"

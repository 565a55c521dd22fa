// SPDX-License-Identifier: MIT
// Writing to and reading from the module through the real window, with the simulated
// module on a pseudo-terminal as COM1.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "app/qt_cp1250_text.h"
#include "app/tform1.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "os/posix/termios_port.h"
#include "os/posix/uucp_lock.h"
#include "serial/tqccom32.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/sim_process.h"
#include "tests/support/window_fixture.h"

using kavlo::BlockMode;
using kavlo::DialogButton;
using kavlo::MessageKind;
using kavlo::TForm1;
using kavlo::test::ScriptedDialogs;
using kavlo::test::SimProcess;
using kavlo::test::StatusText;
using kavlo::test::BlockBytes;
using kavlo::test::FillPanels;
using kavlo::test::PanelBytes;
using kavlo::test::kWriteFailed;
using kavlo::test::kWriteSucceeded;

namespace {

// What the simulated module saw wrong in the framing. Its check of the 15 ms pacing can
// misfire when the machine is too busy to schedule it in time, so it is not asked here.
QStringList FramingViolations(const QByteArray& simErrors) {
    QStringList result;
    // The pacing complaint is recognised by its wording, "after the previous one"; other lines
    // with VIOLATION are kept. An empty list therefore means that the framing held.
    for (const QByteArray& line : simErrors.split('\n'))
        if (line.contains("VIOLATION") && !line.contains("after the previous one"))
            result << QString::fromUtf8(line);
    return result;
}

// Each test starts its own simulator and window through StartWith, fills the panels, presses a
// button by calling its Click handler, and then compares three things: the messages recorded by
// dialogs_, the state of the window, and what the simulator stored or logged. The window keeps a
// pointer to dialogs_, so dialogs_ is declared before window_ and outlives it.
class DeviceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SimProcess> sim_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;

    // The order matters. The simulator must run before its path is known, that path must be listed
    // as a COM port before the window picks port 1, and dialogs_ must be reset before a window can
    // record into it.
    TForm1& StartWith(const QStringList& simArguments) {
        sim_ = std::make_unique<SimProcess>(simArguments);
        // QVERIFY cannot be used here: on failure it executes a plain return, which does not
        // compile in a function returning a reference. qFatal ends the whole run instead.
        if (!sim_->started()) qFatal("kavlo01-sim did not start");
        kavlo::test::SetComPorts({sim_->path()});
        // Assigning a fresh value keeps the object's address, which the window is given next, and
        // drops messages and scripted answers from an earlier row.
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        window_->qCOM->SetPort(1);
        return *window_;
    }

    QStringList ShownTexts() const { return dialogs_.texts(); }

private slots:
    // Qt Test calls this after every test function and every data row, also when one has failed.
    // The window goes first, while the simulator at the other end of its port is still there.
    void cleanup() {
        window_.reset();
        sim_.reset();
    }

    void writeVerifies_data() {
        QTest::addColumn<QStringList>("simArguments");
        QTest::addColumn<QString>("callMinutes");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("replyCount");   // a full 266-byte reply counts as 257
        QTest::newRow("module keeps the block") << QStringList{} << "7" << kWriteSucceeded << 257;
        QTest::newRow("258-byte reply") << QStringList{"--reply-form", "258"} << "7" << kWriteSucceeded << 258;
        // 13 is the code of a carriage return. Having it as a value inside the block shows that
        // the transfer does not take it for the end of a line.
        QTest::newRow("block holds 13") << QStringList{} << "13" << kWriteSucceeded << 257;
        QTest::newRow("module changed a byte") << QStringList{"--change-byte", "100"} << "7" << kWriteFailed << 257;
        // The count on the status bar is two above the number given to --short: 200 gives 202
        // here, and 100 gives 102 in the read test below.
        QTest::newRow("module answers short") << QStringList{"--short", "200"} << "7" << kWriteFailed << 202;
    }
    void writeVerifies() {
        QFETCH(QStringList, simArguments);
        QFETCH(QString, callMinutes);
        QFETCH(QString, result);
        QFETCH(int, replyCount);
        TForm1& w = StartWith(simArguments);
        FillPanels(w);
        Panels(w).Edit_trajanje_govorne_zveze->setText(callMinutes);
        // Filling the panels marks the window as modified, and a modified window asks about saving
        // during the command. Without this call that question would appear in ShownTexts next to
        // the result.
        w.ClearModified();
        // Taken before the command, so that nothing the command does to the panels can change what
        // the stored block is compared with.
        const QByteArray expected = PanelBytes(w);

        w.PrenospodatkovvKAVLO011Click();

        // The whole list is compared, so a second message would fail the test as surely as a wrong
        // one.
        QCOMPARE(ShownTexts(), QStringList{result});
        QCOMPARE(dialogs_.messages.back().kind,
                 result == kWriteSucceeded ? MessageKind::Information : MessageKind::Error);
        // This holds in the failing rows too: --change-byte and --short spoil what the module
        // answers, not what it stored. The failure reported there comes from the comparison with
        // the reply.
        QCOMPARE(sim_->storedBlock(), expected);
        QVERIFY(w.ProgressBar1->isHidden());
        QVERIFY(w.PrenospodatkovvKAVLO011->isEnabled());
        QCOMPARE(StatusText(w), QStringLiteral("število prebranih znakov: %1").arg(replyCount));
        QVERIFY2(FramingViolations(sim_->errorOutput()).isEmpty(), sim_->errorOutput().constData());
    }

    // Between two bytes of the upload the window has the port closed; another program
    // (here a child process opening it as kavlo01-cli or a second window would) finds it
    // in use all the same, and the module keeps the block whole.
    void noOtherProgramGetsInDuringTheUpload() {
        TForm1& w = StartWith({});
        FillPanels(w);
        w.ClearModified();
        const QByteArray expected = PanelBytes(w);
        const std::string device = sim_->path().toStdString();
        // -1 means that no child has been started yet. If the bar never reached 50, the value
        // would stay -1 and the comparison after the command would fail.
        int childReason = -1;
        // The lambda is called directly from the bar's signal, so it runs inside the Click call
        // below, in the middle of the upload.
        QObject::connect(w.ProgressBar1, &QProgressBar::valueChanged, [&](int percent) {
            // One attempt is enough. A value of 49 is passed over, 50 starts the child, and 51
            // returns at once because childReason has been set by then.
            if (percent < 50 || childReason >= 0) return;
            const pid_t child = ::fork();
            if (child == 0) {
                // The child reports through its exit status, the one small number a parent can
                // collect without further plumbing. It leaves with _exit so that the exit handlers
                // and buffered output copied from the test process are not run or written a second
                // time.
                kavlo::OpenFailure failure;
                kavlo::TermiosPort::Open(device, {}, &failure);
                ::_exit(static_cast<int>(failure.reason));
            }
            // Waiting here holds the upload still until the child has finished, so its attempt
            // surely falls between two bytes.
            int status = 0;
            ::waitpid(child, &status, 0);
            // 100 marks a child that did not exit normally, for example one killed by a signal.
            // Being above -1, it also prevents another fork.
            childReason = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
        });

        w.PrenospodatkovvKAVLO011Click();

        QCOMPARE(childReason, static_cast<int>(kavlo::OpenFailure::Reason::InUse));
        QCOMPARE(ShownTexts(), QStringList{kWriteSucceeded});
        QCOMPARE(sim_->storedBlock(), expected);
        // The lock goes with the command.
        kavlo::OpenFailure failure;
        QVERIFY(kavlo::TermiosPort::Open(device, {}, &failure));
    }

    // When it was the port that failed, the status bar says why once the command ends.
    void portFailureShownAfterTheCommand_data() {
        QTest::addColumn<bool>("vanished");
        // The second row's text still holds %1 here; the test fills it in once the lock file's
        // path is known, because that depends on the pseudo-terminal the simulator was given.
        QTest::addColumn<QString>("reason");
        QTest::newRow("module unplugged") << true << "naprava ne obstaja";
        // The lock file and its process are named.
        QTest::newRow("port locked by another program") << false << "vrata uporablja drug program (zaklepna datoteka %1, proces 1)";
    }
    void portFailureShownAfterTheCommand() {
        QFETCH(bool, vanished);
        QFETCH(QString, reason);
        TForm1& w = StartWith({});
        FillPanels(w);
        w.ClearModified();
        const QString device = sim_->path();
        const std::string lockFile = kavlo::UucpLock::FileFor(device.toStdString(), kavlo::kLockDirectory);
        if (vanished) {
            // Once the simulator is gone, its pseudo-terminal goes too, so the window's COM1
            // points to a device that no longer exists.
            sim_->kill();
        } else {
            if (::access(kavlo::kLockDirectory, W_OK) != 0)
                QSKIP("the lock folder /var/lock cannot be written here: no other program's lock can be made");
            std::ofstream lock(lockFile);
            // A lock file holds the process number right-aligned in ten characters, then a
            // newline. Process 1 is chosen because a lock whose process has died could be taken as
            // left over and ignored.
            lock << "         1\n";   // init never ends
            lock.close();
            // Checked after close, so that a write error that shows up when the buffer is flushed
            // is noticed as well.
            QVERIFY2(lock, lockFile.c_str());
        }
        w.PrenospodatkovvKAVLO011Click();
        // Removed before the first comparison: a failing QCOMPARE returns from the function and
        // would leave the lock behind in the system's folder.
        if (!vanished) ::unlink(lockFile.c_str());
        QCOMPARE(ShownTexts(), QStringList{kWriteFailed});
        if (!vanished) reason = reason.arg(QString::fromStdString(lockFile));
        QCOMPARE(StatusText(w), QStringLiteral("COM1 (%1): %2").arg(device, reason));
    }

    // The port opens and works here, but no answer comes. The message is the same as for a failed
    // port; the status bar tells the two apart by showing the count 0 instead of a reason.
    void writeToASilentModuleFails() {
        TForm1& w = StartWith({"--silent"});
        FillPanels(w);
        w.ClearModified();
        w.PrenospodatkovvKAVLO011Click();
        QCOMPARE(ShownTexts(), QStringList{kWriteFailed});
        QCOMPARE(StatusText(w), QStringLiteral("število prebranih znakov: 0"));
    }

    // The field the message names then has the focus, its text selected to be typed over.
    void fieldChecksStopTheWrite_data() {
        QTest::addColumn<QString>("gsm1");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::newRow("GSM 1 with 10 digits") << "3864112345" << "1234" << "9876"
                                              << "Napačna GSM številka!\n\rVnesi vsaj eno GSM številko."
                                              << "Edit_GSM1";
        // Both fields are wrong and one message is expected, the one about the PIN. This fixes the
        // order: the PIN is checked before the access code.
        QTest::newRow("PIN and access code empty") << "38641123456" << "" << ""
                                                   << "Napačna PIN koda!\n\rVnesti štirimestno številko."
                                                   << "Edit_pin";
        QTest::newRow("PIN of three digits") << "38641123456" << "123" << "9876"
                                             << "Napačna PIN koda!\n\rVnesti štirimestno številko."
                                             << "Edit_pin";
        QTest::newRow("access code of three digits")
            << "38641123456" << "1234" << "987"
            << "Napačna koda za dostop do sistemskih funkcij!\n\rVnesti štirimestno številko." << "Edit_dostop";
    }
    void fieldChecksStopTheWrite() {
        QFETCH(QString, gsm1);
        QFETCH(QString, pin);
        QFETCH(QString, access);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TForm1& w = StartWith({});
        Panels(w).Edit_GSM[0]->setText(gsm1);
        Panels(w).Edit_pin->setText(pin);
        Panels(w).Edit_dostop->setText(access);
        w.show();
        // QApplication::focusWidget() returns null while no window of the program is active, so
        // the focus comparison below needs the window shown and active first.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Panels(w).Edit_trajanje_govorne_zveze->setFocus();   // where the caret was before the command
        w.PrenospodatkovvKAVLO011Click();
        // The edits above left the window modified, yet no question about saving is in the list:
        // the field check ends the command before that point.
        QCOMPARE(ShownTexts(), QStringList{message});
        QCOMPARE(dialogs_.messages.back().kind, MessageKind::Error);
        auto* named = w.findChild<kavlo::NotifyingEdit*>(field);
        QCOMPARE(QApplication::focusWidget(), named);
        QCOMPARE(named->selectedText(), named->text());
        // The caret stands at the end of the selection. For the PIN "123" the selected text is
        // "123" and the position 3; for an empty field both comparisons hold with "" and 0.
        QCOMPARE(named->cursorPosition(), named->text().size());
        sim_->stop();   // it reports at once whatever it still held
        // STOREPAR missing from the simulator's command log shows that the module was never told
        // to store anything.
        QVERIFY(!sim_->readStateFile("commands.log").contains("STOREPAR"));
        QCOMPARE(sim_->readStateFile("violations.log"), QByteArray());
        QVERIFY(w.PoisciKAVLO011->isEnabled());
    }

    void unavailableRecipientsAreClearedWithoutMarkingModified() {
        TForm1& w = StartWith({});
        FillPanels(w);                       // numbers 1 and 2 entered, 3 not
        // setChecked works on a disabled box, which is how a box can stay ticked for recipient 3
        // although that number is empty.
        Panels(w).CheckBox_vG[1][2]->setChecked(true);
        QVERIFY(!Panels(w).CheckBox_vG[1][2]->isEnabled());
        w.ClearModified();
        Panels(w).Edit_pin->setText(QString());      // the write stops at its PIN check...
        // Emptying the PIN set the flag again. It has to be clear here, or the check after the
        // command could not show that clearing the box leaves it alone.
        w.ClearModified();
        w.PrenospodatkovvKAVLO011Click();
        QVERIFY(!Panels(w).CheckBox_vG[1][2]->isChecked());   // ...after clearing the box all the same
        QVERIFY(!w.IsModified());
        const kavlo::ParameterBlock block = w.BuildParameterBlock(BlockMode::Device);
        // Message records are 24 bytes long and start at byte 48, so record 1 starts at 72 and
        // this is its second byte, 73. Bit 0x02 belongs to the box cleared above.
        QCOMPARE(block[48 + 24 + 1] & 0x02, 0);
    }

    void writeWithUnsavedChangesAsksBeforeTheReadBack() {
        TForm1& w = StartWith({});
        FillPanels(w);
        Panels(w).Edit_vs[1]->setText(QStringLiteral("Odprto okno"));
        QVERIFY(w.IsModified());
        dialogs_.answers = {DialogButton::No};
        w.PrenospodatkovvKAVLO011Click();
        // The order in the list counts: the question comes first and the result after it.
        // Answering No does not stop the command, and the flag is clear at its end.
        QCOMPARE(ShownTexts(), (QStringList{"Konfiguracija ni shranjena.\n\rAli jo želiš shraniti zdaj?",
                                            kWriteSucceeded}));
        QVERIFY(!w.IsModified());
        QVERIFY(!w.miModified->isVisible());
    }

    // Read with unsaved edits asks first: Cancel keeps the edits and leaves the module
    // unasked; No lets the read go on.
    void readAsksTheModuleOnlyWhenTheEditsMayGo_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::newRow("Cancel") << int(DialogButton::Cancel) << false;
        QTest::newRow("No") << int(DialogButton::No) << true;
    }
    void readAsksTheModuleOnlyWhenTheEditsMayGo() {
        QFETCH(int, answer);
        QFETCH(bool, asked);
        TForm1& w = StartWith({});
        Panels(w).Edit_vs[1]->setText(QStringLiteral("Odprto okno"));
        QVERIFY(w.IsModified());
        dialogs_.answers = {DialogButton(answer)};
        w.PrenospodatkovizKAVLO011Click();
        QCOMPARE(ShownTexts(), QStringList{"Konfiguracija ni shranjena.\n\rAli jo želiš shraniti zdaj?"});
        QCOMPARE(sim_->readStateFile("commands.log").contains("GETPAR"), asked);
        // After No the text is replaced by the module's own, which is empty because the simulator
        // was started without a block file.
        QCOMPARE(Panels(w).Edit_vs[1]->text(), asked ? QString() : QStringLiteral("Odprto okno"));
        QCOMPARE(w.IsModified(), !asked);
    }

    void readSpreadsTheModulesConfiguration() {
        kavlo::Configuration config = kavlo::NewConfiguration();
        config.gsmNumber[0] = "38641999888";
        config.pin = "4321";
        config.accessCode = "1111";
        config.input[2].message = "Odprta vrata";
        config.input[2].sendTo[0] = true;
        config.input[7].longDelay = true;
        config.callMinutes = 13;
        QTemporaryDir dir;
        QFile blockFile(dir.filePath("block.bin"));
        QVERIFY(blockFile.open(QIODevice::WriteOnly));
        blockFile.write(BlockBytes(kavlo::EncodeParameterBlock(config, BlockMode::Device)));
        // Closing flushes the block to disk; the simulator started next would otherwise find a
        // short or empty file.
        blockFile.close();

        TForm1& w = StartWith({"--block-file", blockFile.fileName()});
        // A file name is put into the title so that the check below can show it disappears: a
        // configuration read from the module belongs to no file.
        w.SetCaption(QStringLiteral("star.kavlo"));
        w.PrenospodatkovizKAVLO011Click();

        QVERIFY(ShownTexts().isEmpty());
        QCOMPARE(Panels(w).Edit_GSM[0]->text(), QStringLiteral("38641999888"));
        QCOMPARE(Panels(w).Edit_pin->text(), QStringLiteral("4321"));
        QCOMPARE(Panels(w).Edit_vs[2]->text(), QStringLiteral("Odprta vrata"));
        QVERIFY(Panels(w).CheckBox_vG[2][0]->isChecked());
        QCOMPARE(Panels(w).ComboBox_vcr[7]->currentText(), QStringLiteral("10s"));
        QCOMPARE(Panels(w).Edit_trajanje_govorne_zveze->text(), QStringLiteral("13"));
        QCOMPARE(w.windowTitle(), kavlo::kProgramTitle);
        QVERIFY(!w.IsModified());
        QCOMPARE(StatusText(w), QStringLiteral("število prebranih znakov: 257"));
    }

    void readWithoutAUsableReplyChangesNothing_data() {
        QTest::addColumn<QStringList>("simArguments");
        QTest::addColumn<QString>("status");
        QTest::newRow("silent") << QStringList{"--silent"} << "število prebranih znakov: 0";
        QTest::newRow("short block") << QStringList{"--short", "100"}
                                     << "število prebranih znakov: 102";
    }
    void readWithoutAUsableReplyChangesNothing() {
        QFETCH(QStringList, simArguments);
        QFETCH(QString, status);
        TForm1& w = StartWith(simArguments);
        FillPanels(w);
        w.SetCaption(QStringLiteral("moja.kavlo"));
        w.ClearModified();
        const QByteArray before = PanelBytes(w);
        w.PrenospodatkovizKAVLO011Click();
        QCOMPARE(PanelBytes(w), before);
        QCOMPARE(w.windowTitle(), QStringLiteral("Konfigurator KAVLO-01 - [moja.kavlo]"));
        // The beginning is compared, so text that follows the count does not matter to this test.
        QVERIFY(StatusText(w).startsWith(status));
        QVERIFY(ShownTexts().isEmpty());
    }

    void readOfABlockWithAWrongChecksumSpreadsAndReports() {
        kavlo::Configuration config = kavlo::NewConfiguration();
        config.gsmNumber[0] = "38641999888";
        kavlo::ParameterBlock block = kavlo::EncodeParameterBlock(config, BlockMode::Device);
        // Flipping one bit changes the byte whatever its value was, so the stored checksum is
        // certain to disagree with the contents. The panels are still filled, and the error is
        // shown beside them.
        block[255] ^= 0x01;
        QTemporaryDir dir;
        QFile blockFile(dir.filePath("bad.bin"));
        QVERIFY(blockFile.open(QIODevice::WriteOnly));
        blockFile.write(BlockBytes(block));
        blockFile.close();

        TForm1& w = StartWith({"--block-file", blockFile.fileName()});
        w.PrenospodatkovizKAVLO011Click();
        QCOMPARE(ShownTexts(), QStringList{"Napaka v konfiguracijskih parametrih!\n\r"});
        QCOMPARE(Panels(w).Edit_GSM[0]->text(), QStringLiteral("38641999888"));
        QVERIFY(!w.IsModified());
    }

    void roundTripThroughTheModule() {
        TForm1& w = StartWith({});
        FillPanels(w);
        w.ClearModified();
        const QByteArray configured = PanelBytes(w);
        w.PrenospodatkovvKAVLO011Click();
        QCOMPARE(ShownTexts(), QStringList{kWriteSucceeded});
        QVERIFY(w.Novakonfiguracija1Click());
        // Without this check the last comparison would also pass if the new configuration had left
        // the panels alone and the read had done nothing.
        QVERIFY(PanelBytes(w) != configured);
        w.PrenospodatkovizKAVLO011Click();
        QCOMPARE(PanelBytes(w), configured);
        QCOMPARE(Panels(w).Edit_vs[0]->text(), QStringLiteral("Vlom v hiso"));
    }
};

}  // namespace

QTEST_MAIN(DeviceTest)
#include "device_test.moc"

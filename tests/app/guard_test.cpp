// SPDX-License-Identifier: MIT
// The unsaved-changes guard before New, Open, Exit and closing the window, and the New
// command's reset.
#include <QAction>
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

#include "app/tform1.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "tests/app/files_test_support.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_access.h"

using namespace kavlo;
using namespace kavlo::test;

namespace {

// Drives a real window through four ways of leaving the current configuration and checks what the
// unsaved-changes question does to each. Scripted dialogs supply the answers beforehand and record
// the messages shown, so a test queues its answers, runs the command and then compares messages,
// files, panels, caption and the modified flag. A temporary folder, the dialogs and the window are
// built anew for every test row, so no row sees another's edits. Further tests cover a save that
// fails on a bad number and the reset done by New.
const QString kNotSaved = QStringLiteral("Konfiguracija ni shranjena.\n\rAli jo želiš shraniti zdaj?");
// Both texts are compared whole with what the dialogs recorded, so the line break must stay
// newline first, then carriage return.
const QString kWriteError = QStringLiteral("Napaka pri pisanju konfiguracijske datoteke!\n\r");

enum class Command { New, Open, Exit, CloseWindow };
// One value stands for a whole course of events, not just a button: the three Yes cases differ in
// how the save that follows ends, and FlagClear means no question is expected.
enum class Answer { FlagClear, YesSaved, YesCancelled, YesFailed, No, Cancel };

const char* Name(Command c) {
    switch (c) {
    case Command::New: return "New";
    case Command::Open: return "Open";
    case Command::Exit: return "Exit";
    case Command::CloseWindow: return "close window";
    }
    // Reached only by a value outside the enumerators; the switch has no default, which lets a
    // compiler warn when a new enumerator gets no name.
    return "?";
}
const char* Name(Answer a) {
    switch (a) {
    case Answer::FlagClear: return "flag clear";
    case Answer::YesSaved: return "Yes, saved";
    case Answer::YesCancelled: return "Yes, save cancelled";
    case Answer::YesFailed: return "Yes, save failed";
    case Answer::No: return "No";
    case Answer::Cancel: return "Cancel";
    }
    return "?";
}

}  // namespace

// The macro has to stand at global scope, which is why the unnamed namespace closes before it. It
// lets both enums serve as test data columns.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Answer)

class GuardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<TForm1> window_;

    TForm1& Window() { return *window_; }
    QString Path(const QString& name) const { return dir_->filePath(name); }

    // Runs the command as the user starts it: from its menu item, or the window's close box.
    bool Run(Command command) {
        switch (command) {
        case Command::New: Window().Novakonfiguracija1->trigger(); break;
        case Command::Open: Window().Odprikonfiguracijo1->trigger(); break;
        case Command::Exit: Window().Izhod1->trigger(); break;
        case Command::CloseWindow: return Window().close();
        }
        // Triggering an action returns nothing, so visibility tells whether the window closed.
        // This relies on init() having shown it; a window never shown would count as closed.
        return !Window().isVisible();
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        dialogs_ = std::make_unique<ScriptedDialogs>();
        window_ = std::make_unique<TForm1>(dialogs_.get());
        window_->show();
        // Gives every row a clear flag to start from, so a flag found set later comes from the
        // test's own edits.
        window_->ClearModified();
    }
    void cleanup() {
        // The window was given a raw pointer to the dialogs, so it goes first; the folder goes
        // last, after everything that may use its files.
        window_.reset();
        dialogs_.reset();
        dir_.reset();
    }

    void guard_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<Answer>("answer");
        // Crosses 4 commands with 6 answers into 24 rows, tagged for example "Open, Yes, save
        // cancelled".
        for (Command c : {Command::New, Command::Open, Command::Exit, Command::CloseWindow}) {
            for (Answer a : {Answer::FlagClear, Answer::YesSaved, Answer::YesCancelled, Answer::YesFailed,
                             Answer::No, Answer::Cancel}) {
                QTest::newRow(qPrintable(QString("%1, %2").arg(Name(c), Name(a)))) << c << a;
            }
        }
    }
    // Only a completed save or No lets the command go on; otherwise the edits and the
    // flag stay.
    void guard() {
        QFETCH(Command, command);
        QFETCH(Answer, answer);
        const QString openPath = Path("odpri.kavlo");
        QVERIFY(WriteAll(openPath, BlockBytes(EncodeParameterBlock(FullConfiguration(), BlockMode::File))));
        const QString savePath = Path("shrani.kavlo");
        // A plain file used below as if it were a folder: opening a path beneath it fails even for
        // root, whom permission bits would not stop.
        QVERIFY(WriteAll(Path("datoteka"), "a file, not a folder"));

        // A caption unlike both the plain one and the opened file's, so the checks can tell an
        // untouched caption from one that New or Open has set.
        Window().SetCaption("prej.kavlo");
        Panels(Window()).Edit_pin->setText("4321");
        // Setting the pin has just raised the flag, so FlagClear must lower it again; the edit
        // itself stays in the panel.
        const bool flagSet = answer != Answer::FlagClear;
        if (!flagSet) Window().ClearModified();
        QCOMPARE(Window().IsModified(), flagSet);
        // Taken before the command runs, because New and Open replace the panel contents that the
        // saved file is compared with.
        const QByteArray edited = BlockBytes(Window().BuildParameterBlock(BlockMode::File));

        auto& d = *dialogs_;
        // File answers are queued in the order they are needed: the one for the guard's save comes
        // first, the one for Open after it. An empty entry stands for a cancelled file dialog.
        // YesFailed needs a second button, Ok, for the write error message.
        switch (answer) {
        case Answer::FlagClear: break;
        case Answer::YesSaved: d.answers = {DialogButton::Yes}; d.fileAnswers.push_back({true, savePath, 1}); break;
        case Answer::YesCancelled: d.answers = {DialogButton::Yes}; d.fileAnswers.push_back({}); break;
        case Answer::YesFailed:
            d.answers = {DialogButton::Yes, DialogButton::Ok};
            d.fileAnswers.push_back({true, Path("datoteka/shrani.kavlo"), 1});
            break;
        case Answer::No: d.answers = {DialogButton::No}; break;
        case Answer::Cancel: d.answers = {DialogButton::Cancel}; break;
        }
        d.fileAnswers.push_back({true, openPath, 1});   // for Open, should it go on

        const bool closed = Run(command);

        const bool goesOn = answer == Answer::FlagClear || answer == Answer::YesSaved || answer == Answer::No;
        QStringList expectedMessages;
        if (flagSet) expectedMessages << kNotSaved;
        if (answer == Answer::YesFailed) expectedMessages << kWriteError;
        // Comparing the full list also proves that no further message appeared, and makes the
        // access to messages[0] below valid.
        QCOMPARE(d.texts(), expectedMessages);
        if (flagSet) {
            QCOMPARE(d.messages[0].kind, MessageKind::Confirmation);
            QCOMPARE(d.messages[0].buttons, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
        }
        // ReadAll gives an empty array for a file that does not exist, so in every case but
        // YesSaved this expects that nothing was written.
        QCOMPARE(ReadAll(savePath), answer == Answer::YesSaved ? edited : QByteArray());

        switch (command) {
        case Command::New:
            QCOMPARE(Panels(Window()).Edit_pin->text(), goesOn ? QString() : QString("4321"));
            QCOMPARE(Window().windowTitle(), goesOn ? Caption() : Caption("prej.kavlo"));
            break;
        case Command::Open:
            // 1234 is the pin in FullConfiguration, so seeing it means the file was really loaded.
            QCOMPARE(Panels(Window()).Edit_pin->text(), goesOn ? QString("1234") : QString("4321"));
            QCOMPARE(Window().windowTitle(), goesOn ? Caption("odpri.kavlo") : Caption("prej.kavlo"));
            break;
        case Command::Exit:
        case Command::CloseWindow:
            QCOMPARE(closed, goesOn);
            QCOMPARE(Window().isVisible(), !goesOn);
            if (!goesOn) QCOMPARE(Panels(Window()).Edit_pin->text(), QString("4321"));
            break;
        }
        // Holds for No as well: the flag is expected clear after Exit or closing even though the
        // edits were not saved.
        QCOMPARE(Window().IsModified(), !goesOn);
    }

    // Yes with a call duration that is no number: the error is shown, the command ends,
    // the program keeps running with the flag set.
    void conversionErrorInTheGuardsSave_data() {
        QTest::addColumn<Command>("command");
        for (Command c : {Command::New, Command::Open, Command::Exit, Command::CloseWindow})
            QTest::newRow(Name(c)) << c;
    }
    void conversionErrorInTheGuardsSave() {
        QFETCH(Command, command);
        Panels(Window()).Edit_pin->setText("4321");
        Panels(Window()).Edit_trajanje_govorne_zveze->setText("");
        QVERIFY(Window().IsModified());
        dialogs_->answers = {DialogButton::Yes};
        // Queued although no file dialog is expected; the checks below require that none was
        // requested and that this file does not exist.
        dialogs_->fileAnswers.push_back({true, Path("shrani.kavlo"), 1});

        QVERIFY(!Run(command));
        QVERIFY(Window().isVisible());
        QCOMPARE(dialogs_->messages.size(), size_t(2));
        QCOMPARE(dialogs_->messages[0].text, kNotSaved);
        QCOMPARE(dialogs_->messages[1].kind, MessageKind::Error);
        QVERIFY2(dialogs_->messages[1].text.contains("trajanje govorne zveze"), qPrintable(dialogs_->messages[1].text));
        // The number is converted before a file name is asked for, so the error comes without any
        // file dialog.
        QVERIFY(dialogs_->fileRequests.empty());
        QVERIFY(Window().IsModified());
        QCOMPARE(Panels(Window()).Edit_pin->text(), QString("4321"));
        QVERIFY(!QFile::exists(Path("shrani.kavlo")));
    }

    // New brings back the start state, the plain caption and a clear flag, also right
    // after an open (no question asked then).
    void newRestoresTheStartState() {
        // A second, untouched window supplies the reference state. Its dialogs are declared first
        // so that they outlive it.
        ScriptedDialogs otherDialogs;
        const TForm1 fresh(&otherDialogs);
        const QStringList start = PanelSnapshot(fresh);

        QVERIFY(Window().ApplyParameterBlock(BlockMode::File,
                                             BlockBytes(EncodeParameterBlock(FullConfiguration(), BlockMode::File))));
        Window().SetCaption("odprta.kavlo");
        QVERIFY(!Window().IsModified());
        // Makes sure the loaded configuration differs visibly from the start state; otherwise the
        // comparison after New would prove nothing.
        QVERIFY(PanelSnapshot(Window()) != start);

        QList<int> emptied;
        for (int k = 0; k < 4; ++k) {
            connect(Panels(Window()).Edit_GSM[k], &NotifyingEdit::changed, this, [this, k, &emptied] {
                // Notes each number field the first time it reports a change while empty.
                // FullConfiguration fills all four, so each has text to lose, and the list then
                // shows that they were emptied in order 0 to 3.
                if (Panels(Window()).Edit_GSM[k]->text().isEmpty() && !emptied.contains(k)) emptied << k;
            });
        }
        QVERIFY(Window().Novakonfiguracija1Click());
        QCOMPARE(emptied, (QList<int>{0, 1, 2, 3}));
        QVERIFY(dialogs_->messages.empty());
        QCOMPARE(PanelSnapshot(Window()), start);
        QCOMPARE(Window().windowTitle(), Caption());
        QCOMPARE(QApplication::applicationDisplayName(), Caption());
        QVERIFY(!Window().IsModified());
        QVERIFY(Window().miModified == nullptr || !Window().miModified->isVisible());

        // Again, on the defaults: nothing changes.
        QVERIFY(Window().Novakonfiguracija1Click());
        QCOMPARE(PanelSnapshot(Window()), start);
        QVERIFY(!Window().IsModified());
        // Ties the reset to the encoded defaults of NewConfiguration, not just to the look of
        // another window.
        QVERIFY(BlockBytes(Window().BuildParameterBlock(BlockMode::Device)) ==
                BlockBytes(EncodeParameterBlock(NewConfiguration(), BlockMode::Device)));
    }
};

// Unlike a test without widgets, this one needs a full QApplication, since it creates and shows
// windows.
QTEST_MAIN(GuardTest)
#include "guard_test.moc"

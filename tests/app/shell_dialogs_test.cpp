// SPDX-License-Identifier: MIT
// The real dialogs of the program: Qt's message boxes and file dialog as the window shows
// them. Each box is looked at and answered by a timer, as a user would, while it is open.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "app/qt_dialogs.h"
#include "serial/tform_pick_port.h"

using kavlo::DialogButton;
using kavlo::DialogButtons;
using kavlo::MessageKind;
using kavlo::QtDialogs;

namespace {

// The filter captions the user sees in the dialog's type list, and the one chosen.
QStringList ShownFilters(const QFileDialog& dialog) {
    // The type list is found by the object name it has in Qt's own widget-based file dialog. Where
    // the dialog has no such child, the result is an empty list, so the comparison with the
    // requested filters fails instead of crashing.
    QStringList shown;
    if (const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
    return shown;
}

// Returns a null string when the type list is not found, under the same child name as in
// ShownFilters().
QString ChosenFilter(const QFileDialog& dialog) {
    const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    return types ? types->currentText() : QString();
}

// The names the dialog lists in the folder it shows.
QStringList ListedNames(const QFileDialog& dialog) {
    QStringList names;
    if (const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"))) {
        // The rows wanted are the children of the view's root index, which is the folder on show;
        // the model itself is a tree that reaches beyond it. The count covers what the model has
        // loaded so far, so a call made early can return a partial list and callers have to poll.
        const QModelIndex folder = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(folder); ++row)
            names << view->model()->index(row, 0, folder).data().toString();
    }
    // Makes the result independent of the order in the view. The sort is case-sensitive, so
    // capitals come first: "BRANJE" stands before "a.kavlo". Expected lists must be written in
    // that order.
    names.sort();
    return names;
}

// Runs `look` on the modal dialog once it is open; `look` closes it.
void WhenOpen(std::function<void(QWidget*)> look) {
    // Has to be called before the call that opens the dialog, because that call blocks in its own
    // event loop and the timer is what runs inside it. The timer lives on the heap since this
    // function returns long before the dialog is up. Locals that `look` captures by reference must
    // outlive the blocking call.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, look] {
        QWidget* modal = QApplication::activeModalWidget();
        // Ticks that come before the dialog is on screen do nothing; the next one follows 10 ms
        // later.
        if (modal == nullptr || !modal->isVisible()) return;
        // Stopped before `look` runs: `look` may itself process events, as the wait for the folder
        // listing does, and a timer still running would then call it a second time. The deletion
        // is deferred because this code runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        look(modal);
    });
    poll->start();
}

// The tests share one pattern: arm WhenOpen(), make the blocking QtDialogs call, copy what the
// open dialog shows into locals, and compare once the call has returned. A failed check inside the
// callback would leave just the callback, with the dialog still open. parent_ is the parent widget
// handed to QtDialogs and is never shown.
class ShellDialogsTest : public QObject {
    Q_OBJECT

    QWidget parent_;

private slots:
    // Qt Test runs this once before the test functions. messageBoxes() expects this name as the
    // caption of its boxes.
    void initTestCase() { QApplication::setApplicationDisplayName(QStringLiteral("Konfigurator KAVLO-01")); }

    // The first two columns are the request, `icon` and `shownButtons` what the open box must
    // show, `press` the button the timer clicks and `answer` the value message() must return.
    // Enums travel as integers and are cast back in messageBoxes(). The streamed type has to match
    // the column's type, hence the casts to int and unsigned.
    void messageBoxes_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("shownButtons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        const unsigned yesNoCancel = (DialogButton::Yes | DialogButton::No | DialogButton::Cancel).toInt();
        // Yes, No and Cancel are requested, yet a lone OK is expected: for the plain kind the
        // requested set has no effect. The confirmation rows pass the same set and expect all
        // three buttons.
        QTest::newRow("plain: no icon, only OK") << int(MessageKind::Plain) << yesNoCancel
                                                 << int(QMessageBox::NoIcon) << int(QMessageBox::Ok)
                                                 << int(QMessageBox::Ok) << int(DialogButton::Ok);
        QTest::newRow("information") << int(MessageKind::Information) << unsigned(DialogButton::Ok)
                                     << int(QMessageBox::Information) << int(QMessageBox::Ok)
                                     << int(QMessageBox::Ok) << int(DialogButton::Ok);
        QTest::newRow("warning") << int(MessageKind::Warning) << unsigned(DialogButton::Ok)
                                 << int(QMessageBox::Warning) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                                 << int(DialogButton::Ok);
        QTest::newRow("error") << int(MessageKind::Error) << unsigned(DialogButton::Ok)
                               << int(QMessageBox::Critical) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                               << int(DialogButton::Ok);
        QTest::newRow("confirmation, No") << int(MessageKind::Confirmation) << yesNoCancel
                                          << int(QMessageBox::Question)
                                          << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                          << int(QMessageBox::No) << int(DialogButton::No);
        QTest::newRow("confirmation, Cancel") << int(MessageKind::Confirmation) << yesNoCancel
                                              << int(QMessageBox::Question)
                                              << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                              << int(QMessageBox::Cancel) << int(DialogButton::Cancel);
        // The button set does not follow from the warning kind: here it is Abort and Retry, while
        // the other warning row has OK.
        QTest::newRow("warning, Abort and Retry")
            << int(MessageKind::Warning) << (DialogButton::Abort | DialogButton::Retry).toInt() << int(QMessageBox::Warning)
            << int(QMessageBox::Abort | QMessageBox::Retry) << int(QMessageBox::Retry) << int(DialogButton::Retry);
    }
    void messageBoxes() {
        QFETCH(int, kind);
        QFETCH(unsigned, buttons);
        QFETCH(int, icon);
        QFETCH(int, shownButtons);
        QFETCH(int, press);
        QFETCH(int, answer);
        QtDialogs dialogs(&parent_);
        // What the open box showed; compared once it is closed, so a mismatch cannot leave it open.
        bool isBox = false;
        QString title, text;
        // The starting values differ from what the checks expect, so a field that was never filled
        // in cannot pass. -1 is no icon value, whereas 0 would equal QMessageBox::NoIcon, and
        // AutoText is not the PlainText wanted below.
        int shownIcon = -1, shown = 0;
        Qt::TextFormat format = Qt::AutoText;
        WhenOpen([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Some other modal window is closed so that message() can return; isBox stays false
            // and fails the test afterwards.
            if (box == nullptr) {
                modal->close();
                return;
            }
            isBox = true;
            title = box->windowTitle();
            shownIcon = int(box->icon());
            text = box->text();
            format = box->textFormat();
            shown = int(box->standardButtons());
            // button() gives null when the box lacks the button to press. Rejecting the box then
            // ends the wait, and the comparison of `shown` reports the wrong set.
            if (QAbstractButton* b = box->button(QMessageBox::StandardButton(press))) {
                b->click();
            } else {
                box->reject();
            }
        });
        const DialogButton pressed =
            dialogs.message(MessageKind(kind), QStringLiteral("\n\rKAVLO-01 je resetiran!\n\r"), DialogButtons::fromInt(buttons));
        QVERIFY(isBox);
        QCOMPARE(title, QStringLiteral("Konfigurator KAVLO-01"));
        QCOMPARE(shownIcon, icon);
        QCOMPARE(text, QStringLiteral("\nKAVLO-01 je resetiran!\n"));   // "\n\r" is one break
        // With plain text, characters that look like markup in a message are displayed as they
        // stand.
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, shownButtons);
        QCOMPARE(int(pressed), answer);
    }

    // A display name that includes a file name must turn up unchanged as the caption of the box.
    void messageBoxCaptionFollowsTheTitle() {
        QApplication::setApplicationDisplayName(QStringLiteral("Konfigurator KAVLO-01 - [a.kavlo]"));
        QtDialogs dialogs(&parent_);
        QString caption;
        WhenOpen([&](QWidget* modal) {
            caption = modal->windowTitle();
            qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        });
        dialogs.message(MessageKind::Plain, QStringLiteral("x"), DialogButton::Ok);
        // Put back before the comparison, because a failing QCOMPARE returns at once and the
        // changed name would stay for the tests that follow.
        QApplication::setApplicationDisplayName(QStringLiteral("Konfigurator KAVLO-01"));
        QCOMPARE(caption, QStringLiteral("Konfigurator KAVLO-01 - [a.kavlo]"));
    }

    void saveDialog() {
        QTemporaryDir dir;
        QtDialogs dialogs(&parent_);
        kavlo::FileDialogRequest request;
        request.save = true;
        request.title = QStringLiteral("Shrani konfiguracijsko datoteko");
        request.filters = QStringList{"KAVLO-01 konfiguracije (*.kavlo)", "Vse datoteke (*)"};
        // Filter indexes in the request and the result count from 1, so 2 means filters[1], "Vse
        // datoteke (*)".
        request.filterIndex = 2;
        request.fileName = dir.filePath("stara.kavlo");
        // The file has to exist on disk, since a question about overwriting could arise only then.
        QFile existing(request.fileName);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();

        // The defaults for the flags, the mode and the suffix are the opposite of what is
        // expected; "?" stands in for a suffix that was never read, as the expected one is empty.
        struct Seen {
            bool isFileDialog = false;
            QString title;
            QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
            QStringList filters;
            QString filter;
            bool noOverwriteQuestion = false;
            QString suffix = QStringLiteral("?");
            QStringList files;
        } seen;
        WhenOpen([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                modal->close();
                return;
            }
            // The values fill Seen by position, so their order must follow the order of its
            // members.
            seen = {true, dialog->windowTitle(), dialog->acceptMode(), ShownFilters(*dialog),
                    ChosenFilter(*dialog), dialog->testOption(QFileDialog::DontConfirmOverwrite),
                    dialog->defaultSuffix(), dialog->selectedFiles()};
            // Moves from the second filter to the first before accepting. The result must
            // therefore say 1; a dialog wrapper that merely echoed the request would return 2.
            dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->setCurrentIndex(0);
            // An existing file: the dialog asks nothing about replacing it.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const kavlo::FileDialogResult result = dialogs.chooseFile(request);
        QVERIFY(seen.isFileDialog);
        QCOMPARE(seen.title, request.title);
        QCOMPARE(seen.mode, QFileDialog::AcceptSave);
        QCOMPARE(seen.filters, request.filters);
        QCOMPARE(seen.filter, request.filters[1]);
        QVERIFY(seen.noOverwriteQuestion);
        QVERIFY(seen.suffix.isEmpty());
        QCOMPARE(seen.files, QStringList{request.fileName});
        QVERIFY(result.accepted);
        QCOMPARE(result.fileName, request.fileName);
        QCOMPARE(result.filterIndex, 1);
    }

    // "Vse datoteke (*.*)" lists every file, names without a dot too; each entry shows its
    // caption as given.
    void filtersListWhatTheirCaptionsSay_data() {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QStringList>("listed");
        // The `listed` column is compared with the sorted output of ListedNames(), so it must be
        // in that sort order.
        QTest::newRow("KAVLO-01 files") << 1 << QStringList{"a.kavlo"};
        QTest::newRow("all files") << 2 << QStringList{"BRANJE", "a.kavlo", "b.txt"};
    }
    void filtersListWhatTheirCaptionsSay() {
        QFETCH(int, filterIndex);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        for (const char* name : {"BRANJE", "a.kavlo", "b.txt"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QtDialogs dialogs(&parent_);
        kavlo::FileDialogRequest request;
        request.title = QStringLiteral("Odpri konfiguracijsko datoteko");
        request.filters = QStringList{"KAVLO-01 konfiguracijske datoteke (*.kavlo)", "Vse datoteke (*.*)"};
        request.filterIndex = filterIndex;
        // This file is never created. Its path leads the dialog to the temporary folder, and the
        // name must not appear among the listed ones.
        request.fileName = dir.filePath("nova.kavlo");
        QStringList shown, names;
        QString chosen;
        WhenOpen([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                shown = ShownFilters(*dialog);
                chosen = ChosenFilter(*dialog);
                // The folder is read in the background.
                static_cast<void>(QTest::qWaitFor([&] { return ListedNames(*dialog) == listed; }, 5000));
                // Read again after the wait whether or not it succeeded, so a timeout ends in a
                // comparison that prints the names actually found.
                names = ListedNames(*dialog);
            }
            modal->close();
        });
        dialogs.chooseFile(request);
        QCOMPARE(shown, request.filters);
        QCOMPARE(chosen, request.filters[filterIndex - 1]);
        QCOMPARE(names, listed);
    }

    // `save` is not set here, and the request must come out as an open dialog. Closing the window
    // counts as cancelling: nothing accepted and an empty file name.
    void openDialogCancelled() {
        QtDialogs dialogs(&parent_);
        kavlo::FileDialogRequest request;
        request.title = QStringLiteral("Odpri konfiguracijsko datoteko");
        request.filters = QStringList{"KAVLO-01 konfiguracije (*.kavlo)"};
        request.filterIndex = 1;
        bool isFileDialog = false;
        // Both starting values differ from the expected ones, so the checks depend on a real
        // reading of the dialog.
        QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
        QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
        WhenOpen([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                isFileDialog = true;
                mode = dialog->acceptMode();
                fileMode = dialog->fileMode();
            }
            modal->close();
        });
        const kavlo::FileDialogResult result = dialogs.chooseFile(request);
        QVERIFY(isFileDialog);
        QCOMPARE(mode, QFileDialog::AcceptOpen);
        // A name that does not exist is taken; the open command gives the read error.
        QCOMPARE(fileMode, QFileDialog::AnyFile);
        QVERIFY(!result.accepted);
        QVERIFY(result.fileName.isEmpty());
    }

    void openDialogTakesAMissingName() {
        QTemporaryDir dir;
        QtDialogs dialogs(&parent_);
        kavlo::FileDialogRequest request;
        request.title = QStringLiteral("Odpri konfiguracijsko datoteko");
        request.filters = QStringList{"KAVLO-01 konfiguracije (*.kavlo)", "Vse datoteke (*)"};
        request.filterIndex = 1;
        request.fileName = dir.filePath("ni.kavlo");
        // Whatever the dialog opens instead of taking the name (a "not found" box), and
        // then the dialog itself, is closed, so a refusal ends the test instead of hanging it.
        QTimer sweep;
        // Started in the callback, just ahead of accept(), which would block if it opened a box of
        // its own. On a refusal one tick closes that box, accept() returns, a later tick closes
        // the file dialog, and `accepted` is false. When the name is taken, accept() finishes
        // before the first tick can come.
        sweep.setInterval(10);
        QObject::connect(&sweep, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        WhenOpen([&](QWidget* modal) {
            sweep.start();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                modal->close();
            }
        });
        const kavlo::FileDialogResult result = dialogs.chooseFile(request);
        sweep.stop();
        QVERIFY(result.accepted);
        QCOMPARE(result.fileName, request.fileName);
    }

    void portPicker_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // The form belongs to the test and pickPort() runs it modally, returning true for OK and false
    // for Cancel. Comparing addresses at the end proves that this very form was shown and not
    // another window.
    void portPicker() {
        QFETCH(bool, ok);
        QtDialogs dialogs(&parent_);
        kavlo::TformPickPort form;
        form.addItem(QStringLiteral("COM2"), QStringLiteral("/dev/ttyUSB0"));
        QWidget* shown = nullptr;
        WhenOpen([&](QWidget* modal) {
            shown = modal;
            if (modal == &form) {
                (ok ? form.OKBtn : form.CancelBtn)->click();
            } else {
                modal->close();
            }
        });
        QCOMPARE(dialogs.pickPort(form), ok);
        QCOMPARE(shown, static_cast<QWidget*>(&form));
    }
};

}  // namespace

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ShellDialogsTest)
#include "shell_dialogs_test.moc"

// SPDX-License-Identifier: MIT
// A save that cannot complete: the disk fills up, the folder or the file disappears while
// a dialog is open, the file system is read-only. The window shows its error, keeps the
// caption, the modified flag and the panels, and any file already there keeps its bytes.
#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include "app/tform1.h"
#include "tests/faults/fault_support.h"

using kavlo::DialogButton;
using kavlo::MessageKind;
using kavlo::TForm1;
using namespace kavlo::test;

namespace {

// Compared whole with the texts the scripted dialogs recorded, so the order of \n\r and the pair
// at the end count as much as the words.
const QString kWriteError = QStringLiteral("Napaka pri pisanju konfiguracijske datoteke!\n\r");
const QString kNotSaved = QStringLiteral("Konfiguracija ni shranjena.\n\rAli jo želiš shraniti zdaj?");
// Contains the file name, so it matches only a save aimed at moja.kavlo. The tests that expect the
// question must keep that name.
const QString kReplace = QStringLiteral("moja.kavlo konfiguracijska datoteka že obstaja.\n\rAli jo želiš zamenjati?");
const QByteArray kOldFile(256, 'A');

// A 64 KiB file system of its own (needs the right to mount; root in the test machine).
class SmallDisk {
public:
    // The folder must exist already, and the mount hides whatever it held, so test files have to
    // be written after this. A failed mount is no error here: the caller asks mounted() and skips
    // the test.
    explicit SmallDisk(const QString& path) : path_(QFile::encodeName(path)) {
        mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk() {
        // Runs on an early return from QVERIFY or QSKIP too. The lazy unmount succeeds even if
        // something still has a file open there, which leaves the temporary folder free to be
        // removed.
        if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

    // Takes every free block with a filler file.
    bool fill() {
        // The filler stays on the disk after the descriptor is closed; its blocks are what keeps
        // the disk full.
        const int fd = ::open((path_ + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const QByteArray chunk(1024, 'x');
        ssize_t n = 0;
        // A short write still returns more than 0 and goes on; the loop ends at the first write
        // that stores nothing. With 64 KiB in all, at most 64 chunks of 1024 bytes fit.
        while ((n = ::write(fd, chunk.constData(), static_cast<size_t>(chunk.size()))) > 0) {
        }
        // Worked out before close(), which may change errno. Any other write error makes fill()
        // return false, so a test does not go on with a disk that is not full.
        const bool full = n < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }
    bool makeReadOnly() {
        // A remount keeps the files, so the old configuration can still be read while writes to
        // the file system are refused. It would fail with a file open for writing.
        return ::mount("tmpfs", path_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }

private:
    QByteArray path_;
    // Guards the destructor: without it a failed mount would lead to unmounting something this
    // object did not put there.
    bool mounted_ = false;
};

// Scripted dialogs that do something to the disk while the save dialog is open.
class DialogsWithSideEffect : public ScriptedDialogs {
public:
    // Left empty, it does nothing. When set, it runs after the save command has begun and before
    // the form receives the chosen path, so the form meets a disk that changed under it.
    std::function<void()> whileSaveDialogOpen;
    kavlo::FileDialogResult chooseFile(const kavlo::FileDialogRequest& request) override {
        if (whileSaveDialogOpen) whileSaveDialogOpen();
        return ScriptedDialogs::chooseFile(request);
    }
};

// The QFile closes as the function returns, so no writer is left open when makeReadOnly() remounts
// the file system.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a marker instead of an empty array, so a comparison tells a
// lost file from an emptied one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The row decides three things in saveFails(): whether a small disk is mounted, what is done to
// it, and which name the dialog answers with.
enum class Fault { DiskFullReplacing, DiskFullNewFile, ReadOnlyFileSystem, FolderRemoved };

// Each case prepares the disk, calls Start() for an edited window, scripts the dialogs, runs the
// command and then compares messages, caption, flag, panels and files. Scripts must be set after
// Start(), because it replaces the dialogs object's contents. The temporary folder is shared by
// all cases, so what one leaves there the next one finds.
class SaveFaultTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Declared before window_, so it is destroyed after it: the window is given a pointer to this
    // object.
    DialogsWithSideEffect dialogs_;
    std::unique_ptr<TForm1> window_;

    // Edited panels, a file name in the caption, the flag set.
    TForm1& Start() {
        // Assigned in place, so the address given to the window stays the same, while answers and
        // hooks of the previous case are dropped.
        dialogs_ = DialogsWithSideEffect{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        FillPanels(*window_);
        window_->SetCaption(QStringLiteral("prej.kavlo"));
        window_->MarkModified();
        return *window_;
    }
    void AnswerFile(const QString& path) { dialogs_.fileAnswers = {{true, path, 1}}; }

private slots:
    // QtTest calls this after each data row, also a failed or skipped one. The old window is gone
    // before Start() resets the dialogs it points to.
    void cleanup() { window_.reset(); }

    void saveFails_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("disk full, replacing a file") << Fault::DiskFullReplacing;
        QTest::newRow("disk full, new file") << Fault::DiskFullNewFile;
        QTest::newRow("read-only file system") << Fault::ReadOnlyFileSystem;
        QTest::newRow("folder removed while the dialog is open") << Fault::FolderRemoved;
    }
    void saveFails() {
        QFETCH(Fault, fault);
        const QString folder = dir_.filePath(QStringLiteral("mapa"));
        // mkpath() also succeeds when the folder is there, which lets the rows share one name.
        QVERIFY(QDir().mkpath(folder));
        const QString existing = folder + QStringLiteral("/moja.kavlo");
        std::unique_ptr<SmallDisk> disk;
        // The removal row works in a plain folder: a mount point cannot be removed while something
        // is mounted on it. It therefore needs no root.
        if (fault != Fault::FolderRemoved) {
            disk = std::make_unique<SmallDisk>(folder);
            if (!disk->mounted()) QSKIP("cannot mount a small file system here (needs root)");
        }
        // The order matters: after the mount, which would otherwise hide the file, and before the
        // disk is filled or made read-only, when it could no longer be written.
        QVERIFY(WriteAll(existing, kOldFile));
        if (fault == Fault::DiskFullReplacing || fault == Fault::DiskFullNewFile) QVERIFY(disk->fill());
        if (fault == Fault::ReadOnlyFileSystem) QVERIFY(disk->makeReadOnly());
        // Includes the filler and hidden names, so a temporary with a leading dot would show up in
        // the comparison at the end.
        const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        TForm1& w = Start();
        const QByteArray panels = PanelBytes(w);
        // True for the rows where the chosen file still exists when the dialog closes. The removal
        // row names the same file, but by then it is gone, so it counts as not replacing.
        const bool replacing = fault == Fault::DiskFullReplacing || fault == Fault::ReadOnlyFileSystem;
        // Only the new-file row gets another name, one without an extension; the other three
        // choose moja.kavlo.
        AnswerFile(replacing || fault == Fault::FolderRemoved ? existing : folder + QStringLiteral("/nova"));
        dialogs_.answers = {DialogButton::Yes};
        if (fault == Fault::FolderRemoved)
            dialogs_.whileSaveDialogOpen = [folder] { QDir(folder).removeRecursively(); };

        QVERIFY(!w.Shranikonfiguracijo1Click());

        // The file that was there is gone: no question about replacing it.
        QCOMPARE(dialogs_.texts(), replacing ? (QStringList{kReplace, kWriteError}) : QStringList{kWriteError});
        QCOMPARE(dialogs_.messages.back().kind, MessageKind::Error);
        QCOMPARE(w.windowTitle(), QStringLiteral("Konfigurator KAVLO-01 - [prej.kavlo]"));
        QVERIFY(w.IsModified());
        QVERIFY(w.miModified->isVisible());
        QCOMPARE(PanelBytes(w), panels);
        // The save must not bring the removed folder back.
        if (fault == Fault::FolderRemoved) {
            QVERIFY(!QFileInfo::exists(folder));
        } else {
            // Holds for the new-file row as well, where the old file is merely a neighbour of the
            // one being saved.
            QCOMPARE(ReadAll(existing), kOldFile);
            // No half-written file or temporary left behind.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore);
        }
    }

    void fileRemovedWhileAskingToReplaceIsWrittenAnew() {
        const QString existing = dir_.filePath(QStringLiteral("moja.kavlo"));
        QVERIFY(WriteAll(existing, kOldFile));
        TForm1& w = Start();
        AnswerFile(existing);
        dialogs_.answers = {DialogButton::Yes};
        dialogs_.onMessage = [&](const ShownMessage& m) {
            // Removes the file just as the question about it is put, so the Yes agrees to replace
            // something that no longer exists. The text check keeps other messages from triggering
            // it.
            if (m.text == kReplace) QFile::remove(existing);
        };
        QVERIFY(w.Shranikonfiguracijo1Click());
        QCOMPARE(dialogs_.texts(), QStringList{kReplace});
        // Built from the panels after the save, which gives the bytes the file must hold if the
        // save wrote the current contents.
        const kavlo::ParameterBlock block = w.BuildParameterBlock(kavlo::BlockMode::File);
        QCOMPARE(ReadAll(existing), BlockBytes(block));
        QCOMPARE(w.windowTitle(), QStringLiteral("Konfigurator KAVLO-01 - [moja.kavlo]"));
        QVERIFY(!w.IsModified());
    }

    // The save that the unsaved-changes question starts fails: the command that asked
    // stops, and the edits stay with their flag.
    void failedSaveOfTheGuardStopsTheCommand_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("New") << 0;
        QTest::newRow("Exit") << 1;
        QTest::newRow("closing the window") << 2;
    }
    void failedSaveOfTheGuardStopsTheCommand() {
        QFETCH(int, command);
        const QString folder = dir_.filePath(QStringLiteral("polna"));
        QVERIFY(QDir().mkpath(folder));
        SmallDisk disk(folder);
        if (!disk.mounted()) QSKIP("cannot mount a small file system here (needs root)");
        // There is no old configuration here; the full disk alone makes the save fail.
        QVERIFY(disk.fill());
        TForm1& w = Start();
        // The window has to be on screen, or the visibility check at the end would prove nothing
        // about Exit and closing.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.MarkModified();   // the first activation cleared it
        const QByteArray panels = PanelBytes(w);
        AnswerFile(folder + QStringLiteral("/nova.kavlo"));
        // Yes to the unsaved-changes question is what starts the save; the file answer above then
        // leads it to the full disk.
        dialogs_.answers = {DialogButton::Yes};

        if (command == 0) w.Novakonfiguracija1->trigger();
        if (command == 1) w.Izhod1->trigger();
        if (command == 2) w.close();
        // Lets queued events run, so a close or quit that was merely postponed would happen before
        // the checks.
        QTest::qWait(50);

        QCOMPARE(dialogs_.texts(), (QStringList{kNotSaved, kWriteError}));
        // Visibility shows that Exit and closing stopped; the unchanged panels and caption show
        // that New did.
        QVERIFY(w.isVisible());
        QVERIFY(w.IsModified());
        QCOMPARE(PanelBytes(w), panels);
        QCOMPARE(w.windowTitle(), QStringLiteral("Konfigurator KAVLO-01 - [prej.kavlo]"));
    }
};

}  // namespace

// The macro supplies main() and the application object that widgets need. As the Q_OBJECT class
// lives in a .cpp file, its moc output is included after the definition.
QTEST_MAIN(SaveFaultTest)
#include "save_fault_test.moc"

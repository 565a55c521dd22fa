// SPDX-License-Identifier: MIT
// Saving and opening configuration files through the window, with scripted dialogs and
// a temporary folder.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "app/config_file_io.h"
#include "app/tform1.h"
#include "app/window_command_line.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "config/field_conversion.h"
#include "tests/app/files_test_support.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_access.h"

using namespace kavlo;
using namespace kavlo::test;

namespace {

// Saves and opens 256-byte configuration blocks through the window's menu handlers, and checks the
// files, the panels, the title, the modified flag and the messages. Before each test, init builds
// a temporary folder, a set of scripted dialogs and a window that uses them. A test queues file
// names and button answers first and then calls a handler, which consumes them in order; with no
// file name queued, the file dialog counts as cancelled. Several cases depend on file permissions
// or on being root, and are skipped where the process cannot set them up.
const QString kWriteError = QStringLiteral("Napaka pri pisanju konfiguracijske datoteke!\n\r");
const QString kReadError = QStringLiteral("Napaka pri branju konfiguracijske datoteke!\n\r");
const QString kParameterError = QStringLiteral("Napaka v konfiguracijskih parametrih!\n\r");
const QStringList kFilters = {QStringLiteral("KAVLO-01 konfiguracijske datoteke (*.kavlo)"),
                              QStringLiteral("Vse datoteke (*.*)")};

// Takes the name without its folder: for a file "obstaja.kavlo" in the temporary folder, the
// question begins with just "obstaja.kavlo".
QString ReplaceQuestion(const QString& name) {
    return name + QStringLiteral(" konfiguracijska datoteka že obstaja.\n\rAli jo želiš zamenjati?");
}

// The mask drops the file type and keeps the permission bits, so a new private file gives 0600. A
// path that cannot be examined gives 0, which equals none of the modes expected here.
unsigned Mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// What stands at the chosen path before the command. File and Missing are used by the open test,
// DeviceNode and LinkToFifo by the save test, Folder and Fifo by both.
enum class Target { File, Missing, Folder, Fifo, DeviceNode, LinkToFifo };

// st_mode's file type and permission bits, owner and group.
struct FileIdentity {
    unsigned mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    bool operator==(const FileIdentity&) const = default;
};
// lstat describes a link itself, not what it points to. A link replaced by a regular file
// therefore shows up as a changed identity.
FileIdentity Identity(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return {};
    return {info.st_mode, info.st_uid, info.st_gid};
}
// QCOMPARE finds this overload through the argument's namespace and prints both values with it
// when they differ. It frees the returned string with delete[], which is why qstrdup makes it. The
// mode is written in octal.
char* toString(const FileIdentity& id) {
    return qstrdup(qPrintable(QStringLiteral("mode %1 owner %2 group %3").arg(id.mode, 0, 8).arg(id.owner).arg(id.group)));
}

}  // namespace

// addColumn and QFETCH carry values in QVariant, which needs the enums known as metatypes. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(kavlo::DialogButton)

class FilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    // Declared after dialogs_, to which it holds a pointer, so that it is also destroyed before
    // it.
    std::unique_ptr<TForm1> window_;

    TForm1& Window() { return *window_; }
    QString Path(const QString& name) const { return dir_->filePath(name); }

    // A failing QVERIFY here returns from Load but not from the calling test; the failure is
    // recorded and the test goes on with the panels as they were.
    void Load(const Configuration& c) {
        QVERIFY(Window().ApplyParameterBlock(BlockMode::Device, BlockBytes(EncodeParameterBlock(c, BlockMode::Device))));
    }
    // Queues one accepted file dialog. Filter entries count from 1: entry 1 is *.kavlo, entry 2
    // all files.
    void AnswerFile(const QString& path, int filterIndex = 1) {
        dialogs_->fileAnswers.push_back({true, path, filterIndex});
    }
    // What the panels show after applying `text` in file mode in a fresh window.
    static QStringList PanelsAfterApplying(const QByteArray& text) {
        // The reference window gets its own dialogs, so messages about damaged content do not mix
        // with those the test checks in dialogs_.
        ScriptedDialogs dialogs;
        TForm1 reference(&dialogs);
        // The result is ignored because some callers pass damaged content, and what the panels
        // show after that is exactly what they compare.
        reference.ApplyParameterBlock(BlockMode::File, text);
        return PanelSnapshot(reference);
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        dialogs_ = std::make_unique<ScriptedDialogs>();
        window_ = std::make_unique<TForm1>(dialogs_.get());
        // Whatever building the window did to the flag is wiped out, so IsModified() in a test
        // reflects that test's own steps.
        window_->ClearModified();
    }
    // Reverse order of init: the window points to the dialogs and so has to go before them.
    void cleanup() {
        window_.reset();
        dialogs_.reset();
        dir_.reset();
    }

    // Bytes that a text-mode file or a line reader would damage are kept.
    void saveThenOpenRoundTrip_data() {
        QTest::addColumn<int>("value");
        // 13 and 10 are carriage return and line feed, 26 is Ctrl-Z, which some text readers take
        // as the end of a file, and 0 ends a C string.
        for (int v : {13, 10, 26, 0}) QTest::newRow(qPrintable(QString("call duration %1").arg(v))) << v;
    }
    void saveThenOpenRoundTrip() {
        QFETCH(int, value);
        Load(FullConfiguration());
        Panels(Window()).Edit_trajanje_govorne_zveze->setText(QString::number(value));
        const QStringList saved = PanelSnapshot(Window());
        const QByteArray expected = BlockBytes(Window().BuildParameterBlock(BlockMode::File));
        // Byte 42 of the block holds the call duration. This makes sure that the critical value
        // really is among the bytes written.
        QCOMPARE(int(static_cast<unsigned char>(expected[42])), value);

        // The first name has no extension and is to become prva.kavlo; the second has it already
        // and must not get it twice. Both files must come out the same.
        AnswerFile(Path("prva"));
        AnswerFile(Path("druga.kavlo"));
        QVERIFY(Window().Shranikonfiguracijo1Click());
        QVERIFY(Window().Shranikonfiguracijo1Click());
        const QByteArray first = ReadAll(Path("prva.kavlo"));
        QCOMPARE(first.size(), 256);
        QCOMPARE(first, expected);
        QCOMPARE(ReadAll(Path("druga.kavlo")), first);
        QVERIFY(DecodeParameterBlock(ToBlock(first), BlockMode::File).checksumOk);
        QVERIFY(dialogs_->messages.empty());

        QVERIFY(Window().Novakonfiguracija1Click());
        // Proves that the panels were really emptied, so that the equality after opening is the
        // work of the open.
        QVERIFY(PanelSnapshot(Window()) != saved);
        AnswerFile(Path("prva.kavlo"));
        Window().Odprikonfiguracijo1Click();
        QVERIFY(dialogs_->messages.empty());
        QCOMPARE(PanelSnapshot(Window()), saved);
        // Goes one step beyond the panels: a block built again from them must match the file byte
        // for byte, checksum included.
        QCOMPARE(BlockBytes(Window().BuildParameterBlock(BlockMode::File)), first);
        QCOMPARE(Window().windowTitle(), Caption("prva.kavlo"));
        QVERIFY(!Window().IsModified());
    }

    void saveSetsCaptionAndClearsFlag() {
        Panels(Window()).Edit_pin->setText("1234");
        QVERIFY(Window().IsModified());
        AnswerFile(Path("dom"));
        QVERIFY(Window().Shranikonfiguracijo1Click());
        QCOMPARE(Window().windowTitle(), Caption("dom.kavlo"));
        QCOMPARE(QApplication::applicationDisplayName(), Caption("dom.kavlo"));
        QVERIFY(!Window().IsModified());
        QVERIFY(Window().miModified == nullptr || !Window().miModified->isVisible());
    }

    void extension_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("written");
        QTest::newRow("entry 1, no extension") << "konf" << 1 << "konf.kavlo";
        QTest::newRow("entry 1, short name") << "a" << 1 << "a.kavlo";
        // The beginning of the extension does not count as the extension, so the full one is added
        // after it.
        QTest::newRow("entry 1, part of the extension") << "konf.kav" << 1 << "konf.kav.kavlo";
        QTest::newRow("entry 1, other extension") << "konf.txt" << 1 << "konf.txt.kavlo";
        // The extension is recognised whatever its case, and the name is kept as typed instead of
        // being respelled or extended.
        QTest::newRow("entry 1, extension in capitals") << "konf.KAVLO" << 1 << "konf.KAVLO";
        QTest::newRow("entry 1, mixed case") << "konf.KaVlo" << 1 << "konf.KaVlo";
        // Under entry 2, all files, the name is used exactly as given.
        QTest::newRow("entry 2, no extension") << "konf" << 2 << "konf";
        QTest::newRow("entry 2, other extension") << "konf.txt" << 2 << "konf.txt";
    }
    void extension() {
        QFETCH(QString, given);
        QFETCH(int, filterIndex);
        QFETCH(QString, written);
        AnswerFile(Path(given), filterIndex);
        QVERIFY(Window().Shranikonfiguracijo1Click());
        // The folder must hold this one file, so a leftover temporary file or a second one under
        // the typed name would fail here.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(ReadAll(Path(written)).size(), 256);
        QCOMPARE(Window().windowTitle(), Caption(written));
        // The dialog remembers the completed name. For "konf" under entry 1 that is konf.kavlo,
        // which the next save then proposes.
        QCOMPARE(Window().SaveDialog1.fileName, Path(written));
        QCOMPARE(Window().SaveDialog1.filterIndex, filterIndex);
    }

    // Each dialog proposes its own last name and filter; entry 1 the first time.
    void dialogsRememberTheirOwnChoice() {
        AnswerFile(Path("shranjena.txt"), 2);
        QVERIFY(Window().Shranikonfiguracijo1Click());
        AnswerFile(Path("shranjena.txt"), 2);
        // The file exists since the first save, so this second one asks whether to replace it.
        dialogs_->answers = {DialogButton::Yes};
        QVERIFY(Window().Shranikonfiguracijo1Click());
        AnswerFile(Path("shranjena.txt"), 2);
        Window().Odprikonfiguracijo1Click();
        Window().Shranikonfiguracijo1Click();   // cancelled

        // The requests in order: two saves, one open and the cancelled save.
        const auto& r = dialogs_->fileRequests;
        QCOMPARE(r.size(), size_t(4));
        QVERIFY(r[0].save);
        QCOMPARE(r[0].title, QString("Shrani konfiguracijsko datoteko"));
        QCOMPARE(r[0].filters, kFilters);
        QCOMPARE(r[0].filterIndex, 1);
        QCOMPARE(r[0].fileName, QString());
        QCOMPARE(r[1].fileName, Path("shranjena.txt"));
        QCOMPARE(r[1].filterIndex, 2);
        QVERIFY(!r[2].save);
        QCOMPARE(r[2].title, QString("Odpri konfiguracijsko datoteko"));
        QCOMPARE(r[2].filters, kFilters);
        QCOMPARE(r[2].filterIndex, 1);
        // Two saves came before this, yet the open dialog proposes nothing: a save does not feed
        // it.
        QCOMPARE(r[2].fileName, QString());
        QVERIFY(r[3].save);
        QCOMPARE(r[3].fileName, Path("shranjena.txt"));
        QCOMPARE(r[3].filterIndex, 2);
        QCOMPARE(Window().OpenDialog1.fileName, Path("shranjena.txt"));
        QCOMPARE(Window().OpenDialog1.filterIndex, 2);
    }

    // A save proposes the file last opened or saved in this run, folder and name; a file
    // that could not be opened proposes nothing.
    void saveProposesTheFileLastOpenedOrSaved() {
        AnswerFile(Path("prva.kavlo"));
        QVERIFY(Window().Shranikonfiguracijo1Click());
        // The copy gives a file that no dialog has named so far, so when its name is proposed
        // later it can come only from opening it.
        QVERIFY(QFile::copy(Path("prva.kavlo"), Path("stranka.kavlo")));
        AnswerFile(Path("stranka.kavlo"));
        Window().Odprikonfiguracijo1Click();
        AnswerFile(Path("manjka.kavlo"));
        Window().Odprikonfiguracijo1Click();       // cannot be read: its error, nothing else
        Window().Shranikonfiguracijo1Click();      // cancelled

        const auto& r = dialogs_->fileRequests;
        QCOMPARE(r.size(), size_t(4));
        QCOMPARE(r[2].fileName, Path("stranka.kavlo"));   // the open dialog keeps its own
        QVERIFY(r[3].save);
        // Three names are possible here: prva.kavlo was saved earlier and manjka.kavlo failed to
        // open, so the file opened between them is the one proposed.
        QCOMPARE(r[3].fileName, Path("stranka.kavlo"));
        QCOMPARE(r[3].filterIndex, 1);
    }

    void replaceExisting_data() {
        QTest::addColumn<DialogButton>("answer");
        QTest::newRow("Yes") << DialogButton::Yes;
        QTest::newRow("No") << DialogButton::No;
    }
    void replaceExisting() {
        QFETCH(DialogButton, answer);
        const QByteArray old = "an older configuration, not even a block";
        QVERIFY(WriteAll(Path("obstaja.kavlo"), old));
        Load(FullConfiguration());
        Window().SetCaption("prej.kavlo");
        // The edit sets the modified flag, so that a save clearing it can be told from a refused
        // one keeping it. The expected block is built after the edit and contains the new PIN.
        Panels(Window()).Edit_pin->setText("4321");
        const QByteArray block = BlockBytes(Window().BuildParameterBlock(BlockMode::File));

        // The name is given without its extension. The question below shows that the existing file
        // is looked for under the completed name, obstaja.kavlo.
        AnswerFile(Path("obstaja"));
        dialogs_->answers = {answer};
        QCOMPARE(Window().Shranikonfiguracijo1Click(), answer == DialogButton::Yes);
        QCOMPARE(dialogs_->messages.size(), size_t(1));
        QCOMPARE(dialogs_->messages[0].kind, MessageKind::Confirmation);
        QCOMPARE(dialogs_->messages[0].text, ReplaceQuestion("obstaja.kavlo"));
        QCOMPARE(dialogs_->messages[0].buttons, DialogButton::Yes | DialogButton::No);
        if (answer == DialogButton::Yes) {
            QCOMPARE(ReadAll(Path("obstaja.kavlo")), block);
            QCOMPARE(Window().windowTitle(), Caption("obstaja.kavlo"));
            QVERIFY(!Window().IsModified());
        } else {
            QCOMPARE(ReadAll(Path("obstaja.kavlo")), old);
            QCOMPARE(Window().windowTitle(), Caption("prej.kavlo"));
            QVERIFY(Window().IsModified());
        }
        // Neither answer may leave a temporary file beside the old one.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"obstaja.kavlo"});
    }

    void unreadableFileIsWrittenWithoutQuestion() {
        const QString path = Path("zaklenjena.kavlo");
        QVERIFY(WriteAll(path, "old"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        {
            // Permission bits do not stop a privileged process, so this object is held for the
            // length of the block to make them count. The next line tests whether they do, and
            // skips if the file can be read all the same.
            WithoutDacOverride asOrdinaryUser;
            if (CanOpenForReading(path)) QSKIP("this process can read a write-only file (privileged)");
            AnswerFile(path);
            QVERIFY(Window().Shranikonfiguracijo1Click());
        }
        QVERIFY(dialogs_->messages.empty());
        QCOMPARE(ReadAll(path), BlockBytes(Window().BuildParameterBlock(BlockMode::File)));
    }

    // A failed write shows its error and keeps the old file, the caption and the flag.
    void failedSaveKeepsEverything_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only folder holding the old file") << true;
        QTest::newRow("folder is a regular file") << false;
    }
    void failedSaveKeepsEverything() {
        QFETCH(bool, readOnlyFolder);
        const QString folder = Path("mapa");
        const QByteArray old = BlockBytes(EncodeParameterBlock(NewConfiguration(), BlockMode::File));
        QString target;
        if (readOnlyFolder) {
            QVERIFY(QDir().mkdir(folder));
            target = folder + "/stara.kavlo";
            QVERIFY(WriteAll(target, old));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // The old file can be read in its read-only folder, so the question about replacing
            // comes first and has to be answered before the write can fail.
            dialogs_->answers = {DialogButton::Yes};
        } else {
            // The would-be folder is a regular file, so nothing can exist below it: there is no
            // question, and the write fails at once.
            QVERIFY(WriteAll(folder, old));
            target = folder + "/nova.kavlo";
        }
        Load(FullConfiguration());
        Window().SetCaption("prej.kavlo");
        Panels(Window()).Edit_pin->setText("1111");

        // Starts as true, so that the check below passes only if the handler itself returned
        // false.
        bool saved = true;
        {
            WithoutDacOverride asOrdinaryUser;
            if (readOnlyFolder && QFile(folder + "/poskus").open(QIODevice::WriteOnly))
                QSKIP("this process can write into a read-only folder (privileged)");
            AnswerFile(target);
            saved = Window().Shranikonfiguracijo1Click();
        }
        // The owner gets write access back, without which an ordinary user could not remove the
        // temporary folder with its contents. This comes before the checks, which return early on
        // failure.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!saved);
        QCOMPARE(dialogs_->messages.back().kind, MessageKind::Error);
        QCOMPARE(dialogs_->messages.back().text, kWriteError);
        // Two messages for the read-only folder, the question and then the error; the error alone
        // in the other row.
        QCOMPARE(dialogs_->messages.size(), size_t(readOnlyFolder ? 2 : 1));
        if (readOnlyFolder) {
            QCOMPARE(ReadAll(target), old);
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"stara.kavlo"});
        } else {
            QCOMPARE(ReadAll(folder), old);
        }
        QCOMPARE(Window().windowTitle(), Caption("prej.kavlo"));
        QVERIFY(Window().IsModified());
    }

    // The file holds the PIN: a new one is readable by its owner only, from the start;
    // a replaced one keeps the permissions it had.
    void permissions() {
        // With this mask a file created in the usual way gets 0666 without 022, that is 0644. The
        // 0600 expected below therefore has to come from the save itself.
        const mode_t before = ::umask(022);
        AnswerFile(Path("nova"));
        QVERIFY(Window().Shranikonfiguracijo1Click());
        QCOMPARE(Mode(Path("nova.kavlo")), 0600u);

        QVERIFY(WriteAll(Path("deljena.kavlo"), "old"));
        // Set explicitly, so that the starting mode does not depend on how WriteAll creates files.
        // It differs from 0600, so a replaced file given a new file's mode would be noticed.
        QVERIFY(::chmod(QFile::encodeName(Path("deljena.kavlo")).constData(), 0644) == 0);
        AnswerFile(Path("deljena.kavlo"));
        dialogs_->answers = {DialogButton::Yes};
        QVERIFY(Window().Shranikonfiguracijo1Click());
        QCOMPARE(Mode(Path("deljena.kavlo")), 0644u);
        QCOMPARE(ReadAll(Path("deljena.kavlo")).size(), 256);
        // umask returns the mask it replaces, so one call both checks what the save left and
        // restores the mask the test process had.
        QCOMPARE(::umask(before), mode_t(022));   // the save put the umask back
    }

    // Saving onto something that is no regular file would replace it with one (a device
    // node, a FIFO another program reads) or write into it: refused, nothing changes.
    void saveRefusesWhatIsNotARegularFile_data() {
        QTest::addColumn<Target>("target");
        QTest::newRow("folder") << Target::Folder;
        QTest::newRow("FIFO") << Target::Fifo;
        QTest::newRow("device node") << Target::DeviceNode;
        QTest::newRow("link to a FIFO") << Target::LinkToFifo;
    }
    void saveRefusesWhatIsNotARegularFile() {
        QFETCH(Target, target);
        const QString path = Path("cilj.kavlo");
        const QByteArray encoded = QFile::encodeName(path);
        switch (target) {
        case Target::Folder: QVERIFY(QDir().mkdir(path)); break;
        case Target::Fifo: QVERIFY(::mkfifo(encoded.constData(), 0600) == 0); break;
        case Target::DeviceNode:
            // The same device as /dev/null; making one needs root (the test machine).
            if (::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) QSKIP("cannot make a device node");
            break;
        case Target::LinkToFifo:
            QVERIFY(::mkfifo(QFile::encodeName(Path("cev")).constData(), 0600) == 0);
            QVERIFY(QFile::link(Path("cev"), path));
            break;
        default: QFAIL("not a case of this test");
        }
        // QDir::System is needed for FIFOs and device nodes to be listed at all. The same flags
        // are used after the save, so the two lists can be compared.
        const QStringList entries = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        const FileIdentity before = Identity(path);
        Window().SetCaption("prej.kavlo");
        Panels(Window()).Edit_pin->setText("1234");

        AnswerFile(Path("cilj"));
        // A Yes is ready in case the question about replacing were asked. The list of texts below
        // contains the error alone, so the refusal comes before any question.
        dialogs_->answers = {DialogButton::Yes};
        QVERIFY(!Window().Shranikonfiguracijo1Click());
        QCOMPARE(dialogs_->texts(), QStringList{kWriteError});
        QCOMPARE(dialogs_->messages[0].kind, MessageKind::Error);
        // For the link this compares the link itself, so it must still be a link and not a regular
        // file put in its place.
        QCOMPARE(Identity(path), before);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), entries);
        QCOMPARE(Window().windowTitle(), Caption("prej.kavlo"));
        QVERIFY(Window().IsModified());
    }

    // Replacing a file keeps who owns it and who may read it, also when root saves over
    // a user's file.
    void replacedFileKeepsOwnerGroupAndMode() {
        const QString path = Path("uporabnik.kavlo");
        QVERIFY(WriteAll(path, "old"));
        const QByteArray encoded = QFile::encodeName(path);
        QVERIFY(::chmod(encoded.constData(), 0640) == 0);
        // Any owner and group other than the process's own will do. The identity is recorded after
        // this call, so it holds the foreign owner and group together with mode 0640.
        if (::chown(encoded.constData(), 4321, 4322) != 0) QSKIP("cannot give a file to another user (not root)");
        const FileIdentity before = Identity(path);

        AnswerFile(path);
        dialogs_->answers = {DialogButton::Yes};
        QVERIFY(Window().Shranikonfiguracijo1Click());
        // A file that root creates afresh would belong to root. Equality here means that owner,
        // group and mode all survived the replacement.
        QCOMPARE(Identity(path), before);
        QCOMPARE(ReadAll(path), BlockBytes(Window().BuildParameterBlock(BlockMode::File)));
    }

    void cancelledSaveChangesNothing() {
        Window().SetCaption("prej.kavlo");
        Panels(Window()).Edit_pin->setText("1234");
        // No file name is queued, so the scripted dialog comes back as cancelled and the handler
        // returns false.
        QVERIFY(!Window().Shranikonfiguracijo1Click());
        QCOMPARE(dialogs_->fileRequests.size(), size_t(1));
        QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());
        QCOMPARE(Window().windowTitle(), Caption("prej.kavlo"));
        QVERIFY(Window().IsModified());
    }

    // A number that cannot be read ends the save before its dialog; from the menu the
    // error is shown and the window stays as it was.
    void conversionErrorEndsSaveBeforeDialog() {
        // An empty text is no number, so building the block throws before any file dialog is
        // reached.
        Panels(Window()).Edit_trajanje_govorne_zveze->setText("");
        QVERIFY(Window().IsModified());
        AnswerFile(Path("nikoli"));
        // Called directly, the handler lets the exception out to its caller and shows nothing.
        // Triggering the menu action next turns the same error into a message, hence exactly one
        // message for two attempts.
        QVERIFY_THROWS_EXCEPTION(ConversionError, Window().Shranikonfiguracijo1Click());
        Window().Shranikonfiguracijo1->trigger();
        // The name queued above was never asked for, which shows that the error came before the
        // dialog.
        QVERIFY(dialogs_->fileRequests.empty());
        QCOMPARE(dialogs_->messages.size(), size_t(1));
        QCOMPARE(dialogs_->messages[0].kind, MessageKind::Error);
        QVERIFY(dialogs_->messages[0].text.contains("trajanje govorne zveze"));
        QVERIFY(Window().IsModified());
        QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());
    }

    void open_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("spread");        // the panels show the content
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("modified");
        const QByteArray block = BlockBytes(EncodeParameterBlock(FullConfiguration(), BlockMode::File));
        QByteArray altered = block;
        // The last two bytes are changed and the contents before them left alone, so the panels
        // can be filled correctly while the checksum disagrees.
        altered[254] = char(altered[254] ^ 0x10);
        altered[255] = char(altered[255] ^ 0x01);
        QByteArray damaged = block;
        // Message records are 24 bytes long from byte 48, so the seventh starts at 192. A length
        // of 100 would take it to about 292, beyond the last byte, 255.
        damaged[48 + 24 * 6] = char(100);     // message 7 runs past byte 255
        // The expected text is taken from the decoder itself, so this row checks that the window
        // passes the message on, not its wording.
        const DecodeResult decoded = DecodeParameterBlock(ToBlock(damaged), BlockMode::File);
        const QString damagedError = QString::fromStdString(decoded.error.value_or("?"));
        const QString named = Caption("datoteka.kavlo");
        const QString before = Caption("prej.kavlo");

        QTest::newRow("256 bytes") << Target::File << block << QStringList{} << true << named << false;
        // The first 256 bytes are used and the 44 after them ignored, without a message.
        QTest::newRow("300 bytes") << Target::File << block + QByteArray(44, '\x5A') << QStringList{} << true << named << false;
        // Two messages: the file is too short to read a block, and the zeros standing in for the
        // missing bytes do not pass the checksum. The panels and title follow the file even so.
        QTest::newRow("empty") << Target::File << QByteArray() << QStringList{kReadError, kParameterError} << true << named << false;
        QTest::newRow("100 bytes") << Target::File << block.left(100) << QStringList{kReadError, kParameterError} << true << named << false;
        QTest::newRow("checksum altered") << Target::File << altered << QStringList{kParameterError} << true << named << false;
        // Unlike a wrong checksum, this error leaves the title without a file name and the window
        // marked as modified, although the panels show what was decoded.
        QTest::newRow("damaged message length") << Target::File << damaged << QStringList{damagedError} << true << Caption() << true;
        QTest::newRow("missing") << Target::Missing << QByteArray() << QStringList{kReadError} << false << before << false;
        // A FIFO without a writer reads as an empty file instead of hanging the window.
        QTest::newRow("FIFO") << Target::Fifo << QByteArray() << QStringList{kReadError, kParameterError} << true << named << false;
        QTest::newRow("folder") << Target::Folder << QByteArray() << QStringList{kReadError} << false << before << false;
    }
    void open() {
        QFETCH(Target, target);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messages);
        QFETCH(bool, spread);
        QFETCH(QString, caption);
        QFETCH(bool, modified);
        const QString path = Path("datoteka.kavlo");
        if (target == Target::File) QVERIFY(WriteAll(path, content));
        if (target == Target::Folder) QVERIFY(QDir().mkdir(path));
        if (target == Target::Fifo) QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        // Models what the window makes of a file of any length. 100 bytes get 156 zeros, an empty
        // file becomes 256 zeros, and of 300 bytes the first 256 remain with nothing added.
        QByteArray padded = content.left(256);
        padded.append(QByteArray(256 - padded.size(), '\0'));
        const QStringList applied = PanelsAfterApplying(padded);   // before: it sets the title
        Configuration shown = NewConfiguration();
        // A number of its own gives the panels a recognisable state, so that "left as they were"
        // and "filled from the file" cannot be confused.
        shown.gsmNumber[0] = "38640555555";
        Load(shown);
        Window().SetCaption("prej.kavlo");
        const QStringList before = PanelSnapshot(Window());

        AnswerFile(path);
        Window().Odprikonfiguracijo1Click();
        QCOMPARE(dialogs_->texts(), messages);
        for (const auto& m : dialogs_->messages) QCOMPARE(m.kind, MessageKind::Error);
        QCOMPARE(PanelSnapshot(Window()), spread ? applied : before);
        QCOMPARE(Window().windowTitle(), caption);
        QCOMPARE(QApplication::applicationDisplayName(), caption);
        QCOMPARE(Window().IsModified(), modified);
    }

    // kavlo01 FILE, as a file manager starts it: the new window shows the file, or says
    // why it cannot and stays an empty form. A name may begin with a dash after "--".
    void fileOnTheCommandLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("messages");
        const QByteArray block = BlockBytes(EncodeParameterBlock(FullConfiguration(), BlockMode::File));
        QTest::newRow("file") << "stranka.kavlo" << block << QStringList{} << QStringList{};
        QTest::newRow("after --") << "-v.kavlo" << block << QStringList{"--"} << QStringList{};
        // One byte of the contents is overwritten while the checksum stays as it was, so the two
        // no longer agree.
        QTest::newRow("checksum wrong") << "stranka.kavlo" << QByteArray(block).replace(0, 1, "9")
                                        << QStringList{} << QStringList{kParameterError};
        // Empty content means that the file is not created at all, see the WriteAll call in the
        // test.
        QTest::newRow("missing") << "stranka.kavlo" << QByteArray() << QStringList{} << QStringList{kReadError};
    }
    void fileOnTheCommandLine() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, messages);
        const QString path = Path(name);
        if (!content.isEmpty()) QVERIFY(WriteAll(path, content));
        const QStringList empty = PanelSnapshot(Window());

        // The first entry stands for the program's own name, as in argv. The result must be the
        // path unchanged, with "--" taken away.
        const QString file = ProcessWindowCommandLine(QStringList{"kavlo01"} + arguments + QStringList{path});
        QCOMPARE(file, path);
        Window().show();
        Window().OpenConfigurationFile(file);

        QCOMPARE(dialogs_->texts(), messages);
        if (content.isEmpty()) {
            QCOMPARE(PanelSnapshot(Window()), empty);
            QCOMPARE(Window().windowTitle(), Caption());
        } else {
            QCOMPARE(PanelSnapshot(Window()), PanelsAfterApplying(content));
            QCOMPARE(Window().windowTitle(), Caption(name));
        }
        // Rows with a message are left out: a rebuilt block carries a correct checksum and so
        // could not equal a file whose checksum is wrong.
        if (messages.isEmpty())
            QCOMPARE(BlockBytes(Window().BuildParameterBlock(BlockMode::File)), content);
    }

    // Opening needs read access only.
    void readOnlyFileOpens() {
        const QString path = Path("samo_za_branje.kavlo");
        const Configuration c = FullConfiguration();
        QVERIFY(WriteAll(path, BlockBytes(EncodeParameterBlock(c, BlockMode::File))));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        {
            // Holds a privileged process to the permission bits too, so that an open asking for
            // write access would fail here and be noticed.
            WithoutDacOverride asOrdinaryUser;
            AnswerFile(path);
            Window().Odprikonfiguracijo1Click();
        }
        QVERIFY(dialogs_->messages.empty());
        QCOMPARE(Window().windowTitle(), Caption("samo_za_branje.kavlo"));
        QCOMPARE(BlockBytes(Window().BuildParameterBlock(BlockMode::File)), BlockBytes(EncodeParameterBlock(c, BlockMode::File)));
    }

    void cancelledOpenChangesNothing() {
        Load(FullConfiguration());
        Window().SetCaption("prej.kavlo");
        const QStringList before = PanelSnapshot(Window());
        Window().Odprikonfiguracijo1Click();
        // The dialog was shown once and returned without a file, so what follows checks a real
        // cancel and not a command that ended earlier.
        QCOMPARE(dialogs_->fileRequests.size(), size_t(1));
        QVERIFY(dialogs_->messages.empty());
        QCOMPARE(PanelSnapshot(Window()), before);
        QCOMPARE(Window().windowTitle(), Caption("prej.kavlo"));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the code moc generates for it has to be
// included after the class. Qt Test finds the private slots through it.
QTEST_MAIN(FilesTest)
#include "files_test.moc"

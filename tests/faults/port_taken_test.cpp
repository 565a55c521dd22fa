// SPDX-License-Identifier: MIT
// Another program holds COM1 (it has the device open and locked). The search, the manual
// choice and the write then find no port: the window says so, sends nothing, changes
// nothing, and works once the port is free again.
#include <QProgressBar>
#include <QtTest>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/shell_texts.h"
#include "app/tform1.h"
#include "tests/faults/fault_support.h"

using kavlo::TForm1;
using namespace kavlo::test;

namespace {

// The device held open and locked, as a terminal program holds it.
class PortHolder {
public:
    explicit PortHolder(const QString& device)
        : fd_(::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~PortHolder() { release(); }
    bool locked() const { return locked_; }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        locked_ = false;
    }

private:
    int fd_;
    bool locked_ = false;
};

class PortTakenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ModuleOnCom1> module_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;

    TForm1& Start() {
        module_ = std::make_unique<ModuleOnCom1>();
        if (!module_->start({"--presence-ms", "100"})) qFatal("kavlo01-sim did not start");
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        return *window_;
    }
    QByteArray Received() { return module_->sim().readStateFile(QStringLiteral("commands.log")); }
    // What the window says of COM1 while another program holds it.
    QString HeldReason() const {
        return QStringLiteral("COM1 (%1): vrata uporablja drug program").arg(module_->devicePath());
    }

    static void Search(TForm1& w) {
        w.PoisciKAVLO011->trigger();
        QVERIFY(!w.PoisciKAVLO011->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(w.PoisciKAVLO011->isEnabled(), 30'000);
    }

private slots:
    void cleanup() {
        window_.reset();
        module_.reset();
    }

    void search() {
        TForm1& w = Start();
        PortHolder holder(module_->devicePath());
        QVERIFY(holder.locked());

        Search(w);
        QCOMPARE(w.LabelPort->text(), kNotConnected);
        // Why, without a message box: in the status bar and as the label's tooltip.
        QCOMPARE(StatusText(w), HeldReason());
        QCOMPARE(w.LabelPort->toolTip(), HeldReason());
        QCOMPARE(CommandState(w), QStringLiteral("110000"));
        QVERIFY(dialogs_.messages.empty());
        QVERIFY(Received().isEmpty());

        holder.release();
        Search(w);
        QCOMPARE(w.LabelPort->text(), kConnected);
        QCOMPARE(w.LabelPort->toolTip(), module_->devicePath());
        QCOMPARE(w.Label1->text(), kavlo::kTitleLabelText + QStringLiteral(" v2.3"));
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
    }

    void manualChoice() {
        TForm1& w = Start();
        PortHolder holder(module_->devicePath());
        QVERIFY(holder.locked());

        // The picker offers only ports that open: none. It shows the held one disabled,
        // with its device and why. OK with nothing to select.
        dialogs_.portAnswers = {{0, true}};
        w.RonodoloiCOMport1->trigger();
        QCOMPARE(dialogs_.pickPortItems.size(), size_t(1));
        QCOMPARE(dialogs_.pickPortItems.front(), QStringList{});
        QCOMPARE(dialogs_.pickPortUnavailable.front(),
                 QStringList{QStringLiteral("COM1 %1: vrata uporablja drug program").arg(module_->devicePath())});
        QCOMPARE(w.LabelPort->text(), QString());
        QCOMPARE(StatusText(w), HeldReason());
        QCOMPARE(CommandState(w), QStringLiteral("110000"));
        QVERIFY(Received().isEmpty());

        holder.release();
        dialogs_.portAnswers = {{0, true}};
        w.RonodoloiCOMport1->trigger();
        QCOMPARE(dialogs_.pickPortItems.back(), QStringList{QStringLiteral("COM1")});
        QCOMPARE(dialogs_.pickPortUnavailable.back(), QStringList{});
        QCOMPARE(w.LabelPort->text(), kConnected);
        QCOMPARE(w.Label1->text(), kavlo::kTitleLabelText + QStringLiteral(" v2.3"));
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
    }

    // Free when the picker lists it, taken by the time the choice is tried.
    void takenWhileThePickerIsOpen() {
        module_ = std::make_unique<ModuleOnCom1>();
        QVERIFY(module_->start({"--presence-ms", "100"}));
        struct TakingDialogs : ScriptedDialogs {
            std::function<void()> whilePickerOpen;
            bool pickPort(kavlo::TformPickPort& form) override {
                whilePickerOpen();
                return ScriptedDialogs::pickPort(form);
            }
        } dialogs;
        std::unique_ptr<PortHolder> holder;
        dialogs.whilePickerOpen = [&] { holder = std::make_unique<PortHolder>(module_->devicePath()); };
        dialogs.portAnswers = {{0, true}};
        TForm1 w(&dialogs);

        w.RonodoloiCOMport1->trigger();
        QVERIFY(holder && holder->locked());
        QCOMPARE(dialogs.pickPortItems.front(), QStringList{QStringLiteral("COM1")});
        QCOMPARE(w.LabelPort->text(), kNotConnected);
        QCOMPARE(StatusText(w), HeldReason());
        QCOMPARE(w.LabelPort->toolTip(), HeldReason());
        QCOMPARE(CommandState(w), QStringLiteral("110000"));
        QVERIFY(dialogs.messages.empty());
        QVERIFY(Received().isEmpty());
    }

    void write() {
        TForm1& w = Start();
        w.SetModuleCommandsEnabled(true);   // found before the port was taken
        FillPanels(w);
        w.SetCaption(QStringLiteral("moja.kavlo"));
        const QByteArray panels = PanelBytes(w);
        StatusTexts status(w);
        PortHolder holder(module_->devicePath());
        QVERIFY(holder.locked());

        w.PrenospodatkovvKAVLO011->trigger();

        QCOMPARE(dialogs_.texts(), QStringList{kWriteFailed});
        // The command word could not be written, so no block byte was tried; the read-back
        // found no port either.
        // Then why: the port is taken.
        QCOMPARE(status.texts.mid(0, 3), (QStringList{"število zapisanih znakov: 0", "napaka pri pisanju v KAVLO-01",
                                                      "število prebranih znakov: 0"}));
        QCOMPARE(status.texts.size(), 4);
        QVERIFY2(status.texts.back().endsWith(QStringLiteral("): vrata uporablja drug program")),
                 qPrintable(status.texts.back()));
        QVERIFY(Received().isEmpty());
        QVERIFY(w.ProgressBar1->isHidden());
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
        QCOMPARE(PanelBytes(w), panels);
        QCOMPARE(w.windowTitle(), QStringLiteral("Konfigurator KAVLO-01 - [moja.kavlo]"));

        holder.release();
        QVERIFY(VersionCommandWorks(w, dialogs_));
    }
};

}  // namespace

QTEST_MAIN(PortTakenTest)
#include "port_taken_test.moc"

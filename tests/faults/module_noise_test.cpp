// SPDX-License-Identifier: MIT
// The module babbles: it answers with a few bytes that hold no CR (garbage), or with an
// endless stream of them (flood). A reply is recognised only by its CR, so each command
// waits out the response time, keeps what arrived in that time and no more, says what it
// got, and changes nothing else.
#include <QElapsedTimer>
#include <QProgressBar>
#include <QtTest>

#include "app/shell_texts.h"
#include "app/tform1.h"
#include "tests/faults/fault_support.h"

using kavlo::TForm1;
using namespace kavlo::test;

namespace {

enum class Command { Version, Read, Write };

constexpr int kResponseTimeMs = 4500;
constexpr int kGarbageLength = 18;   // the simulated module's garbage answer
// The simulated flood sends about 1.9 bytes per millisecond; twice that is the most a
// reply can hold for the time it waited.
constexpr int kFloodBytesPerMsLimit = 4;

class ModuleNoiseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ModuleOnCom1> module_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;

private slots:
    void cleanup() {
        window_.reset();
        module_.reset();
    }

    void noiseInsteadOfAReply_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("flood");
        QTest::newRow("version, garbage") << Command::Version << false;
        QTest::newRow("version, flood") << Command::Version << true;
        QTest::newRow("read, garbage") << Command::Read << false;
        QTest::newRow("read, flood") << Command::Read << true;
        QTest::newRow("write, flood") << Command::Write << true;
    }
    void noiseInsteadOfAReply() {
        QFETCH(Command, command);
        QFETCH(bool, flood);
        module_ = std::make_unique<ModuleOnCom1>();
        // Without its presence text, which would bring a CR after two quiet seconds.
        QVERIFY(module_->start({flood ? "--flood" : "--garbage", "--presence-ms", "0"}));
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        TForm1& w = *window_;
        w.SetModuleCommandsEnabled(true);   // as after a search
        FillPanels(w);
        w.SetCaption(QStringLiteral("moja.kavlo"));
        const QByteArray panels = PanelBytes(w);

        QAction* action = command == Command::Version ? w.VerzijaprogramskeopremeKAVLO011
                          : command == Command::Read  ? w.PrenospodatkovizKAVLO011
                                                      : w.PrenospodatkovvKAVLO011;
        QElapsedTimer clock;
        clock.start();
        action->trigger();
        const qint64 waitedMs = clock.elapsed();

        // No CR ever came, so the read waited the whole response time.
        QVERIFY2(waitedMs >= kResponseTimeMs, qPrintable(QString::number(waitedMs)));
        const QString status = StatusText(w);
        QVERIFY2(status.startsWith(QStringLiteral("število prebranih znakov: ")), qPrintable(status));
        const int count = status.section(QLatin1Char(' '), 3, 3).toInt();
        if (flood) {
            QVERIFY2(count > 0 && count <= kFloodBytesPerMsLimit * waitedMs, qPrintable(status));
        } else {
            QCOMPARE(count, kGarbageLength);
        }
        // A noisy answer is no block and no version: nothing is spread, nothing shown
        // but the write's failure.
        QCOMPARE(dialogs_.texts(), command == Command::Write ? QStringList{kWriteFailed} : QStringList{});
        QCOMPARE(w.Label1->text(), kavlo::kTitleLabelText);
        QCOMPARE(PanelBytes(w), panels);
        QCOMPARE(w.windowTitle(), QStringLiteral("Konfigurator KAVLO-01 - [moja.kavlo]"));
        QVERIFY(!w.IsModified());
        QVERIFY(w.ProgressBar1->isHidden());
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
        // A non-empty reply earns no second attempt.
        QCOMPARE(ReceivedCommandCount(module_->sim()), command == Command::Write ? 2 : 1);

        QVERIFY(module_->start());
        QVERIFY(VersionCommandWorks(w, dialogs_));
    }

private:
    static int ReceivedCommandCount(const SimProcess& sim) {
        return static_cast<int>(sim.readStateFile(QStringLiteral("commands.log")).count('\n'));
    }
};

}  // namespace

QTEST_MAIN(ModuleNoiseTest)
#include "module_noise_test.moc"

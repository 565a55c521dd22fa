// SPDX-License-Identifier: MIT
// The module vanishes (an unplugged adapter) in the middle of an upload, in the middle of
// its answer to GETPAR, and between the search and the version query. Each time the
// window says so, keeps the panels, and works again once the module is back (after a
// search, where one had bound COM1 to the device that went away).
#include <QEvent>
#include <QProgressBar>
#include <QtTest>

#include "app/shell_texts.h"
#include "app/tform1.h"
#include "tests/faults/fault_support.h"

using kavlo::TForm1;
using namespace kavlo::test;

namespace {

const QString kShortReplyStatus =
    QStringLiteral("število prebranih znakov: 133 (odgovor KAVLO-01 ne vsebuje celotnega bloka "
                   "parametrov, nastavitve niso spremenjene)");

// Kills the module the moment the link label takes the colour of a successful search,
// which it does after the scan and before the version query.
class KillWhenFound : public QObject {
public:
    KillWhenFound(QLabel* label, SimProcess& sim) : label_(label), sim_(sim) { label->installEventFilter(this); }
    bool killed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::PaletteChange && !killed &&
            label_->palette().color(QPalette::WindowText) == kavlo::kFoundBySearchColour) {
            killed = true;
            sim_.kill();
        }
        return false;
    }

private:
    QLabel* label_;
    SimProcess& sim_;
};

class ModuleVanishTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ModuleOnCom1> module_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;

    // The window after a successful search: module commands enabled.
    TForm1& Start(const QStringList& simArguments) {
        module_ = std::make_unique<ModuleOnCom1>();
        if (!module_->start(simArguments)) qFatal("kavlo01-sim did not start");
        dialogs_ = ScriptedDialogs{};
        window_ = std::make_unique<TForm1>(&dialogs_);
        window_->SetModuleCommandsEnabled(true);
        return *window_;
    }

private slots:
    void cleanup() {
        window_.reset();
        module_.reset();
    }

    void vanishesDuringTheUpload() {
        TForm1& w = Start({"--vanish-after", "100"});
        FillPanels(w);
        w.SetCaption(QStringLiteral("moja.kavlo"));
        const QByteArray panels = PanelBytes(w);
        StatusTexts status(w);
        // The read-back after the broken upload shows no progress bar: a bar stopped part
        // way would look like an upload still going on.
        QStringList shownWithTheBar;
        QObject::connect(w.StatusBar1, &QStatusBar::messageChanged, &w, [&](const QString& text) {
            if (!w.ProgressBar1->isHidden()) shownWithTheBar << text;
        });

        w.PrenospodatkovvKAVLO011->trigger();

        QCOMPARE(dialogs_.texts(), QStringList{kWriteFailed});
        QCOMPARE(dialogs_.messages.front().kind, kavlo::MessageKind::Error);
        // The upload stopped at the first byte that could not be written.
        const qsizetype error = status.texts.indexOf(QStringLiteral("napaka pri pisanju v KAVLO-01"));
        QVERIFY2(error > 0, qPrintable(status.texts.join(" | ")));
        const QString lastCount = status.texts.at(error - 1);
        QVERIFY(lastCount.startsWith(QStringLiteral("število zapisanih znakov: ")));
        const int written = lastCount.section(QLatin1Char(' '), -1).toInt();
        QVERIFY2(written >= 9 + 100 && written < 266, qPrintable(lastCount));
        QCOMPARE(status.texts.count(lastCount), 1);
        // The port went with the module: the status bar says so once the command ends.
        QVERIFY2(StatusText(w).endsWith(QStringLiteral("): naprava ne obstaja")), qPrintable(StatusText(w)));
        QVERIFY(w.ProgressBar1->isHidden());
        QCOMPARE(shownWithTheBar, status.texts.mid(0, error + 1));

        QCOMPARE(CommandState(w), QStringLiteral("111111"));
        QCOMPARE(PanelBytes(w), panels);
        QCOMPARE(w.windowTitle(), QStringLiteral("Konfigurator KAVLO-01 - [moja.kavlo]"));
        QVERIFY(!w.IsModified());

        QVERIFY(module_->start());
        QVERIFY(VersionCommandWorks(w, dialogs_));
    }

    void vanishesDuringTheGetparReply_data() {
        QTest::addColumn<bool>("write");
        QTest::newRow("read") << false;
        QTest::newRow("write, read-back") << true;
    }
    void vanishesDuringTheGetparReply() {
        QFETCH(bool, write);
        TForm1& w = Start({"--vanish-in-getpar"});
        FillPanels(w);
        w.SetCaption(QStringLiteral("moja.kavlo"));
        const QByteArray panels = PanelBytes(w);

        (write ? w.PrenospodatkovvKAVLO011 : w.PrenospodatkovizKAVLO011)->trigger();

        // Half of the 266-byte answer arrived: no whole block, nothing spread.
        QCOMPARE(dialogs_.texts(), write ? QStringList{kWriteFailed} : QStringList{});
        QCOMPARE(StatusText(w), write ? QStringLiteral("število prebranih znakov: 133") : kShortReplyStatus);
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
        QCOMPARE(PanelBytes(w), panels);
        QCOMPARE(w.windowTitle(), QStringLiteral("Konfigurator KAVLO-01 - [moja.kavlo]"));
        QVERIFY(!w.IsModified());

        QVERIFY(module_->start());
        QVERIFY(VersionCommandWorks(w, dialogs_));
    }

    void vanishesBetweenTheSearchAndTheVersionQuery() {
        TForm1& w = Start({"--presence-ms", "100", "--version", "1.7"});
        w.SetModuleCommandsEnabled(false);
        const QByteArray panels = PanelBytes(w);
        KillWhenFound killer(w.LabelPort, module_->sim());

        w.PoisciKAVLO011->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w.PoisciKAVLO011->isEnabled(), 30'000);

        QVERIFY(killer.killed);
        // Found, then silent: the label stays, the version is not shown, no message box.
        QCOMPARE(w.LabelPort->text(), kConnected);
        QCOMPARE(w.Label1->text(), kavlo::kTitleLabelText);
        QVERIFY2(StatusText(w).endsWith(QStringLiteral("): naprava ne obstaja")), qPrintable(StatusText(w)));
        QVERIFY(dialogs_.messages.empty());
        QCOMPARE(CommandState(w), QStringLiteral("111111"));
        QCOMPARE(PanelBytes(w), panels);

        // The search bound COM1 to the device it found; the module that comes back is
        // another pseudo-terminal, so it is reached after the next search.
        QVERIFY(module_->start({"--presence-ms", "100"}));
        w.PoisciKAVLO011->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w.PoisciKAVLO011->isEnabled(), 30'000);
        QCOMPARE(w.LabelPort->text(), kConnected);
        QVERIFY(VersionCommandWorks(w, dialogs_));
        QCOMPARE(w.Label1->text(), kavlo::kTitleLabelText + QStringLiteral(" v2.3"));
    }
};

}  // namespace

QTEST_MAIN(ModuleVanishTest)
#include "module_vanish_test.moc"

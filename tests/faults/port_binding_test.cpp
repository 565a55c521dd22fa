// SPDX-License-Identifier: MIT
// COM1 is a symbolic link (as /dev/serial/by-id/... is) to the module found by the search.
// In the middle of an upload it is pointed at another module, as when the adapter is
// pulled and another one takes its name. Nothing more may reach either of them through
// COM1 until the next search: the write fails, and the other module gets not one byte.
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/tform1.h"
#include "tests/faults/fault_support.h"

using kavlo::TForm1;
using namespace kavlo::test;

namespace {

class PortBindingTest : public QObject {
    Q_OBJECT

private slots:
    void linkPointedElsewhereMidUpload() {
        QTemporaryDir dir;
        const QString com1 = dir.filePath(LinkName(QStringLiteral("COM1")));
        // One greeting each: none can come between the one a search heard and its probe.
        SimProcess first({"--link", com1, "--presence-ms", "100", "--presence-count", "1"});
        SimProcess second({"--presence-ms", "100", "--presence-count", "1"});
        QVERIFY(first.started() && second.started());
        SetComPorts({com1});

        ScriptedDialogs dialogs;
        TForm1 w(&dialogs);
        w.PoisciKAVLO011->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w.PoisciKAVLO011->isEnabled(), 30'000);
        QCOMPARE(w.LabelPort->text(), kConnected);
        FillPanels(w);
        dialogs.clear();

        bool repointed = false;
        QObject::connect(w.ProgressBar1, &QProgressBar::valueChanged, &w, [&](int percent) {
            if (repointed || percent < 30) return;
            repointed = QFile::remove(com1) && QFile::link(second.path(), com1);
        });
        StatusTexts status(w);
        w.PrenospodatkovvKAVLO011->trigger();

        QVERIFY(repointed);
        QCOMPARE(dialogs.texts(), QStringList{kWriteFailed});
        QVERIFY(status.texts.contains(QStringLiteral("napaka pri pisanju v KAVLO-01")));
        QVERIFY(!status.texts.contains(QStringLiteral("število zapisanih znakov: 266")));
        QVERIFY(status.texts.contains(QStringLiteral("število prebranih znakov: 0")));
        QVERIFY2(status.texts.back().endsWith(QStringLiteral("): naprava ne obstaja")), qPrintable(status.texts.back()));
        QVERIFY(first.readStateFile(QStringLiteral("upload.log")).count('\n') < 257);

        // The next search binds COM1 to what it leads to now.
        w.PoisciKAVLO011->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w.PoisciKAVLO011->isEnabled(), 30'000);
        QCOMPARE(w.LabelPort->text(), kConnected);
        // Stopped, the module reports whatever it still held: the search's probe is the
        // first thing that reached it, and nothing came outside a frame.
        second.stop();
        const QList<QByteArray> commands = second.readStateFile(QStringLiteral("commands.log")).split('\n');
        QVERIFY2(commands.front().endsWith(" LDPEE"), commands.front().constData());
        QCOMPARE(second.readStateFile(QStringLiteral("violations.log")), QByteArray());
    }
};

}  // namespace

QTEST_MAIN(PortBindingTest)
#include "port_binding_test.moc"

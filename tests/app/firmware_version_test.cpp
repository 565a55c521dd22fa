// SPDX-License-Identifier: MIT
// The module's answer to "VER?" and the version text taken from it.
#include <QtTest>

#include "app/firmware_version.h"

namespace {

// Feeds byte replies to the two free functions under test, which need no window or event loop.
// Each row first has to pass IsFirmwareReply and is then compared with the text
// FirmwareVersionText takes from it, while a separate test lists replies that must be refused. The
// rows pin down where the text starts and ends, including replies without a marker or without a
// closing CR.
class FirmwareVersionTest : public QObject {
    Q_OBJECT

private slots:
    void versionText_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("version");
        QTest::newRow("version after V") << QByteArray("KAVLO-01 FIRMWARE V1.2\r") << QByteArray("1.2");
        QTest::newRow("first V counts") << QByteArray("FIRMWARE V2.3 V9\r") << QByteArray("2.3 V9");
        QTest::newRow("nothing after V") << QByteArray("FIRMWARE V\r") << QByteArray("");
        // The text would start at index 10, past the final byte at index 9 that gets dropped, so
        // the range is negative and must still give an empty result.
        QTest::newRow("V is the last byte") << QByteArray("FIRMWARE V") << QByteArray("");
        // Without the marker the text starts at index 1: of these nine bytes, indexes 1 to 7
        // remain, losing the leading F and the CR.
        QTest::newRow("no blank-V: second to last but one") << QByteArray("FIRMWARE\r") << QByteArray("IRMWARE");
        QTest::newRow("last byte dropped even without CR") << QByteArray("FIRMWARE V3.0x") << QByteArray("3.0");
        QTest::newRow("lower-case v is not the marker") << QByteArray("xFIRMWARE v1\r") << QByteArray("FIRMWARE v1");
        // Presence lines that came in the same chunk as the answer.
        QTest::newRow("presence lines around") << QByteArray("AT+CMGF=1\rKAVLO-01 FIRMWARE V2.3\rAT+CMGF=1\rAT\r")
                                               << QByteArray("2.3");
        QTest::newRow("presence line after, no blank-V") << QByteArray("FIRMWARE\rAT\r") << QByteArray("IRMWARE");
    }
    void versionText() {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, version);
        QVERIFY(kavlo::IsFirmwareReply(reply));
        QCOMPARE(kavlo::FirmwareVersionText(reply), version);
    }

    void firmwareReplyNeedsTheWord() {
        QVERIFY(!kavlo::IsFirmwareReply("KAVLO-01 V1.2\r"));
        QVERIFY(!kavlo::IsFirmwareReply("firmware V1.2\r"));
        QVERIFY(!kavlo::IsFirmwareReply(""));
    }
};

}  // namespace

QTEST_GUILESS_MAIN(FirmwareVersionTest)
#include "firmware_version_test.moc"

// SPDX-License-Identifier: MIT
// Conversion between the window's text and the record's Windows-1250 bytes.
#include <QTest>

#include "app/cp1250_text.h"

using namespace kavlo;

class Cp1250TextTest : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips() {
        std::string all;
        for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
        const QString text = FromCp1250(all);
        QCOMPARE(text.size(), 256);
        QVERIFY(IsCp1250Representable(text));
        QCOMPARE(ToCp1250(text), all);
    }

    void lettersMapToTheirBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("slovene") << QStringLiteral("ČčŠšŽžĆćĐđ")
                                 << QByteArray("\xC8\xE8\x8A\x9A\x8E\x9E\xC6\xE6\xD0\xF0");
        QTest::newRow("german") << QStringLiteral("äöüß") << QByteArray("\xE4\xF6\xFC\xDF");
        QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
        QTest::newRow("ascii") << QStringLiteral("Alarm 1!") << QByteArray("Alarm 1!");
    }
    void lettersMapToTheirBytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(ToCp1250(text)), bytes);
        QCOMPARE(FromCp1250(bytes.toStdString()), text);
    }

    void unassignedBytesKeepTheirCodePoint() {
        for (unsigned char b : {0x81, 0x83, 0x88, 0x90, 0x98})
            QCOMPARE(FromCp1250(std::string(1, static_cast<char>(b))), QString(QChar(b)));
    }

    void foreignCharactersBecomeQuestionMarks() {
        const QString text = QStringLiteral("aå中ñ€");
        QVERIFY(!IsCp1250Representable(text));
        QVERIFY(!IsCp1250Representable(QChar(0x00E5)));
        QVERIFY(IsCp1250Representable(QChar(0x010D)));
        QCOMPARE(QByteArray::fromStdString(ToCp1250(text)), QByteArray("a???\x80"));
    }
};

QTEST_GUILESS_MAIN(Cp1250TextTest)
#include "cp1250_text_test.moc"

// SPDX-License-Identifier: MIT
// Conversion between the window's text and the record's Windows-1250 bytes.
#include <QTest>

#include "app/qt_cp1250_text.h"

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

    // The window's QString face of the code page's table (each letter's byte is held
    // against the chart in config/cp1250_test, the question marks in texts/texts_test):
    // a text of letters and plain characters passes through whole, both ways.
    void aTextPassesThroughBothWays() {
        const QString text = QStringLiteral("Alarm 1! ČčŠšŽžĆćĐđ äöüß €");
        const QByteArray bytes("Alarm 1! \xC8\xE8\x8A\x9A\x8E\x9E\xC6\xE6\xD0\xF0 \xE4\xF6\xFC\xDF \x80");
        QCOMPARE(QByteArray::fromStdString(ToCp1250(text)), bytes);
        QCOMPARE(FromCp1250(bytes.toStdString()), text);
    }

    void whatTheCodePageCannotHold() {
        QVERIFY(!IsCp1250Representable(QStringLiteral("aå中ñ€")));
        QVERIFY(!IsCp1250Representable(QChar(0x00E5)));
        QVERIFY(IsCp1250Representable(QChar(0x010D)));
        QVERIFY(IsCp1250Representable(QStringLiteral("Vlom v hišo €")));
        QCOMPARE(QByteArray::fromStdString(ToCp1250(QStringLiteral("å"))), QByteArray("?"));
    }
};

QTEST_GUILESS_MAIN(Cp1250TextTest)
#include "cp1250_text_test.moc"

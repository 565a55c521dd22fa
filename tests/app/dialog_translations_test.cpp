// SPDX-License-Identifier: MIT
// Qt's own texts under the program's translations: Slovenian standard buttons and file
// dialog whatever language the system has and whatever Qt translations it ships.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "app/dialog_translations.h"

namespace {

// Checks that standard buttons and Qt's own file dialog show the program's Slovenian texts.
// initTestCase runs once before the tests and makes US English the default locale before
// installing the translations, so a Slovenian text found later cannot come from the system's
// language. The tests then create message boxes, a button box and file dialogs, and compare the
// texts on their buttons and labels. Each widget is created after the installation, since Qt looks
// these texts up as it builds them.
class DialogTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        kavlo::InstallDialogTranslations(*qApp);
    }

    void messageBoxButtons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringLiteral("&Da");
        QTest::newRow("No") << int(QMessageBox::No) << QStringLiteral("&Ne");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("Prekliči");
        QTest::newRow("OK") << int(QMessageBox::Ok) << QStringLiteral("V redu");
        QTest::newRow("Abort") << int(QMessageBox::Abort) << QStringLiteral("Prekini");
        QTest::newRow("Retry") << int(QMessageBox::Retry) << QStringLiteral("Poskusi znova");
        QTest::newRow("Save") << int(QMessageBox::Save) << QStringLiteral("Shrani");
        QTest::newRow("Open") << int(QMessageBox::Open) << QStringLiteral("Odpri");
    }
    void messageBoxButtons() {
        QFETCH(int, button);
        QFETCH(QString, text);
        QMessageBox box(QMessageBox::Question, QStringLiteral("Konfigurator KAVLO-01"), QStringLiteral("?"),
                        QMessageBox::StandardButton(button));
        QVERIFY(box.button(QMessageBox::StandardButton(button)) != nullptr);
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
    }

    void buttonBox() {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("V redu"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Prekliči"));
    }

    void fileDialog_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("accept");
        QTest::newRow("save") << true << QStringLiteral("&Shrani");
        QTest::newRow("open") << false << QStringLiteral("&Odpri");
    }
    void fileDialog() {
        QFETCH(bool, save);
        QFETCH(QString, accept);
        QFileDialog dialog;
        // A native dialog would be drawn by the platform with its own texts, and the child widgets
        // looked up below could not be examined.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // This name and the label names below are the object names Qt gives the parts of its
        // dialog. The null check reports a missing part instead of crashing on it.
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons != nullptr);
        QStringList texts;
        for (QAbstractButton* b : buttons->buttons()) texts << b->text();
        // The order of the buttons depends on the platform's style. Sorting makes it fixed: "&"
        // comes before "P", so the accept button is first.
        texts.sort();
        QCOMPARE(texts, QStringList({accept, QStringLiteral("Prekliči")}));
        const auto label = [&dialog](const char* name) {
            auto* l = dialog.findChild<QLabel*>(QLatin1String(name));
            return l ? l->text() : QStringLiteral("<none>");
        };
        QCOMPARE(label("lookInLabel"), QStringLiteral("Išči v:"));
        QCOMPARE(label("fileNameLabel"), QStringLiteral("Ime &datoteke:"));
        QCOMPARE(label("fileTypeLabel"), QStringLiteral("Vrsta datotek:"));
    }
};

}  // namespace

QTEST_MAIN(DialogTranslationsTest)
#include "dialog_translations_test.moc"

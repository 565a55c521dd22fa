// SPDX-License-Identifier: MIT
// The window on screens of several sizes and scale factors (the offscreen platform's
// screens from screens.json, frames included; a screen of 192 dpi is scaled by 2): it lies inside the screen's free part, the
// menu bar and the status bar in view; the panels scroll where the screen is too small,
// and keep their full size where it is not.
#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include "app/tform1.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_access.h"

using kavlo::TForm1;

class ScreenFitTest : public QObject {
    Q_OBJECT

    kavlo::test::ScriptedDialogs dialogs_;

    // The panels' full size, as on a screen with room for them.
    QSize NaturalSize() {
        TForm1 w(&dialogs_);
        return w.sizeHint().expandedTo(w.minimumSizeHint());
    }

private slots:
    void windowFitsItsScreen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("roomy");
        QTest::addColumn<bool>("wideEnough");   // for the panels and a vertical scroll bar
        QTest::newRow("1024x600") << "small" << false << true;
        QTest::newRow("1280x1024 at scale 2") << "scaled" << false << false;
        QTest::newRow("1920x1080") << "large" << true << true;
    }
    void windowFitsItsScreen() {
        QFETCH(QString, screen);
        QFETCH(bool, roomy);
        QFETCH(bool, wideEnough);
        QScreen* target = nullptr;
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == screen) target = s;
        QVERIFY2(target != nullptr, "the offscreen platform did not read screens.json");
        if (screen == QLatin1String("scaled")) QCOMPARE(target->devicePixelRatio(), 2.0);

        const QSize natural = NaturalSize();
        TForm1 w(&dialogs_);
        // Opened on that screen, as the desktop would place a new window there.
        w.setScreen(target);
        w.move(target->availableGeometry().topLeft());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect available = target->availableGeometry();
        QVERIFY2(available.contains(w.frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                .arg(w.frameGeometry().x())
                                .arg(w.frameGeometry().y())
                                .arg(w.frameGeometry().width())
                                .arg(w.frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
        for (QWidget* bar : {static_cast<QWidget*>(w.menuBar()), static_cast<QWidget*>(w.StatusBar1)}) {
            QVERIFY(bar->isVisible());
            QVERIFY(w.rect().contains(QRect(bar->mapTo(&w, QPoint()), bar->size())));
        }
        auto* area = qobject_cast<QScrollArea*>(w.centralWidget());
        QVERIFY(area != nullptr);
        if (roomy) {
            QCOMPARE(w.size(), natural);
            QVERIFY(!area->verticalScrollBar()->isVisible());
        } else {
            QVERIFY(w.height() < natural.height());
            QVERIFY(area->verticalScrollBar()->isVisible());
            QCOMPARE(area->horizontalScrollBar()->isVisible(), !wideEnough);
            // The last control can be scrolled to.
            area->ensureWidgetVisible(Panels(w).ComboBox_vcr[7]);
            const QPoint corner = Panels(w).ComboBox_vcr[7]->mapTo(area->viewport(), QPoint());
            QVERIFY(area->viewport()->rect().contains(QRect(corner, Panels(w).ComboBox_vcr[7]->size())));
        }
    }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"

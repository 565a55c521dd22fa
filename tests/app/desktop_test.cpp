// SPDX-License-Identifier: MIT
// The window on desktops other than a light one at full size: a dark colour scheme, a
// screen reader, a user without permission for the port.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyleFactory>
#include <QtTest>

#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <private/qguiapplication_p.h>

#include <grp.h>
#include <unistd.h>

#include <optional>

#include "app/palette_colours.h"
#include "app/tform1.h"
#include "app/widgets/notifying_edit.h"
#include "app/widgets/sunken_status_bar.h"
#include "app/widgets/up_down.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/sim_process.h"
#include "tests/support/window_fixture.h"

using kavlo::ContrastRatio;
using kavlo::TForm1;
using kavlo::test::ScriptedDialogs;
using kavlo::test::StatusText;

namespace {

// A dark scheme as qt6ct's "darker" or a desktop's dark theme gives it to Fusion.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor text(0xE0, 0xE0, 0xE0);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::Base, window);
    return dark;
}

// The best contrast any pixel inside `widget` (a frame's width from its edges) has against
// the pixel near its right edge, where a left-aligned short text leaves the background.
double TextContrast(QWidget* widget) {
    constexpr int kFrame = 4;
    const QImage image = widget->grab().toImage();
    const QColor background = image.pixelColor(image.width() - 2 * kFrame, image.height() / 2);
    double best = 1.0;
    for (int y = kFrame; y < image.height() - kFrame; ++y)
        for (int x = kFrame; x < image.width() * 2 / 3; ++x)
            best = std::max(best, ContrastRatio(image.pixelColor(x, y), background));
    return best;
}

// While it lives, the process is the unprivileged user (the tests run as root), for whom
// a node owned by root without rights for others cannot be opened.
class AsNobody {
public:
    AsNobody() : active_(::geteuid() == 0 && ::seteuid(65534) == 0) {}
    ~AsNobody() {
        if (active_) (void)::seteuid(0);
    }
    bool active() const { return active_; }

private:
    bool active_;
};

// The status bar's name as each accessibility event about it told it, while it lives.
class StatusBarAnnouncements {
public:
    explicit StatusBarAnnouncements(QStatusBar* bar) {
        bar_ = bar;
        heard_.clear();
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QAccessible::installUpdateHandler(&Heard);
    }
    ~StatusBarAnnouncements() {
        QAccessible::installUpdateHandler(nullptr);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    }
    QStringList heard() const { return heard_; }

private:
    static void Heard(QAccessibleEvent* event) {
        if (event->object() == bar_ && event->type() == QAccessible::NameChanged)
            heard_ << event->accessibleInterface()->text(QAccessible::Name);
    }
    static inline QStatusBar* bar_ = nullptr;
    static inline QStringList heard_;
};

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

    ScriptedDialogs dialogs_;

private slots:
    // ------------------------------------------------------------------ dark scheme
    void typedTextReadsOnItsBoxUnderADarkScheme() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette());
        TForm1 w(&dialogs_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int k = 0; k < 4; ++k) Panels(w).Edit_GSM[k]->setText(QStringLiteral("3864112345%1").arg(k));
        Panels(w).Edit_vs[0]->setText(QStringLiteral("Vlom v hiso"));
        for (kavlo::NotifyingEdit* edit : {Panels(w).Edit_GSM[1], Panels(w).Edit_GSM[2], Panels(w).Edit_GSM[3], Panels(w).Edit_vs[0]}) {
            QVERIFY(edit->isEnabled());
            const double contrast = TextContrast(edit);
            QVERIFY2(contrast >= 4.5, qPrintable(edit->objectName() + QStringLiteral(": %1").arg(contrast)));
        }
        // A box still closed reads as closed, not as a light patch on the dark window.
        Panels(w).Edit_GSM[3]->setText(QString());
        Panels(w).Edit_GSM[2]->setText(QString());
        QVERIFY(!Panels(w).Edit_GSM[3]->isEnabled());
        const QImage closed = Panels(w).Edit_GSM[3]->grab().toImage();
        QVERIFY(closed.pixelColor(closed.width() / 2, closed.height() / 2).lightness() < 128);
        QApplication::setPalette(QPalette());
    }

    void linkLabelReadsUnderADarkScheme() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette());
        kavlo::test::SetComPorts({QStringLiteral("/nonexistent/kavlo01-port")});
        TForm1 w(&dialogs_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.PoisciKAVLO011Click();   // "iščem KAVLO-01 ..." until its timer runs the scan
        const double searching = TextContrast(w.LabelPort);
        QVERIFY2(searching >= 4.5, qPrintable(QString::number(searching)));
        w.TimerActivation->stop();
        w.FindDevice();            // no port: "KAVLO-01 ni priključen", in red
        const double notFound = TextContrast(w.LabelPort);
        QVERIFY2(notFound >= 4.5, qPrintable(QString::number(notFound)));
        const QColor red = w.LabelPort->palette().color(QPalette::WindowText);
        QVERIFY(red.red() > 2 * red.green() && red.red() > 2 * red.blue());
        QApplication::setPalette(QPalette());
    }

    // ------------------------------------------------------------------ screen reader
    void comboBoxesAreNamedByTheirLabels() {
        TForm1 w(&dialogs_);
        QList<std::pair<QComboBox*, QString>> combos{{Panels(w).ComboBox_st_zvonenj, QStringLiteral("število zvonenj za odziv")}};
        for (int n = 0; n < 8; ++n)
            combos.append({Panels(w).ComboBox_vcr[n], QStringLiteral("vhod %1, zakasnitev odziva vhoda").arg(n + 1)});
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        for (const auto& [combo, name] : combos) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
            QVERIFY(iface != nullptr);
            QStringList labels;
            for (const auto& [label, relation] : iface->relations(QAccessible::Label))
                labels << label->text(QAccessible::Name);
            QVERIFY2(labels.contains(name), qPrintable(combo->objectName() + ": " + labels.join('|')));
            QCOMPARE(QAccessible::queryAccessibleInterface(combo->lineEdit())->text(QAccessible::Name), name);
            QCOMPARE(QAccessible::queryAccessibleInterface(combo->view())->text(QAccessible::Name),
                     name + QStringLiteral(", seznam"));
        }
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    }

    void durationStepperIsASpinButton() {
        TForm1 w(&dialogs_);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Panels(w).UpDown1);
        QVERIFY(iface != nullptr);
        QCOMPARE(iface->role(), QAccessible::SpinBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("trajanje govorne zveze, korak"));
        QAccessibleValueInterface* value = iface->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->minimumValue().toInt(), 1);
        QCOMPARE(value->maximumValue().toInt(), 15);
        Panels(w).Edit_trajanje_govorne_zveze->setText(QStringLiteral("7"));
        QCOMPARE(value->currentValue().toInt(), 7);
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("7"));
        iface->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(Panels(w).Edit_trajanje_govorne_zveze->text(), QStringLiteral("8"));
        w.ClearModified();
        value->setCurrentValue(20);   // kept within the range, as typed into the box
        QCOMPARE(Panels(w).Edit_trajanje_govorne_zveze->text(), QStringLiteral("15"));
        QVERIFY(w.IsModified());
    }

    // A new status text is announced, the same one again too (a second read that counts
    // as many characters is news). The full reasons of a failed port are the bar's
    // description.
    void statusTextsAreAnnounced() {
        TForm1 w(&dialogs_);
        const QString count = QStringLiteral("število prebranih znakov: 257");
        const QString failure = QStringLiteral("COM1 (/dev/ttyUSB0): ni dovoljenja za dostop (več v namigu)");
        const QString details = QStringLiteral("COM1 (/dev/ttyUSB0): ni dovoljenja za dostop; sudo usermod -aG dialout uporabnik");
        StatusBarAnnouncements announcements(w.StatusBar1);
        w.SetStatusText(count);
        w.SetStatusText(count);
        w.SetStatusText(failure, details);
        QCOMPARE(announcements.heard(), (QStringList{count, count, failure}));
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.StatusBar1);
        QCOMPARE(bar->text(QAccessible::Name), failure);
        QCOMPARE(bar->text(QAccessible::Description), details);
        w.SetStatusText(QString());
        QCOMPARE(bar->text(QAccessible::Description), QString());
    }

    // ------------------------------------------------------------------ no permission
    void missingPermissionIsShortInTheBarAndWholeElsewhere() {
        kavlo::test::PtyPair pty;
        QVERIFY(pty.ok());
        // Owned by a group the user could join, as serial devices are: joining root's own
        // group is never advised.
        const group* dialout = ::getgrnam("dialout");
        if (!dialout) QSKIP("needs the group dialout");
        QVERIFY(::chown(pty.path().c_str(), 0, dialout->gr_gid) == 0);
        QVERIFY(::chmod(pty.path().c_str(), 0660) == 0);
        kavlo::test::SetComPorts({QString::fromStdString(pty.path())});
        TForm1 w(&dialogs_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        {
            AsNobody nobody;
            if (!nobody.active()) QSKIP("needs to run as root, to become a user without the permission");
            w.FindDevice();
        }
        const QString status = StatusText(w);
        QVERIFY2(status.startsWith(QStringLiteral("COM1 (") + QString::fromStdString(pty.path()) + "): "),
                 qPrintable(status));
        QVERIFY2(w.StatusBar1->fontMetrics().horizontalAdvance(status) <= kavlo::StatusMessageWidth(w.StatusBar1),
                 qPrintable(status));
        const QString command = QStringLiteral("sudo usermod -aG");
        QVERIFY(w.LabelPort->toolTip().contains(command));
        QCOMPARE(w.StatusBar1->toolTip(), w.LabelPort->toolTip());
        // In the window too, where it can be selected and copied, until the next search.
        QVERIFY(w.LabelPortReasons->isVisible());
        QCOMPARE(w.LabelPortReasons->text(), w.LabelPort->toolTip());
        QVERIFY(w.LabelPortReasons->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QVERIFY(w.LabelPortReasons->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        w.LabelPortReasons->setSelection(0, int(w.LabelPortReasons->text().size()));
        QCOMPARE(w.LabelPortReasons->selectedText(), w.LabelPort->toolTip());

        // A hint covers the text for a while; it does not take it away.
        w.ShowHint(QStringLiteral("namig"));
        QCOMPARE(StatusText(w), QStringLiteral("namig"));
        w.ShowHint(QString());
        QCOMPARE(StatusText(w), status);

        w.PoisciKAVLO011Click();
        QVERIFY(w.LabelPortReasons->isHidden());
        w.TimerActivation->stop();
    }
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"

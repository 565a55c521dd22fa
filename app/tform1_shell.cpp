// SPDX-License-Identifier: MIT
// The window's frame: menu, title and link labels, status bar, progress bar, search
// animation, search timer and the serial component; its placement and first activation.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/menu_bar_fonts.h"
#include "app/program_icon.h"
#include "app/shell_texts.h"
#include "app/status_hints.h"
#include "app/tform1.h"
#include "app/widgets/client_scroll_area.h"
#include "app/widgets/search_animation.h"
#include "app/widgets/sunken_status_bar.h"
#include "form/form.h"
#include "serial/tqccom32.h"

namespace kavlo {

namespace {

QAction* AddItem(QMenu* menu, const char* name, const QString& caption, bool enabled) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
    return action;
}

QAction* AddSeparator(QMenu* menu, const char* name, bool enabled) {
    QAction* action = menu->addSeparator();
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
    return action;
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int pixelSize) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

}  // namespace

void TForm1::BuildShell() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kProgramTitle);
    setWindowIcon(ProgramIcon());
    // System menu and minimise, no maximise; closing stays possible.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setNativeMenuBar(false);   // the modified marker lives in the window's own bar
    DrawTitlesInActionFonts(bar);

    Datoteka1 = AddMenu(bar, "Datoteka1", QStringLiteral("&Datoteka"));
    Novakonfiguracija1 = AddItem(Datoteka1, "Novakonfiguracija1", QStringLiteral("&Nova konfiguracija"), true);
    Odprikonfiguracijo1 = AddItem(Datoteka1, "Odprikonfiguracijo1", QStringLiteral("&Odpri konfiguracijo"), true);
    Shranikonfiguracijo1 = AddItem(Datoteka1, "Shranikonfiguracijo1", QStringLiteral("&Shrani konfiguracijo"), true);
    N2 = AddSeparator(Datoteka1, "N2", false);
    Izhod1 = AddItem(Datoteka1, "Izhod1", QStringLiteral("&Izhod"), true);

    Konfiguracija1 = AddMenu(bar, "Konfiguracija1", QStringLiteral("&Konfiguracija"));
    PoisciKAVLO011 = AddItem(Konfiguracija1, "PoisciKAVLO011", QStringLiteral("&Poišči KAVLO-01"), true);
    N4 = AddSeparator(Konfiguracija1, "N4", true);
    RonodoloiCOMport1 = AddItem(Konfiguracija1, "RonodoloiCOMport1", QStringLiteral("&Ročno določi COM port"), true);
    N5 = AddSeparator(Konfiguracija1, "N5", true);
    PrenospodatkovvKAVLO011 = AddItem(Konfiguracija1, "PrenospodatkovvKAVLO011",
                                      QStringLiteral("&Vpis podatkov v KAVLO-01"), false);
    PrenospodatkovizKAVLO011 = AddItem(Konfiguracija1, "PrenospodatkovizKAVLO011",
                                       QStringLiteral("&Branje podatkov iz KAVLO-01"), false);
    N6 = AddSeparator(Konfiguracija1, "N6", false);
    VerzijaprogramskeopremeKAVLO011 = AddItem(Konfiguracija1, "VerzijaprogramskeopremeKAVLO011",
                                              QStringLiteral("Ver&zija programske opreme KAVLO-01"), false);
    N7 = AddSeparator(Konfiguracija1, "N7", false);
    ResetiranjeKAVLO011 = AddItem(Konfiguracija1, "ResetiranjeKAVLO011", QStringLiteral("Re&setiranje KAVLO-01"), false);

    Pomo1 = AddMenu(bar, "Pomo1", QStringLiteral("&Pomoč"));
    Kazalo1 = AddItem(Pomo1, "Kazalo1", QStringLiteral("&Kazalo"), false);
    Kazalo1->setVisible(false);
    N1 = AddSeparator(Pomo1, "N1", true);
    Oavtorju1 = AddItem(Pomo1, "Oavtorju1", QStringLiteral("&O avtorju"), true);

    // The keys desktop users expect; the captions stay as they are.
    Novakonfiguracija1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Odprikonfiguracijo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Shranikonfiguracijo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Izhod1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    PoisciKAVLO011->setShortcut(QKeySequence(Qt::Key_F5));

    miModified = bar->addAction(kModifiedMarkerText);
    miModified->setObjectName(QStringLiteral("miModified"));
    miModified->setEnabled(false);
    QFont bold = miModified->font();
    bold.setBold(true);
    miModified->setFont(bold);
    miModified->setVisible(false);

    // Client area: the title and link labels with the animation corner on top; the
    // parameter panels are added below them.
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("ClientArea"));
    clientColumn_ = new QVBoxLayout(client);
    auto* header = new QHBoxLayout;
    auto* labels = new QVBoxLayout;
    labels->setSpacing(4);
    Label1 = MakeLabel(client, "Label1", kTitleLabelText, 18);
    LabelPort = MakeLabel(client, "LabelPort", QString(), 15);
    LabelPort->setMinimumWidth(276);
    // The full reasons why ports could not be opened, under the link label after a search
    // or manual choice that met such ports: selectable, so that the command that gives the
    // permission can be copied (the bar has room for a short text only, and a tooltip
    // cannot be selected).
    LabelPortReasons = MakeLabel(client, "LabelPortReasons", QString(), 12);
    LabelPortReasons->setTextFormat(Qt::PlainText);
    LabelPortReasons->setWordWrap(true);
    LabelPortReasons->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    LabelPortReasons->setFocusPolicy(Qt::ClickFocus);
    LabelPortReasons->hide();
    labels->addWidget(Label1);
    labels->addWidget(LabelPort);
    labels->addWidget(LabelPortReasons);
    header->addLayout(labels, 1);

    // The animation and the progress bar share the corner; the upload stops the one
    // before it shows the other.
    auto* corner = new QWidget(client);
    corner->setObjectName(QStringLiteral("AnimationCorner"));
    corner->setFixedSize(80, 50);
    Animate1 = new SearchAnimation(corner);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setAccessibleName(QStringLiteral("iskanje KAVLO-01"));
    Animate1->setGeometry(0, 0, 80, 50);
    Animate1->setFrames(1, 15);
    Animate1->hide();
    ProgressBar1 = new QProgressBar(corner);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("prenos podatkov v KAVLO-01"));
    ProgressBar1->setOrientation(Qt::Vertical);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(42, 0, 38, 48);
    ProgressBar1->hide();
    header->addWidget(corner, 0, Qt::AlignTop);
    clientColumn_->addLayout(header);
    setCentralWidget(new ClientScrollArea(client, this));

    StatusBar1 = new SunkenStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    setStatusBar(StatusBar1);
    new StatusHints(this, [this](const QString& hint) { ShowHint(hint); });

    TimerActivation = new QTimer(this);
    TimerActivation->setObjectName(QStringLiteral("TimerActivation"));
    TimerActivation->setInterval(1000);
    TimerActivation->setSingleShot(true);
    connect(TimerActivation, &QTimer::timeout, this, [this] { form_->timerTick(form::Timer::Search); });

    qCOM = new TQCCom32(this);
    qCOM->setObjectName(QStringLiteral("qCOM"));
    qCOM->SetAllowEvents(true);
    qCOM->SetBaud(19200);
    qCOM->SetEndOfResponse("#13");
    qCOM->SetHandshaking(hsNone);
    qCOM->SetResponseTime(1500);
    qCOM->SetShowErrors(false);
    qCOM->SetPort(1);
    qCOM->SetVersion("1.4.0");
    qCOM->SetDialogs(&dialogs());
    // The serial wait's slices reach the form through the window's port (ComWindowPort):
    // the animation moves on and the window's events are pumped.
}

bool TForm1::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::WindowActivate:
        if (!activated_) {
            activated_ = true;
            // By now the desktop has framed the window: its title bar counts too.
            if (screen() != nullptr && !screen()->availableGeometry().contains(frameGeometry())) PlaceOnScreen();
            form_->firstActivation();
        }
        break;
    case QEvent::StatusTip:
        // The bar keeps one text, written by the automatic hints and the device
        // operations; Qt's own tips (menu items without a hint) would blank it.
        return true;
    case QEvent::Show:
        if (!fitted_) FitToContents();
        break;
    default:
        break;
    }
    return QMainWindow::event(e);
}

void TForm1::FitToContents() {
    fitted_ = true;
    if (QLayout* l = layout()) l->activate();
    naturalSize_ = sizeHint().expandedTo(minimumSizeHint());
    PlaceOnScreen();
}

void TForm1::PlaceOnScreen() {
    const QScreen* s = screen();
    if (s == nullptr || !naturalSize_.isValid()) return;
    // The window is placed by its frame, which must stay within the part of the screen
    // that panels and docks leave free; what does not fit of the panels scrolls.
    const QRect available = s->availableGeometry();
    const QMargins frameMargins(geometry().left() - frameGeometry().left(),
                                geometry().top() - frameGeometry().top(),
                                frameGeometry().right() - geometry().right(),
                                frameGeometry().bottom() - geometry().bottom());
    const QSize room = available.size().shrunkBy(frameMargins);
    QSize size = naturalSize_.boundedTo(room);
    if (size == naturalSize_) {
        setFixedSize(size);
    } else {
        // Panels that scroll up and down get the width of their scroll bar, where there is
        // room for it, so they need not scroll sideways too.
        if (size.height() < naturalSize_.height()) {
            const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            size.setWidth(std::min(naturalSize_.width() + bar, room.width()));
        }
        setMinimumSize(minimumSizeHint().boundedTo(size));
        setMaximumSize(size.expandedTo(naturalSize_));
        resize(size);
    }
    QRect frame(QPoint(), size.grownBy(frameMargins));
    frame.moveCenter(available.center());
    frame.moveTopLeft(QPoint(std::max(frame.left(), available.left()), std::max(frame.top(), available.top())));
    move(frame.topLeft());
}

}  // namespace kavlo

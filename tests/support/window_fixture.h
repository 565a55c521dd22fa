// SPDX-License-Identifier: MIT
// Shared by the tests that drive the real window: a filled-in configuration, the panels
// as block bytes, the result texts of a write, the status bar's text and the state of the
// device commands.
#pragma once

#include <QAction>
#include <QByteArray>
#include <QComboBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QString>
#include <QTest>

#include "app/qt_block_bytes.h"
#include "app/tform1.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "app/widgets/search_animation.h"
#include "tests/support/window_access.h"

namespace kavlo::test {

inline const QString kWriteSucceeded = QStringLiteral("Parametri so bili uspešno vpisani v KAVLO-01!\n\r");
inline const QString kWriteFailed = QStringLiteral("Parametri niso bili pravilno vpisani v KAVLO-01!\n\r");

using kavlo::BlockBytes;

// What the panels hold, as the device-mode block a write would send.
inline QByteArray PanelBytes(TForm1& w) { return BlockBytes(w.BuildParameterBlock(BlockMode::Device)); }

// Numbers 1 and 2, PIN, access code and a few input settings; the flag cleared again,
// as after opening such a configuration.
inline void FillPanels(TForm1& w) {
    Panels(w).Edit_GSM[0]->setText(QStringLiteral("38641123456"));
    Panels(w).Edit_GSM[1]->setText(QStringLiteral("386402222222"));
    Panels(w).Edit_pin->setText(QStringLiteral("1234"));
    Panels(w).Edit_dostop->setText(QStringLiteral("9876"));
    Panels(w).Edit_vs[0]->setText(QStringLiteral("Vlom v hišo"));
    Panels(w).CheckBox_vG[0][1]->setChecked(true);
    Panels(w).CheckBox_vvp[3]->setChecked(true);
    Panels(w).ComboBox_vcr[5]->setEditText(QStringLiteral("10s"));
    Panels(w).Edit_trajanje_govorne_zveze->setText(QStringLiteral("7"));
    w.ClearModified();
}

// What the status bar shows.
inline QString StatusText(const TForm1& w) { return w.StatusBar1->currentMessage(); }

// "1" for every enabled device command, in menu order: search, manual choice, write,
// read, version, reset; then what of the busy state is on. A finished command leaves
// "111111" or "110000" alone; a running one "000000 busy cursor animation".
inline QString CommandState(const TForm1& w) {
    QString state;
    for (const QAction* a : {w.PoisciKAVLO011, w.RonodoloiCOMport1, w.PrenospodatkovvKAVLO011,
                             w.PrenospodatkovizKAVLO011, w.VerzijaprogramskeopremeKAVLO011,
                             w.ResetiranjeKAVLO011})
        state += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    if (w.cursor().shape() == Qt::WaitCursor) state += QStringLiteral(" busy cursor");
    if (w.Animate1->isPlaying() || !w.Animate1->isHidden()) state += QStringLiteral(" animation");
    if (!w.ProgressBar1->isHidden()) state += QStringLiteral(" progress bar");
    return state;
}

}  // namespace kavlo::test

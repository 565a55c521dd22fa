// SPDX-License-Identifier: MIT
// Shared by the tests that drive the real window: a filled-in configuration, the panels
// as block bytes, the result texts of a write, and the idle state.
#pragma once

#include <QByteArray>
#include <QComboBox>
#include <QString>
#include <QTest>

#include "app/block_bytes.h"
#include "app/tform1.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "app/widgets/search_animation.h"

namespace kavlo::test {

inline const QString kWriteSucceeded = QStringLiteral("Parametri so bili uspešno vpisani v KAVLO-01!\n\r");
inline const QString kWriteFailed = QStringLiteral("Parametri niso bili pravilno vpisani v KAVLO-01!\n\r");

using kavlo::BlockBytes;

// What the panels hold, as the device-mode block a write would send.
inline QByteArray PanelBytes(TForm1& w) { return BlockBytes(w.BuildParameterBlock(BlockMode::Device)); }

// Numbers 1 and 2, PIN, access code and a few input settings; the flag cleared again,
// as after opening such a configuration.
inline void FillPanels(TForm1& w) {
    w.Edit_GSM[0]->setText(QStringLiteral("38641123456"));
    w.Edit_GSM[1]->setText(QStringLiteral("386402222222"));
    w.Edit_pin->setText(QStringLiteral("1234"));
    w.Edit_dostop->setText(QStringLiteral("9876"));
    w.Edit_vs[0]->setText(QStringLiteral("Vlom v hišo"));
    w.CheckBox_vG[0][1]->setChecked(true);
    w.CheckBox_vvp[3]->setChecked(true);
    w.ComboBox_vcr[5]->setEditText(QStringLiteral("10s"));
    w.Edit_trajanje_govorne_zveze->setText(QStringLiteral("7"));
    w.ClearModified();
}

// The state every finished device command leaves: normal cursor, animation gone.
inline void VerifyIdle(const TForm1& w) {
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!w.Animate1->IsPlaying());
    QVERIFY(w.Animate1->isHidden());
}

}  // namespace kavlo::test

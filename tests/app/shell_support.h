// SPDX-License-Identifier: MIT
// Shared by the window-shell tests: what the simulated module was asked, and the state of
// the device commands and the link status label.
#pragma once

#include <QAction>
#include <QByteArray>
#include <QColor>
#include <QLabel>
#include <QList>
#include <QPalette>
#include <QStringList>

#include "app/tform1.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {

// The commands the module received, in order ("VER?", "RESET", ...).
inline QStringList ReceivedCommands(const SimProcess& sim) {
    QStringList commands;
    for (const QByteArray& line : sim.readStateFile(QStringLiteral("commands.log")).split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        if (blank > 0) commands << QString::fromLatin1(line.mid(blank + 1));
    }
    return commands;
}

inline QList<QAction*> ModuleCommands(const TForm1& w) {
    return {w.PrenospodatkovvKAVLO011, w.PrenospodatkovizKAVLO011, w.VerzijaprogramskeopremeKAVLO011,
            w.ResetiranjeKAVLO011};
}

inline QList<QAction*> SearchCommands(const TForm1& w) { return {w.PoisciKAVLO011, w.RonodoloiCOMport1}; }

// "1" for every enabled action, "0" for every disabled one, in order.
inline QString EnabledPattern(const QList<QAction*>& actions) {
    QString pattern;
    for (const QAction* a : actions) pattern += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return pattern;
}

inline QColor LabelColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

}  // namespace kavlo::test

// SPDX-License-Identifier: MIT
// Shared by the window-shell tests: what the simulated module was asked, and the colour of
// the link status label.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QLabel>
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

inline QColor LabelColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

}  // namespace kavlo::test

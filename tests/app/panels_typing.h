// SPDX-License-Identifier: MIT
// Real key events for any text: QTest::keyClicks only knows ASCII, the panels take
// Windows-1250 letters too.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace kavlo::test {

inline void TypeText(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(c.toUpper().unicode()),
                            QString(c), Qt::NoModifier);
}

}  // namespace kavlo::test

// SPDX-License-Identifier: MIT
// Helpers of the panel and entry-rule tests: an activated window with scripted dialogs,
// real clicks and key strokes on its controls, and a snapshot of every panel control.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>
#include <QTest>

#include <memory>

#include "app/tform1.h"
#include "app/widgets/handler_check_box.h"
#include "app/widgets/notifying_edit.h"
#include "app/widgets/up_down.h"
#include "tests/app/panels_typing.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_access.h"

namespace kavlo::test {

struct OpenWindow {
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> window;

    OpenWindow() : window(std::make_unique<TForm1>(&dialogs)) {
        window->show();
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("window not activated");
    }
    TForm1& operator*() const { return *window; }
    TForm1* operator->() const { return window.get(); }
};

inline void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// Clicks into the box (so it takes the focus as by the user), caret to the end, types.
inline void TypeInto(QLineEdit* edit, const QString& text) {
    Click(edit);
    edit->end(false);
    TypeText(edit, text);
}

inline void ClearByKeys(QLineEdit* edit) {
    Click(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
}

inline QColor EditColour(const QLineEdit* edit) { return edit->palette().color(QPalette::Base); }

// One line per named control of the panels: kind-specific state, enabled, colour.
inline QStringList Snapshot(const TForm1& w) {
    QStringList lines;
    for (QGroupBox* group : {Panels(w).GroupBox_1, Panels(w).GroupBox_2}) {
        for (QWidget* child : group->findChildren<QWidget*>()) {
            if (child->objectName().isEmpty()) continue;
            QString line = child->objectName() + (child->isEnabled() ? " on" : " off");
            if (auto* box = qobject_cast<QCheckBox*>(child)) line += box->isChecked() ? " [x]" : " [ ]";
            if (auto* combo = qobject_cast<QComboBox*>(child)) line += " '" + combo->currentText() + "'";
            if (auto* edit = qobject_cast<QLineEdit*>(child); edit && !qobject_cast<QComboBox*>(edit->parent()))
                line += " '" + edit->text() + "' " + EditColour(edit).name();
            lines << line;
        }
    }
    return lines;
}

}  // namespace kavlo::test

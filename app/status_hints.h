// SPDX-License-Identifier: MIT
// Automatic hints of the status bar: when the mouse pointer moves onto another control of
// the window, the bar's text becomes that control's hint (its statusTip), or the hint of
// the nearest control that contains it, or nothing. Qt's own status-tip events only cover
// controls that have a tip themselves, so the window follows Enter and Leave instead.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace kavlo {

// The hint shown for the pointer over `widget`: its statusTip, or that of the nearest
// ancestor (up to its window) that has one, or "".
QString HintFor(const QWidget* widget);

class StatusHints : public QObject {
    Q_OBJECT
public:
    // Follows the pointer over the controls of `window` and reports each new hint.
    StatusHints(QWidget* window, std::function<void(const QString&)> show);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(const QString&)> show_;
};

}  // namespace kavlo

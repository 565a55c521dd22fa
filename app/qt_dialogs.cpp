// SPDX-License-Identifier: MIT
#include "app/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <array>
#include <utility>

#include "app/qt_message_text.h"
#include "serial/tform_pick_port.h"

namespace kavlo {

namespace {

constexpr std::array<std::pair<DialogButton, QMessageBox::StandardButton>, 6> kButtons{{
    {DialogButton::Ok, QMessageBox::Ok},
    {DialogButton::Cancel, QMessageBox::Cancel},
    {DialogButton::Yes, QMessageBox::Yes},
    {DialogButton::No, QMessageBox::No},
    {DialogButton::Abort, QMessageBox::Abort},
    {DialogButton::Retry, QMessageBox::Retry},
}};

QMessageBox::StandardButtons ToQt(DialogButtons buttons) {
    QMessageBox::StandardButtons result;
    for (const auto& [ours, qt] : kButtons) {
        if (buttons.testFlag(ours)) result |= qt;
    }
    return result ? result : QMessageBox::StandardButtons(QMessageBox::Ok);
}

DialogButton FromQt(int pressed) {
    for (const auto& [ours, qt] : kButtons) {
        if (pressed == qt) return ours;
    }
    return DialogButton::None;
}

QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

// Qt takes a filter's patterns from its last parentheses, and there "*.*" hides every
// name without a dot, which "Vse datoteke (*.*)" does not mean. So Qt gets each caption
// with the patterns it should use after it, "*" for "*.*", and the dialog hides these
// again: the user sees the caption as it is.
QString QtNameFilter(const QString& caption) {
    static const QRegularExpression lastParentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = lastParentheses.match(caption);
    QStringList patterns = (match.hasMatch() ? match.captured(1) : caption).split(' ', Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
        if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
    return caption + QStringLiteral(" (") + patterns.join(' ') + ')';
}

}  // namespace

QtDialogs::QtDialogs(QWidget* parent) : parent_(parent) {
    // Qt's file dialog keeps its history and last folder in the user's settings file of Qt
    // (~/.config/QtProject.conf) when it closes. The program keeps nothing from one run to
    // the next but the configuration files it saves, so those settings go to a path below
    // a file, where no folder can be made: nothing is read there and nothing written. The
    // dialog still remembers its last folder for the rest of the run.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

DialogButton QtDialogs::message(MessageKind kind, const QString& text, DialogButtons buttons) {
    // The application's title is the caption; it follows the window's caption.
    QMessageBox box(IconOf(kind), QGuiApplication::applicationDisplayName(), MessageDisplayText(text),
                    kind == MessageKind::Plain ? QMessageBox::StandardButtons(QMessageBox::Ok) : ToQt(buttons),
                    parent_);
    box.setTextFormat(Qt::PlainText);
    return FromQt(box.exec());
}

FileDialogResult QtDialogs::chooseFile(const FileDialogRequest& request) {
    QFileDialog dialog(parent_, request.title);
    // The desktop's own dialogs add the chosen file to the user's recent files.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Neither dialog insists that the file exist: the open command reports a name that
    // cannot be read with its own message. The save command asks about replacing a file
    // itself, and adds no extension.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(QString());
    QStringList qtFilters;
    for (const QString& caption : request.filters) qtFilters << QtNameFilter(caption);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(qtFilters);
    if (request.filterIndex >= 1 && request.filterIndex <= qtFilters.size()) {
        dialog.selectNameFilter(qtFilters.at(request.filterIndex - 1));
    }
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);

    FileDialogResult result;
    result.filterIndex = request.filterIndex;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
    result.accepted = true;
    result.fileName = dialog.selectedFiles().constFirst();
    // Depending on Qt's version the dialog names the chosen filter as Qt got it or as shown.
    const QString selected = dialog.selectedNameFilter();
    const qsizetype chosen = std::max(qtFilters.indexOf(selected), request.filters.indexOf(selected));
    if (chosen >= 0) result.filterIndex = static_cast<int>(chosen) + 1;
    return result;
}

bool QtDialogs::pickPort(TformPickPort& form) {
    // The platform adds the application's name to a caption that does not end with it.
    // While the picker is open that name is the picker's own caption, so it stands alone.
    const QString displayName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(form.windowTitle());
    const bool accepted = form.exec() == QDialog::Accepted;
    QGuiApplication::setApplicationDisplayName(displayName);
    return accepted;
}

}  // namespace kavlo

// SPDX-License-Identifier: MIT
// Konfigurator KAVLO-01: the application with its title and the main window.
#include <QApplication>
#include <QTimer>

#include "app/dialog_translations.h"
#include "app/quit_on_signals.h"
#include "app/tform1.h"
#include "app/window_command_line.h"
#include "os/terminal.h"
#include "program_version.h"

int main(int argc, char* argv[]) {
    kavlo::KeepStandardDescriptorsTaken();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavlo01"));
    QApplication::setApplicationVersion(QString::fromLatin1(kavlo::kProgramVersion));
    QApplication::setApplicationDisplayName(kavlo::kProgramTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral("kavlo01"));

    kavlo::InstallDialogTranslations(app);
    const QString file = kavlo::ProcessWindowCommandLine(QApplication::arguments());

    kavlo::TForm1 window;
    // Declared after the window, so it goes first; the window's component then closes the
    // port on the way out of main.
    const kavlo::QuitOnSignals quitOnSignals;
    window.show();
    if (!file.isEmpty()) window.OpenConfigurationFile(file);
    // For the start-up benchmark: end as soon as the first shown window has been drawn.
    if (qEnvironmentVariableIsSet("KAVLO01_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &window, [&window] { window.repaint(); QApplication::exit(0); });
    return QApplication::exec();
}

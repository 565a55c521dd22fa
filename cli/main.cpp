// SPDX-License-Identifier: MIT
// kavlo01-cli: the configurator's command-line companion for installers.
#include <QCoreApplication>

#include "cli/command_line.h"
#include "cli/stop_signals.h"

int main(int argc, char** argv) {
    kavlo::cli::InstallStopSignals();
    QCoreApplication app(argc, argv);
    const int code = kavlo::cli::RunCommandLine(argc, argv);
    // Ended by a signal, the program says so as a shell would, whatever the command made of it.
    return static_cast<int>(kavlo::cli::AsEnded(static_cast<kavlo::cli::Exit>(code)));
}

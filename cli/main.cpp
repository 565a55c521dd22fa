// SPDX-License-Identifier: MIT
// kavlo01-cli: the configurator's command-line companion for installers.
#include <clocale>

#include "cli/command_line.h"
#include "cli/stop_signals.h"

int main(int argc, char** argv) {
    // The system's own texts (why a port did not open) in the user's language.
    std::setlocale(LC_ALL, "");
    kavlo::cli::InstallStopSignals();
    const int code = kavlo::cli::RunCommandLine(argc, argv);
    // Ended by a signal, the program says so as a shell would, whatever the command made of it.
    return static_cast<int>(kavlo::cli::AsEnded(static_cast<kavlo::cli::Exit>(code)));
}

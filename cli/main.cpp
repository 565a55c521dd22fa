// SPDX-License-Identifier: MIT
// kavlo01-cli: the configurator's command-line companion for installers.
#include <QCoreApplication>

#include "cli/command_line.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kavlo::cli::RunCommandLine(argc, argv);
}

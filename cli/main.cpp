// SPDX-License-Identifier: MIT
// kavlo01-cli: the configurator's command-line companion for installers.
#include <clocale>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/stop_signals.h"
#include "os/program_arguments.h"
#include "os/terminal.h"

int main(int argc, char** argv) {
    kavlo::KeepStandardDescriptorsTaken();
    // The system's own texts (why a port did not open) in the user's language.
    std::setlocale(LC_ALL, "");
    kavlo::cli::InstallStopSignals();
    kavlo::PrepareConsole();
    // UTF-8 on every system: a file name in the arguments is the name the user typed.
    std::vector<std::string> arguments = kavlo::ProgramArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const int code = kavlo::cli::RunCommandLine(static_cast<int>(arguments.size()), pointers.data());
    // Ended by a signal, the program says so as a shell would, whatever the command made of it.
    return static_cast<int>(kavlo::cli::AsEnded(static_cast<kavlo::cli::Exit>(code)));
}

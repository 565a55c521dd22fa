// SPDX-License-Identifier: MIT
// What kavlo01-cli tells the calling script, and the failure that carries it up to the
// command that reports it.
#pragma once

#include <stdexcept>
#include <string>

namespace kavlo::cli {

enum class Exit : int {
    Done = 0,
    Different = 1,      // a verification or comparison found a difference
    BadInput = 2,       // usage error or bad input: nothing was sent, no file written
    NoAnswer = 3,       // no module answered (with a usable reply): nothing was sent
    CannotOpen = 4,     // a port could not be opened: nothing was sent
    FileError = 5,      // a file could not be read or written
    StateUnknown = 6,   // the upload broke after it began, or its read-back failed
    // A signal ends the program with 128 + its number: 129 SIGHUP, 130 SIGINT, 143 SIGTERM.
};

// How serious an outcome is for a batch: a module left in an unknown or wrong state
// before one left untouched, that before a file or usage error.
inline int Severity(Exit code) {
    switch (code) {
    case Exit::Done: return 0;
    case Exit::BadInput: return 1;
    case Exit::FileError: return 2;
    case Exit::CannotOpen: return 3;
    case Exit::NoAnswer: return 4;
    case Exit::Different: return 5;
    case Exit::StateUnknown: return 6;
    }
    return 7;   // 128 + a signal: the run was cut short
}

// 128 + a signal's number: the run was cut short by it.
inline bool IsSignalExit(Exit code) { return static_cast<int>(code) > 128; }

// A batch ends with the most serious outcome of its ports.
inline Exit Worst(Exit a, Exit b) { return Severity(b) > Severity(a) ? b : a; }

// Every exit code in the user's words, for the end of the main help.
inline const char* const kExitCodesHelp =
    "Izhodna koda (pri več modulih najresnejši izid: 6, 1, 3, 4, 5, 2):\n"
    "  0    opravljeno\n"
    "  1    preverjanje ali primerjava je našla razliko\n"
    "  2    napačna uporaba ali vhod; nič ni poslano, nobena datoteka ni zapisana\n"
    "  3    KAVLO-01 ni odgovoril; nič ni poslano\n"
    "  4    vrat ni mogoče odpreti; nič ni poslano\n"
    "  5    datoteke ni mogoče prebrati ali zapisati\n"
    "  6    vpis se je prekinil, ko je že stekel (ali ga ni bilo mogoče prebrati nazaj): stanje KAVLO-01 ni znano\n"
    "  129, 130, 143  prekinjeno s SIGHUP, SIGINT, SIGTERM (povzetek pove, kje je vsak modul)";

// A command cannot go on: `message` (Slovenian, for standard error) and the exit code.
class CommandError : public std::runtime_error {
public:
    CommandError(Exit code, const std::string& message) : std::runtime_error(message), code_(code) {}
    Exit code() const { return code_; }
    std::string message() const { return what(); }

private:
    Exit code_;
};

}  // namespace kavlo::cli

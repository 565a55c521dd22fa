// SPDX-License-Identifier: MIT
// What kavlo01-cli tells the calling script, and the failure that carries it up to the
// command that reports it.
#pragma once

#include <QString>

#include <algorithm>
#include <stdexcept>

namespace kavlo::cli {

enum class Exit : int {
    Done = 0,
    Different = 1,    // a verification or comparison found a difference
    BadInput = 2,     // usage error or bad input: nothing was sent, no file written
    NoAnswer = 3,     // no module answered (with a usable reply)
    CannotOpen = 4,   // a port could not be opened
    FileError = 5,    // a file could not be read or written
};

// A batch ends with the worst outcome of its ports: the highest code.
inline Exit Worst(Exit a, Exit b) { return static_cast<int>(a) >= static_cast<int>(b) ? a : b; }

// A command cannot go on: `message` (Slovenian, for standard error) and the exit code.
class CommandError : public std::runtime_error {
public:
    CommandError(Exit code, const QString& message)
        : std::runtime_error(message.toStdString()), code_(code), message_(message) {}
    Exit code() const { return code_; }
    const QString& message() const { return message_; }

private:
    Exit code_;
    QString message_;
};

}  // namespace kavlo::cli

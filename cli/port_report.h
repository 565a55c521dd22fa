// SPDX-License-Identifier: MIT
// What a command did on each port, as typed values: the human lines and the --json
// document are both told from these.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/fields.h"
#include "cli/port_names.h"

namespace kavlo::cli {

// How the work on a port ended. The first seven are a write's; a command that sends no
// block also ends no-answer or answered, and "ports" tells available or no-device.
enum class Outcome {
    Verified,       // the module holds the file's configuration (read back and compared)
    Written,        // the block went out whole; not read back
    Differs,        // the module holds something else than the file
    NotSent,        // nothing was sent: the module did not answer, or a step before failed
    StateUnknown,   // the upload broke after it began, or its read-back failed
    Interrupted,    // a signal cut the work short (the message tells where the module stands)
    CannotOpen,     // the port could not be opened
    NoAnswer,       // the module gave no usable answer
    Answered,       // the module answered (its firmware version)
    Available,      // the port opens
    NoDevice,       // the COM number has no device
};

// "verified", "state-unknown", ...: the names a script reads.
const char* OutcomeName(Outcome outcome);

struct PortReport {
    explicit PortReport(PortName port, Outcome end = Outcome::NotSent, std::string text = {})
        : name(std::move(port)), outcome(end), message(std::move(text)) {}

    PortName name;
    Outcome outcome = Outcome::NotSent;
    std::string message;                  // the Slovenian sentence shown for the port, UTF-8
    int blockBytesSent = 0;               // bytes of the 256-byte block that went out
    std::optional<std::string> backup;    // the backup file a write made
    std::optional<std::string> firmware;  // the version the module told
    std::optional<std::vector<Difference>> differences;   // where the command compares
};

// What one run of a command did, for --json.
struct RunReport {
    std::vector<PortReport> ports;
    bool searched = false;                // find: the document tells where the module answered
    std::optional<std::string> found;     // that port, none when no module answered
    std::optional<bool> dryRun;           // write: --dry-run
};

}  // namespace kavlo::cli

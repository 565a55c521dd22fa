// SPDX-License-Identifier: MIT
// Where each module of a batch write stands when the write ends: in words for the user
// (the port's message, the closing summary) and as a typed outcome for --json.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/fields.h"
#include "cli/port_names.h"
#include "cli/port_report.h"

namespace kavlo::cli {

// What a port's module holds when its write ends. A dry run leaves it untouched and tells
// whether it already holds the file (Holds) or would change (WouldChange).
enum class ModuleState { Untouched, Written, Verified, Differs, Unknown, Holds, WouldChange };

struct PortResult {
    Exit exit = Exit::Done;
    ModuleState state = ModuleState::Untouched;
    int blockBytes = 0;        // of the block, sent
    bool readBackFailed = false;   // the upload went out whole; reading it back failed
    std::filesystem::path backup;   // the backup file, empty when none was made
    std::string backupPort;    // the port's stable name, for the command that writes the backup back
    std::string reason;        // why the port did not end as asked, without the port's name; "" when it did
    bool interrupted = false;  // a signal cut its work short
    std::vector<Difference> differences;   // file against module, where they were compared
};

// The module's state in words, with the backup and the command that writes it back where
// the module no longer holds what it held.
std::string StateText(const PortResult& result);

// The port's whole story in one sentence: the reason, then the state.
std::string PortMessage(const PortResult& result);

PortReport ToReport(const PortResult& result, const PortName& name);

// `text` without the "<port>: " it may begin with.
std::string WithoutPortName(const std::string& text, const PortName& name);

// On standard error: how many ports ended verified, then every other port with its
// message; headed by the signal when one stopped the batch.
void PrintSummary(const std::vector<PortResult>& results, const std::vector<PortName>& ports, bool dryRun);

}  // namespace kavlo::cli

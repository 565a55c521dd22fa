// SPDX-License-Identifier: MIT
// Writing one configuration to several modules at the same time: every port in a thread
// of its own with its own serial component, so each keeps the module's pace and one
// port's failure does not stop the others.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/module_port.h"
#include "cli/port_report.h"
#include "config/parameter_block.h"

namespace kavlo::cli {

class ProgressBoard;

struct WriteOptions {
    bool verify = true;    // read the block back and compare it byte for byte
    bool backup = true;    // read and keep the module's block first; no answer, no write
    std::filesystem::path backupDir;
    bool force = false;    // values the window cannot enter are written too, with a warning
    bool dryRun = false;   // read the module's block and tell what would change; send nothing
    bool restore = false;  // the file byte for byte, without the window's checks (a backup written back)
};

// Per port: the module's current block kept as a backup, the upload, the read-back and
// its comparison. `ports` are shown on `board` in the same order; a summary on standard
// error closes the batch. Every port's outcome goes into `report`. Returns the worst
// outcome of all ports.
Exit WriteToPorts(const ParameterBlock& deviceBlock, const std::vector<PortName>& ports,
                  const WriteOptions& options, ProgressBoard& board, RunReport& report);

}  // namespace kavlo::cli

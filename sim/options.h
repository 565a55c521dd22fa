// SPDX-License-Identifier: MIT
// The command line of kavlo01-sim.
#pragma once

#include <string>
#include <vector>

#include "sim/simulated_module.h"
#include "sim/transmitter.h"

namespace kavlo::sim {

struct SimOptions {
    bool help = false;
    std::string stateDir;        // empty: no state files
    std::string link;            // empty: no symlink
    bool silent = false;
    bool noProbe = false;
    int presenceMs = 1000;
    int presenceCount = 0;
    int replyDelayMs = 30;
    std::string version = "2.3";
    int replyForm = 266;
    int changeByte = -1;
    int storeChangeByte = -1;
    int shortLength = -1;
    bool crInBlock = false;
    std::string blockFile;
    int charDelayUs = 0;
    int vanishAfter = -1;
    bool vanishInGetpar = false;
    bool garbage = false;
    bool flood = false;
    bool presenceAroundReplies = false;
};

struct ParseResult {
    SimOptions options;
    std::string error;           // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& arguments);
std::string Usage();

ProtocolSettings ProtocolSettingsFrom(const SimOptions& options);
TransmitSettings TransmitSettingsFrom(const SimOptions& options);

}  // namespace kavlo::sim

// SPDX-License-Identifier: MIT
// The files the simulated module leaves in its state folder for tests to inspect.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "sim/simulated_module.h"

namespace kavlo::sim {

// The block the module holds before any STOREPAR.
struct InitialBlock {
    ParameterBlock block{};
    std::string error;   // empty on success
};
InitialBlock LoadInitialBlock(bool crInBlock, const std::string& blockFile);

class StateFiles {
public:
    // An empty folder writes nothing.
    explicit StateFiles(std::string folder);
    ~StateFiles();
    StateFiles(const StateFiles&) = delete;
    StateFiles& operator=(const StateFiles&) = delete;

    std::string Open();   // creates the folder if needed; returns an error text or ""
    void Command(Micros at, const std::string& command);
    void Violation(const std::string& text);
    void Upload(const std::vector<UploadRecord>& records);
    void Stored(const ParameterBlock& block);

private:
    std::string Path(const char* name) const;
    void Replace(const char* name, const std::string& content);

    std::string folder_;
    std::FILE* commands_ = nullptr;
    std::FILE* violations_ = nullptr;
};

}  // namespace kavlo::sim

// SPDX-License-Identifier: MIT
// The window's port for the form's tests: COM1 to COM4 with the module on one of them, as
// a script. The module answers VER?, RESET and GETPAR, keeps the block of a STOREPAR
// upload, and can fall silent; a port can fail to open for a given reason; another
// program can hold the module's port. Its clock is a fake: the upload's pauses return at
// once and are only recorded, each with how long after its byte it was due.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/parameter_block.h"
#include "form/window_port.h"

namespace kavlo::form {

class ScriptedPort final : public WindowPort, private protocol::ModuleLine {
public:
    ScriptedPort();

    // ---- the script
    int modulePort = 1;                   // 0: no module on any port
    bool silent = false;                  // the module answers nothing
    std::string firmwareReply = "KAVLO-01 FIRMWARE V2.3\r";
    std::string block;                    // the module's block, 256 bytes
    std::map<int, OpenFailure> failures;  // ports that do not open, and why
    bool lockTaken = false;               // another program holds the chosen port's lock
    int failWriteAt = -1;                 // the upload's byte (0-based after STOREPAR) that cannot be written

    // ---- what happened
    std::vector<std::string> frames;      // commands written whole, SOH and CR dropped
    std::vector<std::chrono::nanoseconds> uploadGaps;   // each pause's length after its byte
    int scans = 0;
    int bindings = 0;

    // ---- WindowPort
    protocol::ModuleLine& line() override { return *this; }
    void setWaitHook(std::function<void(bool userInput)> hook) override { hook_ = std::move(hook); }
    void bindPorts() override { ++bindings; }
    int scan(int first, int last) override;
    PortPick pickList() override;
    int port() const override { return port_; }
    void setPort(int port) override { port_ = port; }
    std::string devicePath(int port) const override { return "/dev/ttyS" + std::to_string(port - 1); }
    OpenFailure lastOpenFailure() const override { return lastFailure_; }
    OpenFailure lastOpenFailure(int port) const override;
    bool holdLock() override;
    void releaseLock() override { holding_ = false; }
    bool holdsLock() const override { return holding_; }

private:
    // ---- ModuleLine
    void begin() override {}
    void purge() override {}
    int write(std::string_view bytes) override;
    std::string readReply() override;
    std::string readBlockReply(int fullLength, std::chrono::milliseconds quiet) override;
    void waitUntil(std::chrono::steady_clock::time_point deadline) override;

    bool opens();   // the chosen port opens now; sets lastOpenFailure
    void slice(bool userInput) {
        if (hook_) hook_(userInput);
    }

    std::function<void(bool)> hook_;
    int port_ = 1;
    bool holding_ = false;
    OpenFailure lastFailure_;
    std::map<int, OpenFailure> tried_;
    std::string pending_;                  // the command whose reply is due
    bool uploading_ = false;
    std::string upload_;
    std::chrono::steady_clock::time_point lastByte_;
};

}  // namespace kavlo::form

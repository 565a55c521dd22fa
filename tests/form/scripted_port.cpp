// SPDX-License-Identifier: MIT
#include "tests/form/scripted_port.h"

#include <utility>

#include "protocol/module_protocol.h"

namespace kavlo::form {

namespace {

OpenFailure NoModuleDevice(int port) {
    OpenFailure failure;
    failure.reason = OpenFailure::Reason::NoDevice;
    failure.device = "/dev/ttyS" + std::to_string(port - 1);
    return failure;
}

}  // namespace

ScriptedPort::ScriptedPort() : block(kBlockSize, '\0') {}

// A port that opens() has not yet tried gives a default OpenFailure, the same as one whose last
// try succeeded.
OpenFailure ScriptedPort::lastOpenFailure(int port) const {
    const auto it = tried_.find(port);
    return it == tried_.end() ? OpenFailure{} : it->second;
}

// The first matching cause wins: a scripted failure, then a lock held elsewhere, then a number
// outside 1 to 4. A lock already held here keeps the port opening even if lockTaken is set later.
bool ScriptedPort::opens() {
    lastFailure_ = {};
    if (const auto it = failures.find(port_); it != failures.end()) lastFailure_ = it->second;
    else if (lockTaken && !holding_) lastFailure_.reason = OpenFailure::Reason::InUse;
    else if (port_ < 1 || port_ > 4) lastFailure_ = NoModuleDevice(port_);
    if (lastFailure_.reason != OpenFailure::Reason::None && lastFailure_.device.empty())
        lastFailure_.device = devicePath(port_);
    tried_[port_] = lastFailure_;
    return lastFailure_.reason == OpenFailure::Reason::None;
}

// Leaves port_ on the port found, or on the last one tried when the result is -1.
int ScriptedPort::scan(int first, int last) {
    ++scans;
    for (int n = first; n <= last; ++n) {
        port_ = n;
        if (!opens()) continue;
        // Listening takes no user input.
        slice(false);
        if (n == modulePort && !silent) return n;
    }
    return -1;
}

PortPick ScriptedPort::pickList() {
    PortPick pick;
    // opens() works on port_, so the chosen number is put back after the loop; lastFailure_ keeps
    // the result for port 4.
    const int chosen = port_;
    std::vector<PortEntry> unavailable;
    for (int n = 1; n <= 4; ++n) {
        port_ = n;
        if (opens())
            pick.ports.push_back({n, devicePath(n), {}});
        else
            unavailable.push_back({n, devicePath(n), "zaseden"});
    }
    port_ = chosen;
    pick.ports.insert(pick.ports.end(), unavailable.begin(), unavailable.end());
    pick.current = chosen;
    return pick;
}

bool ScriptedPort::holdLock() {
    if (lockTaken) return false;
    holding_ = true;
    return true;
}

int ScriptedPort::write(std::string_view bytes) {
    if (!opens()) return 0;
    if (uploading_) {
        // Compared with the bytes stored so far, before this call's are added: 0 refuses the first
        // byte after STOREPAR. The upload stays open, so a repeat is refused too.
        if (failWriteAt >= 0 && upload_.size() == static_cast<std::size_t>(failWriteAt)) return 0;
        upload_ += bytes;
        lastByte_ = std::chrono::steady_clock::now();
        // The block and its closing CR, 256 + 1 = 257 bytes, end the upload; a silent module keeps
        // its old block.
        if (upload_.size() == kBlockSize + 1) {
            uploading_ = false;
            if (!silent) block = upload_.substr(0, kBlockSize);
        }
        return static_cast<int>(bytes.size());
    }
    std::string word(bytes);
    if (!word.empty() && word.front() == protocol::kSoh) word.erase(0, 1);
    if (!word.empty() && word.back() == protocol::kCr) word.pop_back();
    frames.push_back(word);
    if (word == protocol::kStoreParameters) {
        uploading_ = true;
        upload_.clear();
        lastByte_ = std::chrono::steady_clock::now();
    }
    pending_ = word;
    return static_cast<int>(bytes.size());
}

std::string ScriptedPort::readReply() {
    // One slice of the wait: the window's events, the user's among them, run.
    slice(true);
    // Taken after the hook has run, so a command written from the hook replaces the one waiting.
    // The exchange empties pending_, so each command is answered at most once.
    const std::string word = std::exchange(pending_, {});
    if (silent || !opens()) return {};
    if (word == protocol::kVersionQuery) return firmwareReply;
    if (word == protocol::kResetCommand) return std::string(protocol::kPresenceText) + "\r";
    return {};
}

std::string ScriptedPort::readBlockReply(int, std::chrono::milliseconds) {
    slice(true);
    const std::string word = std::exchange(pending_, {});
    if (silent || !opens() || word != protocol::kGetParameters) return {};
    // The full form: 1 + 8 + 256 + 1 = 266 bytes.
    return std::string(1, protocol::kSoh) + "GETPAR: " + block + "\r";
}

// Returns without sleeping; lastByte_ is the real time of the last upload write, or of STOREPAR
// before the first.
void ScriptedPort::waitUntil(std::chrono::steady_clock::time_point deadline) {
    uploadGaps.push_back(deadline - lastByte_);
}

}  // namespace kavlo::form

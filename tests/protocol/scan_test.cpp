// SPDX-License-Identifier: MIT
// The search on scripted ports: which ports are listened to, where the probe goes, and
// which answer counts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "protocol/scan.h"

namespace kavlo::protocol {
namespace {

using std::chrono::milliseconds;

// Runs ScanPorts against a scripted line that logs each call and plays back prepared text. A test
// maps port numbers to scripts, runs the scan and checks the port it returns; the first test also
// compares the whole call log, so the order of opens, listens and the probe counts. open selects
// the port, and write makes later listens on that port return its answer instead of what was
// heard.
struct ScriptedPort {
    bool opens = true;
    std::string heard;    // before the probe
    std::string answer;   // after it
};

class ScriptedPorts : public ScanLine {
public:
    explicit ScriptedPorts(std::map<int, ScriptedPort> ports) : ports_(std::move(ports)) {}
    bool open(int port) override {
        current_ = port;
        calls.push_back("open " + std::to_string(port));
        // A port missing from the map gets a default entry here: it opens and stays silent.
        return ports_[port].opens;
    }
    std::string listen(milliseconds wait) override {
        calls.push_back("listen " + std::to_string(wait.count()));
        // With probed_ still 0, ports numbered from 1 return heard; after a write on port 3 both
        // numbers are 3 and answer is returned.
        return probed_ == current_ ? ports_[current_].answer : ports_[current_].heard;
    }
    bool write(std::string_view bytes) override {
        calls.push_back("write " + std::string(bytes));
        probed_ = current_;
        return true;
    }
    std::vector<std::string> calls;

private:
    std::map<int, ScriptedPort> ports_;
    int current_ = 0;
    int probed_ = 0;
};

constexpr ScanWords kWords{"AT", "PROBE", "READY"};

TEST(ScanTest, ProbesOnlyWhereThePresenceWasHeard) {
    // Port 1 does not open and port 2 is silent, so neither is probed. Port 4 lies in the range,
    // but the log must end at port 3, the first find.
    ScriptedPorts ports({{1, {false, "", ""}}, {2, {true, "", ""}}, {3, {true, "xATx", "READY\r"}}});
    EXPECT_EQ(ScanPorts(ports, 1, 4, milliseconds(40), kWords), 3);
    EXPECT_EQ(ports.calls, (std::vector<std::string>{"open 1", "open 2", "listen 40", "open 3", "listen 40",
                                                     "write PROBE", "listen 40"}));
}

TEST(ScanTest, WhichAnswerCounts) {
    struct Case {
        const char* what;
        std::string answer;
        std::string_view expected;
        int found;
    };
    const Case cases[] = {
        {"the whole reply", "READY\r", "READY", 1},
        {"only the last letter counts", "Y", "READY", 1},
        {"without it, none", "READ\r", "READY", -1},
        {"no expected reply finds nothing", "READY\r", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPorts ports({{1, {true, "AT\r", c.answer}}});
        EXPECT_EQ(ScanPorts(ports, 1, 1, milliseconds(10), {"AT", "PROBE", c.expected}), c.found);
    }
}

}  // namespace
}  // namespace kavlo::protocol

// SPDX-License-Identifier: MIT
#include "cli/module_search.h"

#include "cli/port_line.h"
#include "os/com_port_map.h"
#include "protocol/module_protocol.h"
#include "protocol/scan.h"

namespace kavlo::cli {
namespace {

constexpr std::chrono::milliseconds kSearchWait{4000};

// The COM numbers' devices as the search goes over them. Like the window's serial
// component it holds a port only for one step: a listen or a write opens it again.
class ComPorts final : public protocol::ScanLine {
public:
    bool open(int port) override {
        port_ = port;
        return reopen();
    }
    std::string listen(std::chrono::milliseconds wait) override {
        if (!line_.isOpen() && !reopen()) return {};
        line_.setResponseTime(wait);
        std::string heard = line_.readReply();
        line_.close();
        return heard;
    }
    bool write(std::string_view bytes) override {
        if (!line_.isOpen() && !reopen()) return false;
        const bool written = line_.write(bytes) == static_cast<int>(bytes.size());
        line_.close();
        return written;
    }

private:
    bool reopen() {
        line_.close();   // the device is opened exclusively
        line_ = PortLine(OpenSerialPort(ComPortDevice(port_), LineSettings{}));
        line_.setEndOnStop(false);
        return line_.isOpen();
    }

    PortLine line_;
    int port_ = 0;
};

}  // namespace

int FindModulePort() {
    ComPorts ports;
    const std::string probe = protocol::CommandFrame(protocol::kSearchProbeWord);
    return protocol::ScanPorts(ports, 1, kComPortCount, kSearchWait,
                               {protocol::kPresenceText, probe, protocol::kSearchReply});
}

}  // namespace kavlo::cli

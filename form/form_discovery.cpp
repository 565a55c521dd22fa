// SPDX-License-Identifier: MIT
// Finding the module: the automatic search over COM1 to COM4 after its delay, the manual
// choice of a port, and what both tell of the ports that could not be opened.
#include <utility>
#include <vector>

#include "form/busy_scope.h"
#include "form/form.h"
#include "os/com_port_map.h"
#include "os/serial_log.h"
#include "texts/module_texts.h"
#include "texts/open_failure_text.h"

namespace kavlo::form {

namespace {

constexpr std::string_view kSeeTooltip = " (več v namigu)";

// A port's reason in a few words, for a status bar with little room.
std::string ShortReason(const OpenFailure& failure) {
    if (failure.reason != OpenFailure::Reason::Permission) return texts::DescribeOpenFailure(failure);
    if (failure.group.empty()) return "ni dovoljenja za dostop";
    return "ni dovoljenja za dostop (skupina " + failure.group + ")";
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

}  // namespace

void Form::showPortReasons(const std::string& reasons) { face_.setLabel(Label::PortReasons, reasons); }

// `device`: the device behind the COM number, the label's tooltip, since the label's own
// text names only the COM number. A new link status ends the reasons of the last one.
void Form::showLinkStatus(std::string_view text, Tone tone, std::string_view device) {
    showPortReasons({});
    face_.setLabel(Label::Port, text, tone, device);
}

// After a search or manual choice without module: the ports that exist but could not be
// opened when last tried, and why: in the status bar as far as it has room, in full as the
// link label's tooltip, under it and in the log.
void Form::tellUnopenablePorts() {
    std::vector<std::string> full;
    std::vector<std::string> shortened;
    for (int n = 1; n <= kComPortCount; ++n) {
        const OpenFailure failure = port_.lastOpenFailure(n);
        if (!texts::DeviceExistsButFailed(failure)) continue;
        full.push_back(texts::DescribePortFailure(n, failure));
        shortened.push_back("COM" + std::to_string(n) + " (" + failure.device + "): " + ShortReason(failure));
    }
    if (full.empty()) return;
    const std::string reasons = Joined(full, "\n");
    setStatus(Joined(full, "; "), Joined(shortened, "; ") + std::string(kSeeTooltip), reasons);
    showPortReasons(reasons);
    // In the log too, where the command can be copied from.
    for (const std::string& line : full) LogSerial("%s", line.c_str());
}

void Form::search() {
    showLinkStatus(kSearchingText, Tone::Plain);
    // A search still waiting for its timer ends before this one begins, so the window
    // stays busy until this one's scan.
    pendingSearch_.reset();
    pendingSearch_ = std::make_unique<BusyScope>(*this, BusyScope::Ending::SearchEnded);
    face_.startTimer(Timer::Search, kSearchDelay);
}

void Form::findDevice() {
    // Each COM number stays the device found now until the next search or manual choice.
    port_.bindPorts();
    const int port = port_.scan(1, kComPortCount);
    if (port == -1) {
        showLinkStatus(texts::kNotConnectedText, Tone::NotFound);
        tellUnopenablePorts();
        setModuleCommandsEnabled(false);
        return;
    }
    showLinkStatus(std::string(kConnectedText) + std::to_string(port), Tone::FoundBySearch, port_.devicePath(port));
    setModuleCommandsEnabled(true);
    queryFirmwareVersion(VersionNotice::LabelOnly);
}

void Form::choosePort() {
    // Without the module the module commands stay disabled, also when it had been found
    // before.
    BusyScope choice(*this, BusyScope::Ending::SearchEnded);
    showLinkStatus({}, Tone::Plain);
    port_.bindPorts();
    const std::optional<int> chosen = face_.pickPort(port_.pickList());
    if (!chosen) {
        tellUnopenablePorts();
        return;
    }
    port_.setPort(*chosen);
    if (port_.scan(*chosen, *chosen) == -1) {
        showLinkStatus(texts::kNotConnectedText, Tone::NotFound);
        tellUnopenablePorts();
        return;
    }
    showLinkStatus(std::string(kConnectedText) + std::to_string(*chosen), Tone::FoundByHand, port_.devicePath(*chosen));
    queryFirmwareVersion(VersionNotice::LabelOnly);
    choice.setEnding(BusyScope::Ending::Idle);
}

}  // namespace kavlo::form

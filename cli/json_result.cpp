// SPDX-License-Identifier: MIT
#include "cli/json_result.h"

#include <nlohmann/json.hpp>

#include "cli/config_json.h"
#include "cli/port_listing.h"
#include "program_version.h"

namespace kavlo::cli {
namespace {

using Json = nlohmann::ordered_json;

// A text that may be missing: null rather than "".
Json OrNull(const std::string& text) { return text.empty() ? Json() : Json(text); }

// The adapter is looked up in two independent places, sysfs and the by-id links. The result is
// null only when neither knows the device. If just one does, the members that the other would
// supply are null, so a reader finds the same keys in every adapter object.
Json Adapter(const std::string& device, const std::string& sysRoot, const std::string& devRoot) {
    if (device.empty()) return nullptr;
    const auto usb = FindUsbAdapter(device, sysRoot);
    const std::string byId = ByIdName(device, devRoot);
    if (!usb && byId.empty()) return nullptr;
    Json adapter;
    adapter["vendor"] = usb ? OrNull(usb->manufacturer) : Json();
    adapter["model"] = usb ? OrNull(usb->product) : Json();
    adapter["usbId"] = usb ? Json(usb->vendorId + ':' + usb->productId) : Json();
    adapter["serial"] = usb ? OrNull(usb->serial) : Json();
    // ByIdName returns the bare link name, so the folder is put back in front to give a path that
    // can be opened.
    adapter["byId"] = byId.empty() ? Json() : Json(devRoot + "/serial/by-id/" + byId);
    return adapter;
}

// The keys assigned without a condition are present for every port, with null for a missing text
// or backup. Firmware and differences are left out altogether when the report does not carry them.
Json Port(const PortReport& port, const std::string& sysRoot, const std::string& devRoot) {
    Json json;
    json["name"] = port.name.given;
    json["device"] = OrNull(port.name.device);
    json["adapter"] = Adapter(port.name.device, sysRoot, devRoot);
    json["outcome"] = OutcomeName(port.outcome);
    json["blockBytesSent"] = port.blockBytesSent;
    json["backup"] = port.backup ? Json(*port.backup) : Json();
    json["message"] = port.message;
    if (port.firmware) json["firmware"] = *port.firmware;
    if (port.differences) {
        // Set as an array first: a comparison that found nothing then gives [], while a port that
        // was not compared has no such key.
        json["differences"] = Json::array();
        for (const Difference& d : *port.differences)
            json["differences"].push_back(
                {{"field", OrNull(d.field)}, {"shown", d.what}, {"expected", FieldValueJson(d.firstValue, d.type)},
                 {"found", FieldValueJson(d.secondValue, d.type)}});
    }
    return json;
}

}  // namespace

// These words are part of the JSON output, so changing one changes what scripts read.
const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Verified: return "verified";
    case Outcome::Written: return "written";
    case Outcome::Differs: return "differs";
    case Outcome::NotSent: return "not-sent";
    case Outcome::StateUnknown: return "state-unknown";
    case Outcome::Interrupted: return "interrupted";
    case Outcome::CannotOpen: return "cannot-open";
    case Outcome::NoAnswer: return "no-answer";
    case Outcome::Answered: return "answered";
    case Outcome::Available: return "available";
    case Outcome::NoDevice: return "no-device";
    }
    // Reached only by a value outside the cases above.
    return "unknown";
}

std::string ResultDocument(const std::string& command, Exit exit, const RunReport& report,
                           const std::optional<std::string>& error, const std::string& sysRoot,
                           const std::string& devRoot) {
    // The ordered JSON type keeps keys in the order of assignment, so the order of these
    // statements is the order in the printed document.
    Json document;
    document["program"] = "kavlo01-cli";
    document["version"] = kProgramVersion;
    document["command"] = command;
    if (report.dryRun) document["dryRun"] = *report.dryRun;
    document["exitCode"] = static_cast<int>(exit);
    document["error"] = error ? Json(*error) : Json();
    // A search that found no port gives null. Without a search the key is absent.
    if (report.searched) document["found"] = report.found ? Json(*report.found) : Json();
    // Without this line a run with no ports would print null instead of [].
    document["ports"] = Json::array();
    for (const PortReport& port : report.ports) document["ports"].push_back(Port(port, sysRoot, devRoot));
    // A byte that is not UTF-8 (a device name from the command line) must not make the document invalid.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace kavlo::cli

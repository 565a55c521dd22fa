// SPDX-License-Identifier: MIT
// The window's private parts for the tests: its panels, and steps run alone.
#pragma once

#include "app/configuration_panels.h"
#include "app/tform1.h"

namespace kavlo {

struct TForm1TestAccess {
    static ConfigurationPanels& Panels(const TForm1& w) { return *w.panels_; }
    // The version query as the search runs it: the label only, no message box.
    static void QueryFirmwareVersionForLabel(TForm1& w) {
        w.QueryFirmwareVersion(TForm1::VersionNotice::LabelOnly);
    }
};

// The panels' controls under their product names: Panels(w).Edit_GSM[0].
inline ConfigurationPanels& Panels(const TForm1& w) { return TForm1TestAccess::Panels(w); }

}  // namespace kavlo

// SPDX-License-Identifier: MIT
// The window's private steps, for the tests that run one of them alone.
#pragma once

#include "app/tform1.h"

namespace kavlo {

struct TForm1TestAccess {
    // The version query as the search runs it: the label only, no message box.
    static void QueryFirmwareVersionForLabel(TForm1& w) {
        w.QueryFirmwareVersion(TForm1::VersionNotice::LabelOnly);
    }
};

}  // namespace kavlo

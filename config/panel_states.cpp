// SPDX-License-Identifier: MIT
#include "config/panel_states.h"

#include "config/recipients.h"

namespace kavlo {

// Goes through the GSM numbers in ascending order, because opening box k relies on the usable flag
// that the previous pass set for k - 1.
PanelStates EnableStates(const Configuration& c) {
    PanelStates states;
    for (int k = 0; k < kGsmNumbers; ++k) {
        states.gsmNumberUsable[k] = IsGsmNumberAvailable(c, k);
        states.gsmNumberOpen[k] = k == 0 || states.gsmNumberUsable[k - 1];
    }
    states.inputsOpen = states.gsmNumberUsable[0];
    states.ringCountOpen = c.listenIn;
    return states;
}

}  // namespace kavlo

// SPDX-License-Identifier: MIT
#include "config/write_rules.h"

#include "config/entry_filters.h"
#include "config/fields.h"

namespace kavlo {

// The checks run in the order GSM number, PIN, access code and stop at the first failure, so the
// caller learns of one refusal at a time.
WriteRefusal RefusalBeforeWrite(const Configuration& c) {
    if (!IsGsmNumberEntered(c.gsmNumber[0])) return WriteRefusal::GsmNumber;
    if (!HasFourCharacters(CodeWithoutPads(c.pin))) return WriteRefusal::Pin;
    if (!HasFourCharacters(CodeWithoutPads(c.accessCode))) return WriteRefusal::AccessCode;
    return WriteRefusal::None;
}

}  // namespace kavlo

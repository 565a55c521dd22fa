// SPDX-License-Identifier: MIT
#include "texts/write_refusal_text.h"

#include "config/fields.h"

namespace kavlo::texts {

// Builds the longer refusal from the window's message: its first line stays, and a sentence chosen
// by the refusal follows. None gives an empty string.
std::string WriteRefusalExplained(WriteRefusal refusal, const Configuration& c) {
    const std::string_view text = WriteRefusalText(refusal);
    // For the PIN this leaves "Napačna PIN koda!"; a text without "\n\r" would be taken whole, as
    // find then returns npos.
    const std::string title(text.substr(0, text.find("\n\r")));
    const std::string fourDigits = " nima štirih števk: vnesi štirimestno številko.";
    switch (refusal) {
        case WriteRefusal::GsmNumber:
            // The configuration is consulted only here, to tell a missing first number from a
            // short one.
            return title + '\n' + (c.gsmNumber[0].empty() ? "GSM številka 1 ni vnesena" : "GSM številka 1 je prekratka") +
                   ": vnesi jo z omrežno kodo države, 11 ali 12 števk (npr. 38641123456).";
        case WriteRefusal::Pin: return title + "\nPIN" + fourDigits;
        case WriteRefusal::AccessCode: return title + "\nKoda za dostop" + fourDigits;
        case WriteRefusal::None: break;
    }
    return {};
}

}  // namespace kavlo::texts

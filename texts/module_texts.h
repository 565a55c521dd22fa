// SPDX-License-Identifier: MIT
// The messages about the module and the configuration files that the window and
// kavlo01-cli both show, in UTF-8 with the system's "\n\r" line breaks.
#pragma once

#include <string_view>

namespace kavlo::texts {

// What the write checks before anything is sent.
inline constexpr std::string_view kWrongGsmNumber = "Napačna GSM številka!\n\rVnesi vsaj eno GSM številko.";
inline constexpr std::string_view kWrongPin = "Napačna PIN koda!\n\rVnesti štirimestno številko.";
inline constexpr std::string_view kWrongAccessCode =
    "Napačna koda za dostop do sistemskih funkcij!\n\rVnesti štirimestno številko.";

// The outcome of a write verified by reading the block back.
inline constexpr std::string_view kWriteSucceeded = "Parametri so bili uspešno vpisani v KAVLO-01!\n\r";
inline constexpr std::string_view kWriteFailed = "Parametri niso bili pravilno vpisani v KAVLO-01!\n\r";

// A block whose checksum does not hold.
inline constexpr std::string_view kParameterError = "Napaka v konfiguracijskih parametrih!\n\r";

inline constexpr std::string_view kFileWriteError = "Napaka pri pisanju konfiguracijske datoteke!\n\r";
inline constexpr std::string_view kFileReadError = "Napaka pri branju konfiguracijske datoteke!\n\r";

inline constexpr std::string_view kNotConnectedText = "KAVLO-01 ni priključen";

// The module answered the reset.
inline constexpr std::string_view kResetDone = "\n\rKAVLO-01 je resetiran!\n\r";

// A byte of the upload could not be written.
inline constexpr std::string_view kWriteErrorText = "napaka pri pisanju v KAVLO-01";

}  // namespace kavlo::texts

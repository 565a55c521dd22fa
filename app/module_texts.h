// SPDX-License-Identifier: MIT
// The messages about the module and the configuration files that the window and
// kavlo01-cli both show, with the system's "\n\r" line breaks.
#pragma once

#include <QString>

namespace kavlo {

// What the write checks before anything is sent.
inline const QString kWrongGsmNumber = QStringLiteral("Napačna GSM številka!\n\rVnesi vsaj eno GSM številko.");
inline const QString kWrongPin = QStringLiteral("Napačna PIN koda!\n\rVnesti štirimestno številko.");
inline const QString kWrongAccessCode =
    QStringLiteral("Napačna koda za dostop do sistemskih funkcij!\n\rVnesti štirimestno številko.");

// The outcome of a write verified by reading the block back.
inline const QString kWriteSucceeded = QStringLiteral("Parametri so bili uspešno vpisani v KAVLO-01!\n\r");
inline const QString kWriteFailed = QStringLiteral("Parametri niso bili pravilno vpisani v KAVLO-01!\n\r");

// A block whose checksum does not hold.
inline const QString kParameterError = QStringLiteral("Napaka v konfiguracijskih parametrih!\n\r");

inline const QString kFileWriteError = QStringLiteral("Napaka pri pisanju konfiguracijske datoteke!\n\r");
inline const QString kFileReadError = QStringLiteral("Napaka pri branju konfiguracijske datoteke!\n\r");

inline const QString kNotConnectedText = QStringLiteral("KAVLO-01 ni priključen");

// The module answered the reset.
inline const QString kResetDone = QStringLiteral("\n\rKAVLO-01 je resetiran!\n\r");

}  // namespace kavlo

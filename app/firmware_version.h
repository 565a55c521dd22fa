// The module's answer to "VER?": "... FIRMWARE ... V<version>" and a CR.
#pragma once

#include <QByteArray>

namespace kavlo {

// True when the reply is a firmware answer at all.
bool IsFirmwareReply(const QByteArray& reply);

// The version text: what follows the first " V", without the reply's last byte (its CR).
// Without " V" it runs from the second byte to the one before the last.
QByteArray FirmwareVersionText(const QByteArray& reply);

}  // namespace kavlo

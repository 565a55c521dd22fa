// SPDX-License-Identifier: MIT
// The end-of-response text of TQCCom32: "#" followed by a decimal number stands for the
// byte with that code. Needs nothing but QtCore.
#pragma once

#include <QByteArray>

namespace kavlo {

// "#13" -> CR, "#13#10" -> CR LF, "OK#13" -> "OK" CR; a text that does not convert
// ("#13OK", "##", "# 13", "#+13": only decimal digits make a number) is used as it
// stands; a lone "#" gives an empty end text.
QByteArray DecodeEndOfResponse(const QByteArray& endOfResponse);

}  // namespace kavlo

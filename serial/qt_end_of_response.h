// SPDX-License-Identifier: MIT
// The end-of-response text of TQCCom32 (protocol/end_of_response.h) on Qt's bytes.
#pragma once

#include <QByteArray>

#include "protocol/end_of_response.h"
#include "serial/qt_protocol_words.h"

namespace kavlo {

inline QByteArray DecodeEndOfResponse(const QByteArray& endOfResponse) {
    return Bytes(protocol::DecodeEndOfResponse(View(endOfResponse)));
}

}  // namespace kavlo

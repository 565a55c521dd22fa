// SPDX-License-Identifier: MIT
// The window's faces of the messages it shares with kavlo01-cli (texts/module_texts.h).
#pragma once

#include <QString>

#include "texts/module_texts.h"

namespace kavlo {

// Turns the shared UTF-8 message texts into QStrings once, so the window's code can use them
// without converting at each call. The length is passed along, as a string_view need not end in a
// null.
inline QString WindowText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Being inline, each of these constants is one object shared by the files that include this
// header.
inline const QString kWrongGsmNumber = WindowText(texts::kWrongGsmNumber);
inline const QString kWrongPin = WindowText(texts::kWrongPin);
inline const QString kWrongAccessCode = WindowText(texts::kWrongAccessCode);
inline const QString kWriteSucceeded = WindowText(texts::kWriteSucceeded);
inline const QString kWriteFailed = WindowText(texts::kWriteFailed);
inline const QString kParameterError = WindowText(texts::kParameterError);
inline const QString kFileWriteError = WindowText(texts::kFileWriteError);
inline const QString kFileReadError = WindowText(texts::kFileReadError);
inline const QString kNotConnectedText = WindowText(texts::kNotConnectedText);
inline const QString kResetDone = WindowText(texts::kResetDone);

}  // namespace kavlo

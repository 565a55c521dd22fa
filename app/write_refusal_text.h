// SPDX-License-Identifier: MIT
// The window's face of the message for a write that the record's rules refuse.
#pragma once

#include <QString>

#include "app/module_texts.h"
#include "texts/write_refusal_text.h"

namespace kavlo {

inline QString WriteRefusalText(WriteRefusal refusal) { return WindowText(texts::WriteRefusalText(refusal)); }

}  // namespace kavlo

// SPDX-License-Identifier: MIT
// Names of the combo boxes for screen readers. On Linux Qt gives a combo box's current
// text as its name and leaves the naming to a label relation, so each combo gets a hidden
// label whose buddy it is; its edit box and its drop-down list get the name too.
#pragma once

#include <QString>

class QComboBox;

namespace kavlo {

// `combo` must already sit in its parent: the label goes beside it.
void NameComboBox(QComboBox* combo, const QString& name);

}  // namespace kavlo

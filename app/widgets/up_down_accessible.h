// SPDX-License-Identifier: MIT
// What assistive tools see of UpDown: a spin button with its value, range and step, and
// the actions to step up and down, instead of an unnamed filler.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace kavlo {

// For QAccessible::installFactory: an interface for UpDown, none for other classes.
QAccessibleInterface* UpDownAccessibleFactory(const QString& className, QObject* object);

}  // namespace kavlo

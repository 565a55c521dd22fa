// SPDX-License-Identifier: MIT
#include "app/quit_on_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include "os/quit_signals.h"

namespace kavlo {

// Turns a signal's number, read from a descriptor by the event loop, into an exit code. When
// installing fails, no notifier is made.
QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent) {
    const int descriptor = InstallQuitSignals();
    if (descriptor < 0) return;
    notifier_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [] {
        if (const int code = TakeQuitSignal(); code != 0) QCoreApplication::exit(code);
    });
}

QuitOnSignals::~QuitOnSignals() {
    // A notifier exists only if the handlers were installed.
    if (notifier_) RemoveQuitSignals();
}

}  // namespace kavlo

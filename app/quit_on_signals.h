// SPDX-License-Identifier: MIT
// SIGTERM and SIGHUP (a logout, a shutdown, a closed terminal) end the program as its own
// end does, without a question: the event loop stops once the command under way has
// returned, and the window and its serial component go with it, so the port's exclusive
// mode and lock files do not outlive the program. The signal handler only writes the
// signal's number into a pipe, which the event loop reads.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace kavlo {

class QuitOnSignals : public QObject {
public:
    // Installs the handlers; the event loop ends with the code 128 + the signal's number.
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kavlo

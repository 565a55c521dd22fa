// SPDX-License-Identifier: MIT
// A device command's time with the module: the window is busy from construction and back
// to idle at destruction, however the command ends, an exception included. A command on
// the chosen port (Ending::Idle) holds the port's lock for all that time, while the port
// itself is opened and closed for each write and read: no other program that honours the
// lock gets in between two of its bytes.
#pragma once

#include "form/form.h"
#include "texts/open_failure_text.h"

namespace kavlo::form {

class BusyScope {
public:
    enum class Ending {
        Idle,          // all six device commands enabled again
        SearchEnded,   // only the search and the manual choice come back; the module
                       // commands stay as the search left them
    };

    explicit BusyScope(Form& form, Ending ending = Ending::Idle);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    void setEnding(Ending ending) { ending_ = ending; }

private:
    Form& form_;
    Ending ending_;
    bool heldLock_ = false;   // this command took the port's lock (an outer one may hold it)
};

}  // namespace kavlo::form

// SPDX-License-Identifier: MIT
// A device command's time with the module: the window is busy from construction
// (BeginDeviceOperation) and back to idle at destruction, however the command ends,
// an exception included. A command on the chosen port (Ending::Idle) holds the port's
// lock for all that time, while the port itself is opened and closed for each write and
// read: no other program that honours the lock gets in between two of its bytes.
#pragma once

namespace kavlo {

class TForm1;

class DeviceOperation {
public:
    enum class Ending {
        Idle,          // EndDeviceOperation: all six device commands enabled
        SearchEnded,   // EndSearch: only the search and the manual choice come back;
                       // the module commands stay as the search left them
    };

    explicit DeviceOperation(TForm1& form, Ending ending = Ending::Idle);
    ~DeviceOperation();
    DeviceOperation(const DeviceOperation&) = delete;
    DeviceOperation& operator=(const DeviceOperation&) = delete;

    void setEnding(Ending ending) { ending_ = ending; }

private:
    TForm1& form_;
    Ending ending_;
    bool heldLock_ = false;   // this command took the port's lock (an outer one may hold it)
};

}  // namespace kavlo

// SPDX-License-Identifier: MIT
// A device command's time with the module: the window is busy from construction
// (BeginDeviceOperation) and back to idle at destruction, however the command ends,
// an exception included.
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
};

}  // namespace kavlo

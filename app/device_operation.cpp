// SPDX-License-Identifier: MIT
#include "app/device_operation.h"

#include "app/tform1.h"
#include "serial/open_failure.h"
#include "serial/tqccom32.h"

namespace kavlo {

DeviceOperation::DeviceOperation(TForm1& form, Ending ending) : form_(form), ending_(ending) {
    form_.BeginDeviceOperation();
    // The search goes from port to port and holds none.
    if (ending_ == Ending::Idle && form_.qCOM && !form_.qCOM->HoldsLock()) heldLock_ = form_.qCOM->HoldLock();
}

DeviceOperation::~DeviceOperation() {
    if (heldLock_ && form_.qCOM) form_.qCOM->ReleaseLock();
    // A command that failed because of the port (gone, taken, no permission) says so,
    // not only that the module did not answer.
    if (ending_ == Ending::Idle && form_.qCOM) {
        const OpenFailure failure = form_.qCOM->LastOpenFailure();
        if (failure.reason != OpenFailure::Reason::None)
            form_.SetStatusText(DescribePortFailure(form_.qCOM->Port(), failure));
    }
    if (ending_ == Ending::Idle)
        form_.EndDeviceOperation();
    else
        form_.EndSearch();
}

}  // namespace kavlo

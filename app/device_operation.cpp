// SPDX-License-Identifier: MIT
#include "app/device_operation.h"

#include "app/tform1.h"

namespace kavlo {

DeviceOperation::DeviceOperation(TForm1& form, Ending ending) : form_(form), ending_(ending) {
    form_.BeginDeviceOperation();
}

DeviceOperation::~DeviceOperation() {
    if (ending_ == Ending::Idle)
        form_.EndDeviceOperation();
    else
        form_.EndSearch();
}

}  // namespace kavlo

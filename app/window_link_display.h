// SPDX-License-Identifier: MIT
// The window's status bar and progress bar as the display of the link operations.
#pragma once

#include <QProgressBar>

#include "app/tform1.h"
#include "serial/link_operations.h"

namespace kavlo {

class WindowLinkDisplay : public LinkDisplay {
public:
    explicit WindowLinkDisplay(TForm1& form) : form_(form) {}
    void setStatusText(const QString& text) override { form_.SetStatusText(text); }
    void setProgress(int percent) override {
        if (form_.ProgressBar1) form_.ProgressBar1->setValue(percent);
    }

private:
    TForm1& form_;
};

}  // namespace kavlo

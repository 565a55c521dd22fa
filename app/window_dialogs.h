// SPDX-License-Identifier: MIT
// The window's dialogs: those of the serial component and the file dialogs of the save
// and open commands.
#pragma once

#include <QString>
#include <QStringList>

#include "serial/dialogs.h"

namespace kavlo {

struct FileDialogRequest {
    bool save = false;
    QString title;
    QStringList filters;     // "KAVLO-01 konfiguracijske datoteke (*.kavlo)", ...
    int filterIndex = 1;     // 1-based, as the filter list is numbered for the user
    QString fileName;        // proposed name (the dialog's last one)
};

struct FileDialogResult {
    bool accepted = false;
    QString fileName;
    int filterIndex = 1;     // 1-based filter entry the user left selected
};

class WindowDialogs : public Dialogs {
public:
    virtual FileDialogResult chooseFile(const FileDialogRequest& request) = 0;
};

}  // namespace kavlo

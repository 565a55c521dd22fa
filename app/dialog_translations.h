// SPDX-License-Identifier: MIT
// Qt's own texts around the program's Slovenian ones: the standard buttons, the file
// dialog and the edit boxes' menu.
#pragma once

class QCoreApplication;

namespace kavlo {

// Installs Qt's own Slovenian translation where the system has one, then the program's,
// which is searched first and covers the standard buttons and the file dialog whatever the
// system has. Every text of the program is Slovenian, so the system's language does not
// choose. The translators live as long as `app`.
void InstallDialogTranslations(QCoreApplication& app);

}  // namespace kavlo

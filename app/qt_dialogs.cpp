// STUB: to be replaced by the real dialogs.
#include "app/qt_dialogs.h"
namespace kavlo {
DialogButton QtDialogs::message(MessageKind, const QString&, unsigned) { return DialogButton::Ok; }
FileDialogResult QtDialogs::chooseFile(const FileDialogRequest&) { return {}; }
bool QtDialogs::pickPort(TformPickPort&) { return false; }
}  // namespace kavlo

// STUB: to be replaced by the file commands and the guard.
#include "app/tform1.h"
#include <QCloseEvent>
namespace kavlo {
bool TForm1::Shranikonfiguracijo1Click() { return false; }
void TForm1::Odprikonfiguracijo1Click() {}
bool TForm1::Novakonfiguracija1Click() { return false; }
void TForm1::Izhod1Click() {}
bool TForm1::UnsavedChangesGuard() { return true; }
void TForm1::ResetPanelsToDefaults() {}
void TForm1::closeEvent(QCloseEvent* e) { QMainWindow::closeEvent(e); }
}  // namespace kavlo

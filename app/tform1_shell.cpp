// STUB: to be replaced by the window shell.
#include "app/tform1.h"
#include <QEvent>
namespace kavlo {
void TForm1::BuildShell() {}
void TForm1::FormActivate() {}
void TForm1::PoisciKAVLO011Click() {}
void TForm1::TimerActivationTimer() {}
void TForm1::FindDevice() {}
void TForm1::RocnodolociCOMport1Click() {}
void TForm1::VerzijaprogramskeopremeKAVLO011Click(QObject*) {}
void TForm1::StartAnimation() {}
void TForm1::StopAnimation() {}
void TForm1::BeginDeviceOperation() {}
void TForm1::EndDeviceOperation() {}
void TForm1::SetModuleCommandsEnabled(bool) {}
void TForm1::SetStatusText(const QString&) {}
QString TForm1::StatusText() const { return {}; }
void TForm1::ApplyLinkSettings() {}
void TForm1::SendCommand(const QByteArray&, QByteArray& Reply) { Reply.clear(); }
bool TForm1::SendParameters(const QByteArray&) { return false; }
void TForm1::RequestQuitAfterExchange() {}
bool TForm1::event(QEvent* e) { return QMainWindow::event(e); }
}  // namespace kavlo

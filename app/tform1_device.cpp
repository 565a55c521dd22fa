// STUB: to be replaced by the module commands.
#include "app/tform1.h"
namespace kavlo {
void TForm1::PrenospodatkovvKAVLO011Click() {}
QByteArray TForm1::PrenospodatkovizKAVLO011Click(QObject*) { return {}; }
void TForm1::ClearUnavailableRecipients() {}
void TForm1::ResetiranjeKAVLO011Click() {}
void TForm1::Oavtorju1Click() {}
}  // namespace kavlo

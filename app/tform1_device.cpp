// STUB: to be replaced by writing to and reading from the module.
#include "app/tform1.h"
namespace kavlo {
void TForm1::PrenospodatkovvKAVLO011Click() {}
QByteArray TForm1::PrenospodatkovizKAVLO011Click(QObject*) { return {}; }
void TForm1::ClearUnavailableRecipients() {}
}  // namespace kavlo

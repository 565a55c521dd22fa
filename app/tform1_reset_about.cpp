// STUB: reset and About.
#include "app/tform1.h"
namespace kavlo {
void TForm1::ResetiranjeKAVLO011Click() {}
void TForm1::Oavtorju1Click() {}
}  // namespace kavlo

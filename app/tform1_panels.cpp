// STUB: to be replaced by the parameter panels.
#include "app/tform1.h"
namespace kavlo {
void TForm1::BuildPanels() {}
}  // namespace kavlo

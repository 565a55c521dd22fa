// STUB: to be replaced by building and applying the block.
#include "app/tform1.h"
namespace kavlo {
ParameterBlock TForm1::BuildParameterBlock(BlockMode mode) { return EncodeParameterBlock(NewConfiguration(), mode); }
bool TForm1::ApplyParameterBlock(BlockMode, const QByteArray&) { return false; }
}  // namespace kavlo

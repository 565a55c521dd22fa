// STUB: to be replaced by the link operations.
#include "serial/link_operations.h"
namespace kavlo {
void ApplyLinkSettings(TQCCom32&) {}
void SendCommand(TQCCom32&, const QByteArray&, QByteArray& reply, LinkDisplay&) { reply.clear(); }
bool SendParameters(TQCCom32&, const QByteArray&, LinkDisplay&) { return false; }
}  // namespace kavlo

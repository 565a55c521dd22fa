// STUB: to be replaced by the serial component.
#include "serial/tqccom32.h"
namespace kavlo {
class TermiosPort {};
TQCCom32::TQCCom32(QObject* owner) : QObject(owner) {}
TQCCom32::~TQCCom32() = default;
void TQCCom32::SetBaud(std::int32_t v) { baud_ = v; }
void TQCCom32::SetEndOfResponse(const QByteArray& v) { endOfResponse_ = v; endText_ = DecodeEndOfResponse(v); }
void TQCCom32::SetHandshaking(THandshake v) { handshaking_ = v; }
std::int32_t TQCCom32::InCount() const { return 0; }
bool TQCCom32::Opened() const { return false; }
void TQCCom32::SetPort(std::int32_t v) { port_ = v; }
QString TQCCom32::DevicePath(std::int32_t) const { return {}; }
bool TQCCom32::OpenPort() { return false; }
void TQCCom32::ClosePort() {}
void TQCCom32::PurgePort() {}
bool TQCCom32::WriteText(const QByteArray& d) { return d.isEmpty(); }
std::int32_t TQCCom32::WriteTextCount(const QByteArray&) { return 0; }
void TQCCom32::ReadResponse(QByteArray& r) { r.clear(); }
void TQCCom32::ReadBlockResponse(QByteArray& r, int, int) { r.clear(); }
bool TQCCom32::PickPort() { return false; }
std::int32_t TQCCom32::ScanPorts(std::int32_t, std::int32_t, std::int32_t, const QByteArray&, const QByteArray&, const QByteArray&) { return -1; }
QByteArray DecodeEndOfResponse(const QByteArray& e) { return e; }
}  // namespace kavlo

// SPDX-License-Identifier: MIT
#include "os/win32/win32_port.h"

#include <timeapi.h>

#include <algorithm>
#include <thread>

#include "os/serial_log.h"
#include "os/win32/wide_text.h"

namespace kavlo {

namespace {

// Opens a COM port, moves bytes through it and puts it back as found. Open saves the port's state
// before changing it, and the destructor undoes only what the flags say was done. Waiting and
// draining both poll the queue counts of ClearCommError, sleeping this step between looks. A
// failed read, write or wait goes through markGone, after which the port stays dead and the calls
// return at once.
constexpr auto kPollStep = std::chrono::milliseconds(1);

}  // namespace

bool ApplyLineSettings(DCB& dcb, const LineSettings& settings) {
    if (settings.baud <= 0) return false;
    // Work starts from a copy of the driver's block, so members not set below, such as the XON and
    // XOFF characters, keep the values found.
    DCB changed = dcb;
    changed.DCBlength = sizeof(DCB);
    changed.BaudRate = static_cast<DWORD>(settings.baud);
    changed.ByteSize = 8;
    changed.Parity = NOPARITY;
    changed.StopBits = ONESTOPBIT;
    changed.fBinary = TRUE;
    changed.fParity = FALSE;
    changed.fOutxCtsFlow = settings.hardwareFlow ? TRUE : FALSE;
    changed.fOutxDsrFlow = FALSE;
    changed.fDtrControl = DTR_CONTROL_DISABLE;
    changed.fDsrSensitivity = FALSE;
    changed.fTXContinueOnXoff = TRUE;
    changed.fOutX = FALSE;
    changed.fInX = FALSE;
    changed.fErrorChar = FALSE;
    changed.fNull = FALSE;
    changed.fRtsControl = settings.hardwareFlow ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
    // An error on the line must not stop every later read and write.
    changed.fAbortOnError = FALSE;
    dcb = changed;
    return true;
}

OpenFailure::Reason ReasonOfOpenError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
        return OpenFailure::Reason::NoDevice;
    case ERROR_ACCESS_DENIED:      // what a COM port another program holds answers
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return OpenFailure::Reason::InUse;
    default:
        return OpenFailure::Reason::Other;
    }
}

std::wstring DeviceNameOf(const std::string& path) {
    // rfind with position 0 tests the prefix only: "\\.\COM12" passes unchanged, while "COM12"
    // gets the prefix put in front.
    if (path.rfind("\\\\", 0) == 0) return Widen(path);
    return L"\\\\.\\" + Widen(path);
}

std::unique_ptr<Win32Port> Win32Port::Open(const std::string& path, const LineSettings& settings,
                                           OpenFailure* failure, const DeviceIdentity* expected) {
    OpenFailure local;
    // `why` always refers to a real object, so the steps below need no null test when the caller
    // wants no details.
    OpenFailure& why = failure ? *failure : local;
    why = OpenFailure{};
    why.device = path;
    auto fail = [&](OpenFailure::Reason reason, DWORD error) {
        why.reason = reason;
        why.error = static_cast<int>(error);
        if (error != 0) why.systemText = SystemText(error);
        LogSerial("open %s: %s", path.empty() ? "(no device)" : path.c_str(),
                  error != 0 ? why.systemText.c_str() : "no device");
        return std::unique_ptr<Win32Port>();
    };
    if (path.empty()) return fail(OpenFailure::Reason::NoDevice, 0);
    if (settings.baud <= 0) return fail(OpenFailure::Reason::Other, ERROR_INVALID_PARAMETER);
    if (expected) {
        int error = 0;
        const auto found = IdentityOfPath(path, &error);
        if (!found || !found->sameDevice(*expected)) return fail(OpenFailure::Reason::NoDevice, ERROR_DEV_NOT_EXIST);
    }

    // No sharing: while we hold it, no other program opens the port.
    const HANDLE handle = ::CreateFileW(DeviceNameOf(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return fail(ReasonOfOpenError(error), error);
    }
    // From here the object owns the handle, and every failing return closes it through the
    // destructor. restore_ is still false, so nothing is written back to a device whose state was
    // not read.
    std::unique_ptr<Win32Port> port(new Win32Port(handle, path, settings.baud));
    // Windows wakes a sleep on its clock tick, 15.6 ms by default: the waits for input
    // in steps of 1 ms and the upload's 15 ms gaps need the 1 ms tick while a port is open.
    port->fineTimer_ = ::timeBeginPeriod(1) == TIMERR_NOERROR;
    // Only a serial port has a DCB: a file or another device is never written.
    port->found_.DCBlength = sizeof(DCB);
    if (!::GetCommState(handle, &port->found_) || !::GetCommTimeouts(handle, &port->foundTimeouts_)) {
        const DWORD error = ::GetLastError();
        return fail(OpenFailure::Reason::NotTerminal, error);
    }
    DCB dcb = port->found_;
    ApplyLineSettings(dcb, settings);
    if (!::SetCommState(handle, &dcb)) {
        const DWORD error = ::GetLastError();
        return fail(ReasonOfOpenError(error), error);
    }
    // Set as soon as the settings have changed, so that a failure at the time-outs below still
    // puts the found state back.
    port->restore_ = true;
    // A read returns at once with what is waiting, however little.
    COMMTIMEOUTS timeouts{};
    // MAXDWORD here with both read totals left at zero is the combination that makes ReadFile
    // return immediately; readAvailable's loop depends on it.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = 1000;
    port->writeLimitMs_ = 1000;
    if (!::SetCommTimeouts(handle, &timeouts)) {
        const DWORD error = ::GetLastError();
        return fail(ReasonOfOpenError(error), error);
    }
    // After SetCommState, which may have raised them.
    ::EscapeCommFunction(handle, CLRDTR);
    // Under RTS handshake the driver moves this line itself, and it must be left alone.
    if (!settings.hardwareFlow) ::EscapeCommFunction(handle, CLRRTS);
    // Nothing is cleared: the input that arrived before is kept, as on every system, and
    // clearing the output would drop what an earlier open wrote and the other end has not
    // read yet (under wine, bytes of an upload).
    ::PurgeComm(handle, PURGE_RXABORT | PURGE_TXABORT);
    return port;
}

std::unique_ptr<SerialPort> OpenSerialPort(const std::string& path, const LineSettings& settings,
                                           OpenFailure* failure, const DeviceIdentity* expected,
                                           const PortLock* /*held: the exclusive open is the lock*/) {
    return Win32Port::Open(path, settings, failure, expected);
}

Win32Port::Win32Port(HANDLE handle, std::string path, int baud)
    : handle_(handle), path_(std::move(path)), baud_(baud) {}

Win32Port::~Win32Port() {
    // Draining comes before the old settings return, since a changed rate would garble bytes still
    // leaving. What has not left in the time allowed is dropped.
    if (alive_ && !drainOutput()) ::PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR);
    if (restore_) {
        ::SetCommState(handle_, &found_);
        ::SetCommTimeouts(handle_, &foundTimeouts_);
    }
    ::CloseHandle(handle_);
    if (fineTimer_) ::timeEndPeriod(1);
}

void Win32Port::markGone(const char* what, DWORD error) {
    // Only the first failure is logged, because alive_ is never set back to true.
    if (alive_) LogSerial("%s %s: %s", what, path_.c_str(), SystemText(error).c_str());
    alive_ = false;
}

int Win32Port::bytesWaiting() const {
    DWORD errors = 0;
    COMSTAT status{};
    // Zero can also mean that the query failed; unlike waitReadable, this does not mark the port
    // gone.
    if (!alive_ || !::ClearCommError(handle_, &errors, &status)) return 0;
    return static_cast<int>(status.cbInQue);
}

void Win32Port::purge() {
    if (!alive_) return;
    drainOutput();
    ::PurgeComm(handle_, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
}

int Win32Port::readAvailable(std::string& out) {
    if (!alive_) return 0;
    int total = 0;
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(handle_, buffer, sizeof buffer, &got, nullptr)) {
            markGone("read", ::GetLastError());   // an unplugged adapter, a removed driver
            break;
        }
        // An empty read ends the loop: 5000 waiting bytes come as 4096, 904 and 0. Bytes appended
        // before a failure stay in `out` and are counted.
        if (got == 0) break;
        out.append(buffer, got);
        total += static_cast<int>(got);
    }
    return total;
}

bool Win32Port::waitReadable(std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    for (;;) {
        // A dead port counts as readable, so the caller stops waiting, reads nothing and can find
        // alive() false.
        if (!alive_) return true;
        DWORD errors = 0;
        COMSTAT status{};
        if (!::ClearCommError(handle_, &errors, &status)) {
            markGone("wait", ::GetLastError());
            return true;
        }
        if (status.cbInQue > 0) return true;
        // The queue is looked at before the clock, so a zero timeout still reports bytes already
        // there.
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

bool Win32Port::setWriteLimit(std::chrono::milliseconds limit) {
    // At least 1, because a zero constant with a zero multiplier means no write time-out at all,
    // and WriteFile could then block without end.
    const long long ms = std::clamp<long long>(limit.count(), 1, 60'000);
    if (ms == writeLimitMs_) return true;
    COMMTIMEOUTS timeouts{};
    // SetCommTimeouts replaces the whole set, so the read part is repeated; left at zero, it would
    // make reads wait for data.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(ms);
    if (!::SetCommTimeouts(handle_, &timeouts)) return false;
    writeLimitMs_ = ms;
    return true;
}

int Win32Port::writeAll(const char* data, int size, std::chrono::milliseconds limit) {
    if (!alive_) return 0;
    if (!setWriteLimit(limit)) {
        markGone("write", ::GetLastError());
        return 0;
    }
    DWORD written = 0;
    if (!::WriteFile(handle_, data, static_cast<DWORD>(size), &written, nullptr)) {
        markGone("write", ::GetLastError());
    } else if (static_cast<int>(written) < size) {
        LogSerial("write %s: %lu of %d bytes taken in %lld ms", path_.c_str(), static_cast<unsigned long>(written),
                  size, static_cast<long long>(limit.count()));
    }
    return static_cast<int>(written);
}

bool Win32Port::drainOutput() {
    DWORD errors = 0;
    COMSTAT status{};
    if (!alive_ || !::ClearCommError(handle_, &errors, &status) || status.cbOutQue == 0) return true;
    // Ten bits a byte in 8N1, doubled for slack, plus 20 ms: 1152 bytes at 115200 baud give 220
    // ms. At 9600 they give 2420 ms, which the next line cuts to 2000. The floor of 50 keeps the
    // divisor from zero.
    const auto wire = std::chrono::milliseconds(
        static_cast<long long>(status.cbOutQue) * 10 * 1000 * 2 / std::max(baud_, 50) + 20);
    const auto until = Clock::now() + std::min<std::chrono::milliseconds>(wire, std::chrono::seconds(2));
    while (Clock::now() < until && ::ClearCommError(handle_, &errors, &status) && status.cbOutQue > 0)
        std::this_thread::sleep_for(kPollStep);
    // False means the time ran out with bytes still queued; the destructor then discards them.
    return status.cbOutQue == 0;
}

}  // namespace kavlo

// SPDX-License-Identifier: MIT
// The Windows port without a module: the line settings in the DCB, the reasons of a failed
// open, the device names, the COM numbers' order, and UTF-8 at the boundary.
#include <gtest/gtest.h>

#include "os/com_port_map.h"
#include "os/device_identity.h"
#include "os/win32/com_names.h"
#include "os/win32/wide_text.h"
#include "os/win32/win32_port.h"

namespace kavlo {
namespace {

TEST(Win32PortTest, LineSettingsInTheDcb) {
    struct Case {
        const char* what;
        LineSettings settings;
        // Only these two depend on the flow control setting; the other expectations are the same
        // for both rows.
        DWORD rts;
        BOOL cts;
    };
    const Case cases[] = {
        {"19200 8N1, no flow control", {19200, false}, RTS_CONTROL_DISABLE, FALSE},
        {"hardware flow control", {9600, true}, RTS_CONTROL_HANDSHAKE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DCB dcb{};
        // What a port may come with: parity, two stop bits, every kind of flow control.
        dcb.ByteSize = 7;
        dcb.Parity = EVENPARITY;
        dcb.StopBits = TWOSTOPBITS;
        // These are one-bit fields, so TRUE sets each fully. All start out wrong, which proves
        // that the settings clear them and do not merely leave a zeroed DCB alone.
        dcb.fParity = dcb.fOutX = dcb.fInX = dcb.fOutxDsrFlow = dcb.fDsrSensitivity = TRUE;
        dcb.fAbortOnError = dcb.fNull = dcb.fErrorChar = TRUE;
        dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
        dcb.fRtsControl = RTS_CONTROL_TOGGLE;
        ASSERT_TRUE(ApplyLineSettings(dcb, c.settings));
        EXPECT_EQ(dcb.BaudRate, static_cast<DWORD>(c.settings.baud));
        EXPECT_EQ(dcb.ByteSize, 8);
        EXPECT_EQ(dcb.Parity, NOPARITY);
        EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
        // Was 0 in the fresh DCB, so it has to be set explicitly: Windows supports binary mode
        // only.
        EXPECT_TRUE(dcb.fBinary);
        EXPECT_FALSE(dcb.fParity);
        EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_DISABLE));
        EXPECT_EQ(dcb.fRtsControl, c.rts);
        EXPECT_EQ(dcb.fOutxCtsFlow, static_cast<DWORD>(c.cts));
        EXPECT_FALSE(dcb.fOutxDsrFlow || dcb.fDsrSensitivity || dcb.fOutX || dcb.fInX);
        EXPECT_FALSE(dcb.fAbortOnError || dcb.fNull || dcb.fErrorChar);
    }
    // A rate of 0 is refused, and the rate already in the DCB survives the refusal.
    DCB untouched{};
    untouched.BaudRate = 1234;
    EXPECT_FALSE(ApplyLineSettings(untouched, {0, false}));
    EXPECT_EQ(untouched.BaudRate, 1234u);
}

TEST(Win32PortTest, ReasonsOfAFailedOpen) {
    // Windows answers "access denied" when another program holds a COM port, hence InUse and not a
    // matter of rights. An error without a meaning of its own falls to Other.
    const std::pair<DWORD, OpenFailure::Reason> cases[] = {
        {ERROR_ACCESS_DENIED, OpenFailure::Reason::InUse},
        {ERROR_SHARING_VIOLATION, OpenFailure::Reason::InUse},
        {ERROR_FILE_NOT_FOUND, OpenFailure::Reason::NoDevice},
        {ERROR_PATH_NOT_FOUND, OpenFailure::Reason::NoDevice},
        {ERROR_DEVICE_REMOVED, OpenFailure::Reason::NoDevice},
        {ERROR_GEN_FAILURE, OpenFailure::Reason::Other},
    };
    for (const auto& [error, reason] : cases) EXPECT_EQ(ReasonOfOpenError(error), reason) << error;
}

TEST(Win32PortTest, PortsThatCannotBeOpened) {
    struct Case {
        const char* what;
        std::string path;
        int baud;
        OpenFailure::Reason reason;
    };
    // The last two rows share a port that does not exist. With rate 0 the reason is Other and not
    // NoDevice, so the rate is refused before a missing device can be reported.
    const Case cases[] = {
        {"no device", "", 19200, OpenFailure::Reason::NoDevice},
        {"a COM number nobody has", "COM250", 19200, OpenFailure::Reason::NoDevice},
        {"no rate", "COM250", 0, OpenFailure::Reason::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFailure failure;
        EXPECT_EQ(OpenSerialPort(c.path, {c.baud, false}, &failure), nullptr);
        EXPECT_EQ(failure.reason, c.reason);
        // The failure names the device as the caller gave it, without the device prefix, even when
        // it is empty.
        EXPECT_EQ(failure.device, c.path);
        // An empty name need not come with a system text, so none is demanded for it.
        if (!c.path.empty()) {
            EXPECT_FALSE(failure.systemText.empty());
        }
    }
}

TEST(Win32PortTest, DeviceNames) {
    EXPECT_EQ(DeviceNameOf("COM5"), L"\\\\.\\COM5");
    EXPECT_EQ(DeviceNameOf("COM12"), L"\\\\.\\COM12");
    // A name that already has the prefix is not given a second one.
    EXPECT_EQ(DeviceNameOf("\\\\.\\COM12"), L"\\\\.\\COM12");
    EXPECT_EQ(ComNameOf("\\\\.\\COM12"), L"COM12");
    EXPECT_EQ(ComNameOf("COM3"), L"COM3");
    // A COM name inside a folder path is not a port, and empty text says so.
    EXPECT_EQ(ComNameOf("C:\\COM3"), L"");
    EXPECT_EQ(ComNameOf(""), L"");
}

TEST(Win32PortTest, ComNumbersInOrder) {
    EXPECT_EQ(ComNumberOf(L"COM10"), 10);
    // Case does not matter, as in Windows' own device names.
    EXPECT_EQ(ComNumberOf(L"com7"), 7);
    // 0 means "not a port", which is why COM0 cannot count as one. Trailing letters and overlong
    // numbers are refused whole, not cut to the part that fits.
    for (const wchar_t* other : {L"COM", L"COM0", L"COMx", L"LPT1", L"COM1a", L"COM12345678"})
        EXPECT_EQ(ComNumberOf(other), 0) << other;
    // Sorted by number, with the second COM2 dropped along with LPT1 and COM0: six names in, three
    // out.
    EXPECT_EQ(OrderComNames({L"COM10", L"LPT1", L"COM2", L"COM1", L"COM2", L"COM0"}),
              (std::vector<std::wstring>{L"COM1", L"COM2", L"COM10"}));
}

TEST(Win32PortTest, AnyComNumberIsAPort) {
    ::_putenv("KAVLO01_PORTS=");   // removes it
    // With the variable gone a number maps straight to its name, and 17 shows that the four ports
    // listed below are no upper limit.
    EXPECT_EQ(ComPortDevice(17), "COM17");
    EXPECT_EQ(SystemComPortDevice(1), "COM1");
    EXPECT_EQ(SystemComPortDevice(17), "COM17");
    EXPECT_EQ(SystemComPortDevice(0), "");
    // The list offers four ports whether or not they exist, while a higher number can still be
    // asked for by itself.
    EXPECT_EQ(SystemComPortDevices(), (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4"}));
}

TEST(Win32PortTest, IdentityOfAMissingPort) {
    int error = 0;
    EXPECT_FALSE(IdentityOfPath("COM251", &error).has_value());
    // The missing port is reported as an errno value, not as a Windows error code.
    EXPECT_EQ(error, ENOENT);
    DeviceIdentity a;
    a.portName = "COM5";
    DeviceIdentity b = a;
    b.portName = "com5";
    EXPECT_TRUE(a.sameDevice(b));
    // The port name still matches, but an instance id on one side only is enough to make them
    // different devices.
    b.instanceId = "USB\\VID_0403&PID_6001\\A50285BI";
    EXPECT_FALSE(a.sameDevice(b));
    // Copies again to drop the instance id, so that the port name alone makes the difference.
    b = a;
    b.portName = "COM6";
    EXPECT_FALSE(a.sameDevice(b));
}

TEST(Win32PortTest, TextCrossesTheBoundaryAsUtf8) {
    const std::string slovenian = "\xC5\xA1\xC4\x8D.kavlo";   // "šč.kavlo"
    // Each two-byte UTF-8 letter becomes one wide character: C5 A1 is U+0161 and C4 8D is U+010D.
    EXPECT_EQ(Widen(slovenian), L"\u0161\u010D.kavlo");
    EXPECT_EQ(Narrow(Widen(slovenian)), slovenian);
    EXPECT_EQ(Widen(""), L"");
    EXPECT_FALSE(SystemText(ERROR_ACCESS_DENIED).empty());
    // Windows ends its message texts with a line break, which has to be gone for the text to fit
    // inside a line.
    EXPECT_NE(SystemText(ERROR_ACCESS_DENIED).back(), '\n');
}

}  // namespace
}  // namespace kavlo

// SPDX-License-Identifier: MIT
// The Windows port against simulated modules, under wine (with_modules.sh maps the COM
// numbers): COM1 a module that answers, COM2 a silent one, COM3 one that vanishes when an
// upload begins. The module's own records (its state folder) tell what arrived.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "config/parameter_block.h"
#include "os/precise_wait.h"
#include "os/serial_devices.h"
#include "os/serial_port.h"
#include "protocol/exchanges.h"
#include "protocol/firmware_version.h"
#include "protocol/getpar_reply.h"
#include "protocol/module_protocol.h"

namespace kavlo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The seam's port as the exchanges' line: replies end at their CR or after a second.
class PortLine : public protocol::ModuleLine {
public:
    // Holds a reference only, so the port opened by the test must outlive the line.
    explicit PortLine(SerialPort& port) : port_(port) {}
    void begin() override {}
    void purge() override { port_.purge(); }
    int write(std::string_view bytes) override {
        const int size = static_cast<int>(bytes.size());
        // A short write counts as none: 10 bytes taken of 11 within the second are reported as 0,
        // so the exchange sees a command either whole or failed.
        return port_.writeAll(bytes.data(), size, 1s) == size ? size : 0;
    }
    // The test is on the last byte received so far. If a chunk carries bytes beyond the CR,
    // reading goes on until a later CR ends the text or the second is up.
    std::string readReply() override { return readUntil([](const std::string& got) { return got.ends_with('\r'); }); }
    std::string readBlockReply(int fullLength, std::chrono::milliseconds) override {
        // The length counts from the first SOH, so stray text before it does not end the read
        // early: with "AT\r" in front and a full length of 266, 269 bytes must arrive. The quiet
        // time the exchange passes is ignored here; only readUntil's limit applies.
        return readUntil([fullLength](const std::string& got) {
            const auto soh = got.find(protocol::kSoh);
            return soh != std::string::npos && static_cast<int>(got.size() - soh) >= fullLength;
        });
    }
    void waitUntil(Clock::time_point deadline) override { SleepUntil(deadline); }

private:
    // Shared by both reads. On a timeout it returns whatever has arrived, perhaps nothing, and
    // leaves it to the exchange to judge an incomplete reply.
    template <typename Done>
    std::string readUntil(Done done) {
        std::string got;
        // The limit is fixed at the start and arriving bytes do not extend it. It is checked
        // between waits of up to 50 ms, so a read may overrun the second by about one wait.
        for (const auto until = Clock::now() + 1s; Clock::now() < until && !done(got);)
            if (port_.waitReadable(50ms)) port_.readAvailable(got);
        return got;
    }

    SerialPort& port_;
};

// Lets an upload run to its end: progress is dropped, and the question whether to stop keeps the
// base class's answer.
class NoObserver : public protocol::UploadObserver {
    void written(int, bool) override {}
};

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed open
// therefore still returns null, and a caller has to check the pointer before using it.
std::unique_ptr<SerialPort> Open(const char* name) {
    OpenFailure failure;
    auto port = OpenSerialPort(name, LineSettings{}, &failure);
    EXPECT_NE(port, nullptr) << name << ": " << failure.systemText;
    return port;
}

// A file of the module's state folder, once it is there (the module writes it when done).
std::string StateFile(const char* com, const char* name, std::chrono::milliseconds wait = 3s) {
    // One variable for each port, such as KAVLO_SIM_STATE_COM1. Unset gives the same empty text as
    // a file that never appears, so the caller's comparison fails instead of the test crashing.
    const char* folder = std::getenv(("KAVLO_SIM_STATE_" + std::string(com)).c_str());
    if (!folder) return {};
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    // The first successful open ends the wait and its contents are returned as they stand, which
    // is right only because the module writes the file when it is done.
    for (const auto until = Clock::now() + wait; Clock::now() < until; std::this_thread::sleep_for(20ms)) {
        std::ifstream in(path, std::ios::binary);
        if (in) return {std::istreambuf_iterator<char>(in), {}};
    }
    return {};
}

TEST(Win32PortSimTest, TheMappedPortsAreListedInOrder) {
    const std::vector<std::string> devices = SerialDevices();
    for (const char* name : {"COM1", "COM2", "COM3"})
        EXPECT_NE(std::find(devices.begin(), devices.end(), name), devices.end()) << name;
    // Compares the numbers after "COM", since as text "COM10" would sort before "COM2". A listed
    // name without digits there would make stoi throw.
    EXPECT_TRUE(std::is_sorted(devices.begin(), devices.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a.substr(3)) < std::stoi(b.substr(3));
    }));
}

TEST(Win32PortSimTest, EachPortIsADeviceOfItsOwn) {
    // The plain name and the device path are two spellings of one port and have to give one
    // identity.
    const auto one = IdentityOfPath("COM1");
    const auto same = IdentityOfPath("\\\\.\\COM1");
    const auto two = IdentityOfPath("COM2");
    // Stops here if an identity is missing, as the lines below dereference all three.
    ASSERT_TRUE(one && same && two);
    EXPECT_TRUE(one->sameDevice(*same));
    EXPECT_FALSE(one->sameDevice(*two));
    EXPECT_EQ(one->rdev, same->rdev);
    EXPECT_NE(one->rdev, two->rdev) << "the device number tells them apart";
}

TEST(Win32PortSimTest, ModuleAnswersItsVersion) {
    auto port = Open("COM1");
    ASSERT_NE(port, nullptr);
    PortLine line(*port);
    const auto result = protocol::SendCommand(line, protocol::kVersionQuery);
    EXPECT_EQ(result.fault, protocol::ExchangeFault::None);
    EXPECT_TRUE(protocol::IsFirmwareReply(result.reply)) << result.reply;
    EXPECT_EQ(protocol::FirmwareVersionText(result.reply), "2.3");
    // A finished exchange must not leave the port marked as gone.
    EXPECT_TRUE(port->alive());
}

// Wine's serial emulation opens a COM port any number of times: Windows' own drivers
// refuse the second open, which is what this checks.
bool UnderWine() {
    // ntdll is loaded in every Windows process, so the handle needs no loading or freeing. Only
    // wine's copy exports this function.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

TEST(Win32PortSimTest, APortOpenElsewhereIsInUse) {
    if (UnderWine()) GTEST_SKIP() << "wine does not hold a COM port exclusively";
    // Kept in a variable so that the port stays open while the second open is tried.
    auto first = Open("COM1");
    ASSERT_NE(first, nullptr);
    OpenFailure failure;
    EXPECT_EQ(OpenSerialPort("COM1", LineSettings{}, &failure), nullptr);
    EXPECT_EQ(failure.reason, OpenFailure::Reason::InUse);
    EXPECT_FALSE(failure.systemText.empty());
    // Closes the port before the next open; without it the last check would meet the same refusal.
    first.reset();
    EXPECT_NE(Open("COM1"), nullptr) << "free again once closed";
}

TEST(Win32PortSimTest, UploadArrivesWholeAndPaced) {
    Configuration configuration = NewConfiguration();
    configuration.gsmNumber[0] = "38640111222";
    configuration.input[0].message = "Vlom";
    const ParameterBlock block = EncodeParameterBlock(configuration, BlockMode::Device);
    const std::string bytes(block.begin(), block.end());
    auto port = Open("COM1");
    ASSERT_NE(port, nullptr);
    PortLine line(*port);
    NoObserver observer;
    const auto started = Clock::now();
    const auto upload = protocol::UploadParameters(line, bytes, observer);
    const auto took = Clock::now() - started;
    EXPECT_EQ(upload.fault, protocol::ExchangeFault::None);
    EXPECT_EQ(upload.written, protocol::kParameterFrameLength);
    // One wait follows each byte of the block and its closing CR, so 256 gaps are a lower bound
    // for the whole upload: 256 × 15 ms = 3.84 s.
    EXPECT_GE(took, 256 * protocol::kUploadByteGap);
    EXPECT_EQ(StateFile("COM1", "stored.bin"), bytes) << "the module stored every byte";
    // Wine hands the bytes over bunched, so the gaps the module saw are not checked one by
    // one (the fake clock's tests do that; with_modules.sh counts the short ones); their
    // sum is the upload's time.
    std::istringstream log(StateFile("COM1", "upload.log"));
    long long index = 0, value = 0, gapUs = 0, totalUs = 0;
    int records = 0;
    // Reading stops at the end or at the first malformed record. A missing log reads as empty and
    // fails on the record count.
    while (log >> index >> value >> gapUs) {
        ++records;
        // Record 0 has no byte of the block before it, so its time is not a gap: 257 records, the
        // 256 bytes and the CR, give 256 gaps.
        if (index >= 1) totalUs += gapUs;
    }
    EXPECT_EQ(records, 257);
    // Allows one gap less and a tenth off for the module's own timing: 255 × 15,000 × 9 / 10 =
    // 3,442,500 us, against 3,840,000 for the full pacing.
    EXPECT_GE(totalUs, 255 * 15'000 * 9 / 10);
    std::printf("pacing at the module: %lld us for 256 gaps (floor %d us)\n", totalUs, 256 * 15'000);

    // Reads the block back over the same open port, so the upload must also leave the line fit for
    // the next command.
    const auto read = protocol::SendCommand(line, protocol::kGetParameters);
    const auto reply = protocol::InterpretGetparReply(read.reply);
    EXPECT_TRUE(reply.usable);
    EXPECT_EQ(reply.block, bytes) << "and gives them back";
}

TEST(Win32PortSimTest, ASilentModuleLeavesTheWaitEmpty) {
    auto port = Open("COM2");
    ASSERT_NE(port, nullptr);
    const std::string frame = protocol::CommandFrame(protocol::kVersionQuery);
    // The write must succeed in full, so that the silence below is a missing answer and not a
    // command that never left.
    EXPECT_EQ(port->writeAll(frame.data(), static_cast<int>(frame.size()), 1s), static_cast<int>(frame.size()));
    const auto started = Clock::now();
    EXPECT_FALSE(port->waitReadable(300ms));
    // The wait has to last its whole time; returning early would cut short a slow module's chance
    // to answer.
    EXPECT_GE(Clock::now() - started, 300ms);
    std::string got;
    // Nothing to read is 0 bytes on a port still alive, which sets silence apart from the vanished
    // module in the next test.
    EXPECT_EQ(port->readAvailable(got), 0);
    EXPECT_EQ(port->bytesWaiting(), 0);
    EXPECT_TRUE(port->alive());
}

TEST(Win32PortSimTest, AModuleThatVanishesLeavesThePortDead) {
    auto port = Open("COM3");
    ASSERT_NE(port, nullptr);
    PortLine line(*port);
    ASSERT_TRUE(protocol::IsFirmwareReply(protocol::SendCommand(line, protocol::kVersionQuery).reply))
        << "the port works before the module goes";
    // The store command begins an upload, which is the moment this module goes away.
    const std::string frame = protocol::CommandFrame(protocol::kStoreParameters);
    port->writeAll(frame.data(), static_cast<int>(frame.size()), 1s);
    // Keeps both reading and writing until the port reports the loss, for 3 s at the most, so a
    // port that never notices fails the check below instead of hanging the test.
    for (const auto until = Clock::now() + 3s; port->alive() && Clock::now() < until;) {
        std::string got;
        if (port->waitReadable(50ms)) port->readAvailable(got);
        port->writeAll("x", 1, 100ms);
    }
    EXPECT_FALSE(port->alive());
    std::string got;
    // On a dead port both calls return 0 at once or in their time, rather than reporting bytes
    // that went nowhere.
    EXPECT_EQ(port->readAvailable(got), 0);
    EXPECT_EQ(port->writeAll("x", 1, 100ms), 0);
}

}  // namespace
}  // namespace kavlo

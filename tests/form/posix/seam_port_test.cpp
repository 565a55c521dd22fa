// SPDX-License-Identifier: MIT
// The window's port on the operating-system seam, with the form over it and a module that
// answers on a pseudo-terminal as COM1: the search, the version, a write verified by its
// read-back, and a COM number whose device went away.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "form/seam_port.h"
#include "protocol/module_protocol.h"
#include "tests/form/form_fixture.h"
#include "tests/support/pty_pair.h"

namespace kavlo::form {
namespace {

using Lines = std::vector<std::string>;
using test::PtyPair;

// The module's side of the pseudo-terminal, served whenever the window pumps: it greets
// once the search listens (the first wait without user input, the port open), answers the
// search's probe and VER?, keeps an uploaded block and gives it back.
class PtyModule {
public:
    explicit PtyModule(PtyPair& pty) : pty_(pty) {}

    void serve(Pump what) {
        if (!greeted_ && what == Pump::PaintOnly) greeted_ = pty_.send(std::string(protocol::kPresenceText) + "\r");
        in_ += pty_.received();
        for (;;) {
            if (in_.starts_with(std::string(1, protocol::kSoh) + std::string(protocol::kStoreParameters))) {
                const std::size_t whole = 1 + protocol::kStoreParameters.size() + kBlockSize + 1;
                if (in_.size() < whole) return;
                block = in_.substr(1 + protocol::kStoreParameters.size(), kBlockSize);
                in_.erase(0, whole);
                continue;
            }
            const std::size_t end = in_.find(protocol::kCr);
            if (end == std::string::npos) return;
            const std::string frame = in_.substr(0, end + 1);
            in_.erase(0, end + 1);
            if (frame == protocol::CommandFrame(protocol::kSearchProbeWord)) pty_.send("READY\r");
            if (frame == protocol::CommandFrame(protocol::kVersionQuery)) pty_.send("KAVLO-01 FIRMWARE V2.3\r");
            if (frame == protocol::CommandFrame(protocol::kGetParameters))
                pty_.send(std::string(1, protocol::kSoh) + "GETPAR: " + block + "\r");
        }
    }

    std::string block = std::string(kBlockSize, '\0');

private:
    PtyPair& pty_;
    bool greeted_ = false;
    std::string in_;
};

class SeamPortTest : public ::testing::Test {
protected:
    SeamPortTest() {
        // COM1 is the module's pseudo-terminal, COM2 a device that is not there.
        ::setenv("KAVLO01_PORTS", (pty.path() + ":/dev/kavlo-form-test-none").c_str(), 1);
        face.everyPump = [this](Pump what) { module.serve(what); };
        form.start();
        face.clear();
    }
    ~SeamPortTest() override { ::unsetenv("KAVLO01_PORTS"); }

    PtyPair pty;
    PtyModule module{pty};
    RecordingFace face;
    SeamWindowPort port;
    Form form{face, port, "1.0.1"};
};

TEST_F(SeamPortTest, TheSearchFindsTheModuleAndItsVersion) {
    ASSERT_TRUE(pty.ok());
    form.command(Command::Search);
    form.timerTick(Timer::Search);
    EXPECT_EQ(face.linesStartingWith("setLabel Port ").back(),
              "setLabel Port \"KAVLO-01 je priključen na COM1\" navy tooltip \"" + pty.path() + "\"");
    EXPECT_EQ(face.linesStartingWith("setLabel Title"),
              Lines{"setLabel Title \"Konfiguriranje parametrov KAVLO-01 v2.3\" plain"});
    EXPECT_TRUE(form.commandEnabled(Command::Write));
    EXPECT_EQ(port.port(), 1);
    // COM2's device is not there: no reason to tell.
    EXPECT_EQ(port.lastOpenFailure(2).reason, OpenFailure::Reason::None);
}

TEST_F(SeamPortTest, AWriteReachesTheModuleAndIsReadBack) {
    ASSERT_TRUE(pty.ok());
    form.command(Command::Search);
    form.timerTick(Timer::Search);
    form.textChanged(Gsm(0), kNumber1);
    form.textChanged(kPin, "1234");
    form.textChanged(kAccessCode, "5678");
    face.answer(Answer::No);   // the read-back's guard
    face.answer(Answer::Ok);
    form.command(Command::Write);
    const ParameterBlock sent = form.buildBlock(BlockMode::Device);
    EXPECT_EQ(module.block, std::string(reinterpret_cast<const char*>(sent.data()), sent.size()));
    EXPECT_EQ(face.linesStartingWith("ask Information").size(), 1u);
    EXPECT_FALSE(port.holdsLock());   // the command's lock went with it
}

TEST_F(SeamPortTest, APickerListsTheOpenPortsAndAGoneDeviceFailsTheCommand) {
    ASSERT_TRUE(pty.ok());
    const PortPick pick = port.pickList();
    ASSERT_EQ(pick.ports.size(), 1u);
    EXPECT_EQ(pick.ports[0].number, 1);
    EXPECT_EQ(pick.ports[0].device, pty.path());

    port.setPort(2);
    form.setModuleCommandsEnabled(true);
    form.command(Command::Version);
    EXPECT_EQ(port.lastOpenFailure().reason, OpenFailure::Reason::NoDevice);
    EXPECT_EQ(face.linesStartingWith("setStatus").back().rfind("setStatus \"COM2 (/dev/kavlo-form-test-none): ", 0), 0u)
        << face.linesStartingWith("setStatus").back();
}

}  // namespace
}  // namespace kavlo::form

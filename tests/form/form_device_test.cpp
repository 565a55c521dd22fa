// SPDX-License-Identifier: MIT
// The device commands on the scripted module: the write with its upload and read-back,
// its refusals, the read, the version, the reset, a port another program holds, busy and
// idle, and an exit chosen while a reply is awaited.
#include <gtest/gtest.h>

#include "protocol/exchanges.h"
#include "tests/form/form_fixture.h"
#include "texts/module_texts.h"
#include "texts/write_refusal_text.h"

namespace kavlo::form {
namespace {

using Lines = std::vector<std::string>;

// The bytes the form would send for its present fields, as a string that can be compared with
// port.block. The size is passed along, so zero bytes do not cut it short.
std::string DeviceBlock(const Form& form) {
    const ParameterBlock block = form.buildBlock(BlockMode::Device);
    return std::string(reinterpret_cast<const char*>(block.data()), block.size());
}

TEST_F(FormTest, AWriteUploadsTheBlockOnceReadsItBackAndSaysSo) {
    findModule();
    enterWritable();
    // Scripted answers must be queued before the command, because it asks its questions before it
    // returns.
    face.answer(Answer::No);   // the read-back's guard: the edits stay unsaved
    face.answer(Answer::Ok);
    form.command(Command::Write);

    // The form is encoded afresh here, after the whole command, so upload, read-back and fields
    // must all agree.
    EXPECT_EQ(port.block, DeviceBlock(form));
    // STOREPAR goes once, as the command, and the block follows it whole.
    EXPECT_EQ(port.frames, (Lines{"STOREPAR", "GETPAR"}));
    EXPECT_EQ(face.linesStartingWith("ask Information"),
              Lines{"ask Information \"" + std::string(texts::kWriteSucceeded) + "\" -> Ok"});
    const Lines progress = face.linesStartingWith("setProgress");
    // One line for each byte of the block plus one at either end, the first 0 and the last 100.
    // The size is asserted first, as front() and back() need a filled list.
    ASSERT_EQ(progress.size(), 1u + kBlockSize + 1u);
    EXPECT_EQ(progress.front(), "setProgress 0");
    EXPECT_EQ(progress.back(), "setProgress 100");
    EXPECT_EQ(face.linesStartingWith("showProgress").back(), "showProgress 0");
    EXPECT_EQ(face.linesStartingWith("setStatus").back(), "setStatus \"število prebranih znakov: 257\"");
    // A pause after the command word and every byte of the block, each due at least the
    // module's gap after it.
    ASSERT_EQ(port.uploadGaps.size(), kBlockSize + 1);
    // Just a lower bound: longer pauses on a slow machine are accepted, shorter ones are not.
    for (auto gap : port.uploadGaps) EXPECT_GE(gap, protocol::kUploadByteGap);
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(form.commandEnabled(Command::Write));
}

TEST_F(FormTest, TheUploadRepaintsButTakesNoUserInput) {
    findModule();
    enterWritable();
    bool ran = false;
    // A click queued before the write: it may run in the waits of the read-back only.
    face.onNextPump([&] { ran = true; });
    face.answer(Answer::No);
    face.answer(Answer::Ok);
    // Taken before the command, so the difference counts the repaints of this write alone.
    const int before = face.paintOnlyPumps();
    form.textChanged(kPin, "1234");
    form.command(Command::Write);
    // Paint-only pumps leave the hook waiting, so it can still run later, once a pump that accepts
    // input comes in the read-back.
    EXPECT_TRUE(ran);
    // At least one repaint for each byte uploaded, which keeps the window drawn throughout.
    EXPECT_GE(face.paintOnlyPumps() - before, static_cast<int>(kBlockSize));
}

TEST_F(FormTest, ARefusedWriteNamesTheFieldAndSendsNothing) {
    struct Case {
        const char* gsm;
        const char* pin;
        const char* access;
        WriteRefusal refusal;
        Control field;
    };
    // Each row spoils one field and keeps those before it valid. In the second, kNumber1 passes
    // and the three-digit "123" is refused, so the message and the focus must belong to the PIN.
    const Case cases[] = {
        {"3864112", "1234", "5678", WriteRefusal::GsmNumber, Gsm(0)},
        {kNumber1, "123", "5678", WriteRefusal::Pin, kPin},
        {kNumber1, "1234", "", WriteRefusal::AccessCode, kAccessCode},
    };
    findModule();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pin);
        form.textChanged(Gsm(0), c.gsm);
        form.textChanged(kPin, c.pin);
        form.textChanged(kAccessCode, c.access);
        // Both records are emptied after the edits, so the lines and frames checked below come
        // from this Write and not from the previous row.
        face.clear();
        port.frames.clear();
        face.answer(Answer::Ok);
        form.command(Command::Write);
        EXPECT_EQ(face.linesStartingWith("ask"),
                  Lines{"ask Error \"" + std::string(texts::WriteRefusalText(c.refusal)) + "\" -> Ok"});
        EXPECT_EQ(face.linesStartingWith("focusForCorrection"), Lines{"focusForCorrection " + ControlName(c.field)});
        EXPECT_TRUE(port.frames.empty());
    }
}

TEST_F(FormTest, AWriteThatBreaksOffIsReportedFailedAndLeavesNoProgressBar) {
    findModule();
    enterWritable();
    // Makes the port fail part-way through the upload, after the command has begun and the
    // progress bar is in use.
    port.failWriteAt = 10;
    face.answer(Answer::No);
    face.answer(Answer::Ok);
    form.command(Command::Write);
    EXPECT_EQ(face.linesStartingWith("ask Error"),
              Lines{"ask Error \"" + std::string(texts::kWriteFailed) + "\" -> Ok"});
    const Lines status = face.linesStartingWith("setStatus");
    // Looked for anywhere in the record, not just at its end, since another status line may follow
    // the failure.
    EXPECT_NE(std::find(status.begin(), status.end(), "setStatus \"napaka pri pisanju v KAVLO-01\""), status.end());
    EXPECT_EQ(face.linesStartingWith("showProgress").back(), "showProgress 0");
}

TEST_F(FormTest, AReadShowsTheModulesBlockUnmodified) {
    findModule();
    // A configuration with its own number and PIN, so finding them in the form shows that they
    // came from the module.
    Configuration module = NewConfiguration();
    module.gsmNumber[0] = kNumber2;
    module.pin = "2468";
    const ParameterBlock block = EncodeParameterBlock(module, BlockMode::Device);
    // What the scripted module hands out on a read. The length is explicit because the block is
    // binary.
    port.block.assign(reinterpret_cast<const char*>(block.data()), block.size());
    // No answer is scripted: the form is unmodified, so the guard has nothing to ask.
    form.command(Command::Read);
    EXPECT_EQ(form.state(Gsm(0)).text, kNumber2);
    EXPECT_EQ(form.state(kPin).text, "2468");
    EXPECT_FALSE(form.modified());
    EXPECT_EQ(face.linesStartingWith("setStatus").back(), "setStatus \"število prebranih znakov: 257\"");
}

TEST_F(FormTest, AReadWithoutAnswerChangesNothingAndCancelSendsNothing) {
    findModule();
    // The edit makes the guard ask. No lets the read go ahead without saving, yet "11" must
    // survive, as no reply came to replace it.
    form.textChanged(kPin, "11");
    port.silent = true;
    face.answer(Answer::No);
    form.command(Command::Read);
    EXPECT_EQ(form.state(kPin).text, "11");
    EXPECT_EQ(face.linesStartingWith("setStatus").back(), "setStatus \"število prebranih znakov: 0\"");

    form.textChanged(kPin, "12");
    // Drops the frames of the first read, so an empty list means that Cancel stopped this one
    // before it sent anything.
    port.frames.clear();
    face.answer(Answer::Cancel);
    form.command(Command::Read);
    EXPECT_TRUE(port.frames.empty());
}

TEST_F(FormTest, TheVersionGoesToTheTitleAndAMessage) {
    findModule();
    face.answer(Answer::Ok);
    form.command(Command::Version);
    // The whole list is compared, so the title must be set exactly once, with the same 2.3 that
    // the message names.
    EXPECT_EQ(face.linesStartingWith("setLabel Title"),
              Lines{"setLabel Title \"Konfiguriranje parametrov KAVLO-01 v2.3\" plain"});
    EXPECT_EQ(face.linesStartingWith("ask"),
              Lines{"ask Plain \"\n\rVerzija programske opreme KAVLO-01 je 2.3\n\r\" -> Ok"});
}

TEST_F(FormTest, AfterAResetTheModuleMustBeFoundAgain) {
    findModule();
    face.answer(Answer::Ok);
    form.command(Command::Reset);
    EXPECT_EQ(face.linesStartingWith("ask"), Lines{"ask Plain \"" + std::string(texts::kResetDone) + "\" -> Ok"});
    EXPECT_FALSE(form.commandEnabled(Command::Write));
    EXPECT_TRUE(form.commandEnabled(Command::Search));
    // The bare prefix collects every label line: the port label is emptied first, then the title
    // loses its version.
    EXPECT_EQ(face.linesStartingWith("setLabel"),
              (Lines{"setLabel Port \"\" plain", "setLabel Title \"Konfiguriranje parametrov KAVLO-01\" plain"}));
}

TEST_F(FormTest, APortAnotherProgramHoldsIsNamedInTheStatus) {
    findModule();
    // Set after the module was found, so the port is refused to a form that already knows where
    // the module is.
    port.lockTaken = true;
    form.command(Command::Version);
    // rfind() with position 0 tests whether the line starts with this text; the reason after the
    // colon is left open.
    EXPECT_EQ(face.linesStartingWith("setStatus").back().rfind("setStatus \"COM1 (/dev/ttyS0): ", 0), 0u)
        << face.linesStartingWith("setStatus").back();
    EXPECT_TRUE(face.linesStartingWith("ask").empty());
}

TEST_F(FormTest, ACommandIsBusyWhileItWaitsAndIdleAfter) {
    findModule();
    // Shows that the hook ran at all. Otherwise the checks inside it could be skipped and the test
    // would still pass.
    bool checked = false;
    face.onNextPump([&] {
        checked = true;
        EXPECT_TRUE(form.busy());
        for (Command c : {Command::Search, Command::ChoosePort, Command::Write, Command::Read, Command::Version,
                          Command::Reset})
            EXPECT_FALSE(form.commandEnabled(c));
    });
    face.answer(Answer::Ok);
    form.command(Command::Version);
    EXPECT_TRUE(checked);
    // The animation is set before the window goes busy, and both come before anything else the
    // command shows.
    EXPECT_EQ(face.lines().front(), "setAnimation 1");
    EXPECT_EQ(face.lines().at(1), "setBusy 1");
    EXPECT_FALSE(form.busy());
}

TEST_F(FormTest, ExitDuringAReadEndsTheProgramOnceTheCommandHasFinished) {
    findModule();
    Configuration module = NewConfiguration();
    module.pin = "1357";
    const ParameterBlock block = EncodeParameterBlock(module, BlockMode::Device);
    port.block.assign(reinterpret_cast<const char*>(block.data()), block.size());
    // The first pump draws the busy window before the exchange; the second is the reply's wait.
    face.onNextPump([&] { face.onNextPump([&] { form.command(Command::Exit); }); });
    form.command(Command::Read);
    // command() has returned, but the program must still be running: ending it inside the read
    // would pull the form away from under the exchange.
    EXPECT_FALSE(face.ended());
    // Queued: the end comes once the event under way has unwound.
    EXPECT_EQ(face.linesStartingWith("startTimer Quit"), Lines{"startTimer Quit 0"});
    EXPECT_EQ(form.state(kPin).text, "1357");   // the read completed first
    // The test plays the timer itself; only this tick ends the program.
    form.timerTick(Timer::Quit);
    EXPECT_TRUE(face.ended());
}

TEST_F(FormTest, AboutNamesTheProgramAndItsVersion) {
    // No module is searched for first: About must work without one.
    face.answer(Answer::Ok);
    form.command(Command::About);
    EXPECT_EQ(face.linesStartingWith("ask"),
              Lines{"ask Plain \"\n\rKAVLO-01\n\rAvtor: razvojna ekipa Konfigurator KAVLO-01\n\r\n\r"
                    "Konfigurator KAVLO-01 v1.0.1\n\rProgram za nastavljanje GSM modula KAVLO-01\n\r\" -> Ok"});
}

}  // namespace
}  // namespace kavlo::form

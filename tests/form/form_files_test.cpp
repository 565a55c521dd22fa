// SPDX-License-Identifier: MIT
// The file commands on real files in a folder of the test's own: the extension by the
// dialog's filter, the replace question, short and missing files, and the unsaved-changes
// guard before New, Open and Exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "os/file_system.h"
#include "tests/form/form_fixture.h"
#include "texts/module_texts.h"

namespace kavlo::form {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Drives the form's file commands with scripted answers and file choices, and checks the outcome
// on disk, in the lines the face recorded and in the form's own state. Each test works in a folder
// under the system's temporary directory, emptied before and removed after it. Answers and choices
// are queued first and used up in order by the commands that follow, so a script has to match the
// questions exactly: one too few fails in the face, one too many in the base fixture's destructor.
class FormFilesTest : public FormTest {
protected:
    FormFilesTest() {
        // The running test's name is part of the folder's, so tests of this suite that run side by
        // side do not meet in one folder.
        folder_ = fs::temp_directory_path() /
                  ("kavlo-form-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was broken off may have left files here, and an old dom.kavlo would bring up
        // a replace question that no test scripted.
        Remove(folder_);
        fs::create_directories(folder_);
    }
    ~FormFilesTest() override { Remove(folder_); }

    // The files are written for their owner alone (they hold the PIN); on Windows that
    // leaves them read-only, which remove_all does not remove.
    static void Remove(const fs::path& folder) {
        // The destructor comes through here too, so errors go into a code that nobody reads; for a
        // folder that does not exist the loop simply has nothing to visit.
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }

    std::string name(const std::string& file) const { return TextOfPath(folder_ / PathFromText(file)); }
    static std::string contents(const std::string& file) {
        // Binary mode keeps Windows from translating line ends, so the result compares byte for
        // byte with a block. A file that cannot be opened reads as an empty string.
        std::ifstream in(PathFromText(file), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const std::string& file, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are written
        // before the next command looks at the file.
        std::ofstream(PathFromText(file), std::ios::binary) << bytes;
    }
    // Built afresh from the controls at each call, so it equals a saved file only while nothing
    // has been edited since the save.
    std::string blockText() const {
        const ParameterBlock block = form.buildBlock(BlockMode::File);
        return std::string(reinterpret_cast<const char*>(block.data()), block.size());
    }

    fs::path folder_;
};

TEST_F(FormFilesTest, TheFirstFilterAddsTheExtensionUnlessTheNameHasItTheSecondTakesTheNameAsItIs) {
    struct Case {
        std::string typed;
        int filter;
        std::string written;
    };
    // With filter 1 "dom" gains the extension, while "hiša.KAVLO" already has it, in capitals, and
    // stays as typed. With filter 2 nothing is added to "dom.txt".
    const Case cases[] = {{"dom", 1, "dom.kavlo"}, {"hiša.KAVLO", 1, "hiša.KAVLO"}, {"dom.txt", 2, "dom.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form.textChanged(kPin, "1234");
        face.clear();
        face.chooseFileAnswer(FileChoice{name(c.typed), c.filter});
        form.command(Command::Save);
        EXPECT_EQ(contents(name(c.written)), blockText());
        EXPECT_EQ(face.linesStartingWith("setCaption"), Lines{"setCaption \"" + c.written + "\""});
        EXPECT_FALSE(form.modified());
        // The dialog keeps the name and the filter for the next save.
        form.textChanged(kPin, "");
        // An empty choice is a cancelled dialog. The face keeps the request all the same, which is
        // how the proposal can be looked at without writing a file.
        face.chooseFileAnswer(std::nullopt);
        form.command(Command::Save);
        // The proposal is the name written, not the one typed: after "dom" it is the full path of
        // dom.kavlo.
        EXPECT_EQ(face.lastFileRequest()->fileName, name(c.written));
        EXPECT_EQ(face.lastFileRequest()->filterIndex, c.filter);
    }
}

TEST_F(FormFilesTest, AFileThatExistsIsReplacedOnlyOnYes) {
    const std::string file = name("dom.kavlo");
    put(file, "old");
    face.chooseFileAnswer(FileChoice{file, 1});
    face.answer(Answer::No);
    form.command(Command::Save);
    EXPECT_EQ(contents(file), "old");
    EXPECT_EQ(face.linesStartingWith("ask"),
              Lines{"ask Confirmation \"dom.kavlo konfiguracijska datoteka že obstaja.\n\rAli jo želiš zamenjati?\" -> No"});
    face.chooseFileAnswer(FileChoice{file, 1});
    face.answer(Answer::Yes);
    form.command(Command::Save);
    EXPECT_EQ(contents(file), blockText());
}

TEST_F(FormFilesTest, ANumberThatCannotBeReadEndsTheSaveBeforeItsDialog) {
    form.comboEdited(kRingCount, "x");
    face.answer(Answer::Ok);
    form.command(Command::Save);
    // The request is filled in by chooseFile, so an empty one shows that no dialog was opened.
    EXPECT_FALSE(face.lastFileRequest());
    ASSERT_EQ(face.linesStartingWith("ask Error").size(), 1u);
    EXPECT_TRUE(form.modified());
}

TEST_F(FormFilesTest, OpenSpreadsTheFileAndAShortOneIsToldButShown) {
    form.textChanged(Gsm(0), kNumber1);
    const std::string whole = blockText();
    const std::string file = name("kratka.kavlo");
    put(file, whole.substr(0, 100));
    face.answer(Answer::No);   // the guard: the edits may go
    face.chooseFileAnswer(FileChoice{file, 1});
    face.answer(Answer::Ok);   // the short file
    face.answer(Answer::Ok);   // its checksum
    form.command(Command::Open);
    // The order counts: first the file's length is complained of, then the checksum of what was
    // read.
    EXPECT_EQ(face.linesStartingWith("ask Error"),
              (Lines{"ask Error \"" + std::string(texts::kFileReadError) + "\" -> Ok",
                     "ask Error \"" + std::string(texts::kParameterError) + "\" -> Ok"}));
    EXPECT_EQ(form.state(Gsm(0)).text, kNumber1);   // within the first 100 bytes
    EXPECT_EQ(face.linesStartingWith("setCaption").back(), "setCaption \"kratka.kavlo\"");
    EXPECT_FALSE(form.modified());
    // A save now proposes the file opened.
    face.chooseFileAnswer(std::nullopt);
    form.command(Command::Save);
    EXPECT_EQ(face.lastFileRequest()->fileName, file);
}

TEST_F(FormFilesTest, AFileThatCannotBeReadChangesNothing) {
    form.textChanged(kPin, "99");
    face.answer(Answer::No);
    face.chooseFileAnswer(FileChoice{name("ni.kavlo"), 1});
    face.answer(Answer::Ok);
    form.command(Command::Open);
    EXPECT_EQ(face.linesStartingWith("ask Error"),
              Lines{"ask Error \"" + std::string(texts::kFileReadError) + "\" -> Ok"});
    // No at the guard only lets the command go on; the edits stay until a file has really been
    // read.
    EXPECT_EQ(form.state(kPin).text, "99");
}

TEST_F(FormFilesTest, TheGuardAsksBeforeNewOpenAndExit) {
    struct Case {
        Command command;
        Answer answer;
        bool goesOn;
    };
    const Case cases[] = {
        {Command::New, Answer::Cancel, false},  {Command::New, Answer::No, true},
        {Command::Open, Answer::Cancel, false}, {Command::Exit, Answer::Cancel, false},
        {Command::Exit, Answer::No, true},
    };
    for (const Case& c : cases) {
        // Command and answer in one number, so a failure names its row of the table.
        SCOPED_TRACE(static_cast<int>(c.command) * 10 + static_cast<int>(c.answer));
        // Two different texts make sure of a real change: after a Cancel the box still holds
        // "123", and the same text again would count as an echo.
        form.textChanged(kPin, "12");
        form.textChanged(kPin, "123");
        face.clear();
        face.answer(c.answer);
        form.command(c.command);
        // The face was cleared after the edits, so the first line shows that the question comes
        // before anything else the command does.
        EXPECT_EQ(face.lines().front(),
                  "ask Confirmation \"Konfiguracija ni shranjena.\n\rAli jo želiš shraniti zdaj?\" -> " +
                      std::string(c.answer == Answer::No ? "No" : "Cancel"));
        EXPECT_EQ(form.modified(), !c.goesOn);
        // Only New empties the box; an Exit that goes on leaves the text as it was.
        EXPECT_EQ(form.state(kPin).text, c.goesOn && c.command == Command::New ? "" : "123");
        EXPECT_EQ(face.ended(), c.goesOn && c.command == Command::Exit);
    }
}

TEST_F(FormFilesTest, YesSavesFirstAndACancelledSaveKeepsTheEdits) {
    form.textChanged(kPin, "12");
    face.answer(Answer::Yes);
    // Yes leads into the save, and cancelling its dialog calls off the New as well.
    face.chooseFileAnswer(std::nullopt);
    form.command(Command::New);
    EXPECT_EQ(form.state(kPin).text, "12");
    EXPECT_TRUE(form.modified());

    face.answer(Answer::Yes);
    face.chooseFileAnswer(FileChoice{name("pred-novo"), 1});
    form.command(Command::New);
    EXPECT_EQ(form.state(kPin).text, "");
    EXPECT_FALSE(form.modified());
    // Only the size is compared, because New has already emptied the controls that blockText would
    // read.
    EXPECT_EQ(contents(name("pred-novo.kavlo")).size(), kBlockSize);
    EXPECT_EQ(face.linesStartingWith("setCaption").back(), "setCaption \"\"");
}

TEST_F(FormFilesTest, CloseAsksAsExitDoesAndLetsTheWindowGo) {
    form.textChanged(kPin, "1");
    face.answer(Answer::Cancel);
    EXPECT_FALSE(form.closeRequested());
    // The Cancel left the edits unsaved, so the second request asks again.
    face.answer(Answer::No);
    EXPECT_TRUE(form.closeRequested());
    // Once allowed, the window's own close comes back without a question.
    EXPECT_TRUE(form.closeRequested());
}

}  // namespace
}  // namespace kavlo::form

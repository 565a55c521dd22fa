// SPDX-License-Identifier: MIT
// The entry rules as the face sees them: filters, the GSM cascade, the system recipients,
// listen-in, the stepper, pastes, and the record made from and shown on the controls.
#include <gtest/gtest.h>

#include "config/field_conversion.h"
#include "texts/cp1250_text.h"
#include "tests/form/form_fixture.h"

namespace kavlo::form {
namespace {

using Lines = std::vector<std::string>;

// Feeds the form the events a window would send and checks both the state it keeps and the lines
// it draws. Text rules run at once in textChanged, while the rules behind the tick boxes wait for
// mouseUp or focusLeft, so clicked alone can leave a state that a rule corrects later. A complete
// GSM number opens the controls that depend on it, and a test that expects those open enters the
// number first. Questions need an answer queued beforehand; where none is queued, the test also
// proves that nothing was asked.
TEST_F(FormTest, StartShowsANewConfigurationUnmodifiedWithTheModuleCommandsClosed) {
    RecordingFace fresh;
    Form started(fresh, port, "1.0.1");
    started.start();
    EXPECT_EQ(started.state(kCallMinutes).text, "1");
    EXPECT_EQ(started.state(kRingCount).text, "1");
    EXPECT_TRUE(started.state(SystemTo(0)).checked);
    EXPECT_FALSE(started.state(SystemTo(0)).enabled);
    EXPECT_TRUE(started.state(Gsm(0)).enabled);
    EXPECT_FALSE(started.state(Gsm(1)).enabled);
    EXPECT_EQ(started.state(OfInput(FieldId::LongDelay, 7)).text, "1s");
    EXPECT_FALSE(started.modified());
    for (Command c : {Command::Write, Command::Read, Command::Version, Command::Reset, Command::Help})
        EXPECT_FALSE(started.commandEnabled(c));
    for (Command c : {Command::New, Command::Open, Command::Save, Command::Exit, Command::Search,
                      Command::ChoosePort, Command::About})
        EXPECT_TRUE(started.commandEnabled(c));
    // Every control was drawn once in each of its three states.
    EXPECT_EQ(fresh.linesStartingWith("setText ").size(), static_cast<std::size_t>(kControlCount));
    EXPECT_EQ(fresh.linesStartingWith("setEnabled ").size(), static_cast<std::size_t>(kControlCount));
    EXPECT_EQ(fresh.linesStartingWith("setModifiedMarker"), Lines{"setModifiedMarker 0"});
}

TEST_F(FormTest, FiltersRewriteTheBoxWithTheCaretWhereTheFirstRemovedCharacterStood) {
    struct Case {
        Control control;
        std::string typed;
        std::string shown;
        int caret;
    };
    // In "12a4" the letter at index 2 is dropped and the caret stands at 2. In "Vlom v hišo" the
    // letter at index 9 is replaced, not dropped, so the caret stands behind it at 10; in "čšž"
    // all three are replaced and it ends at 3.
    const Case cases[] = {
        {kPin, "12a4", "124", 2},
        {kAccessCode, "x9", "9", 0},
        {OfInput(FieldId::Message, 0), "Vlom v hišo", "Vlom v hiso", 10},
        {OfInput(FieldId::Message, 0), "čšž", "csz", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form.textChanged(OfInput(FieldId::Message, 0), "");   // inputs open only after number 1
        face.clear();
        form.textChanged(c.control, c.typed);
        EXPECT_EQ(face.linesStartingWith("setText"),
                  Lines{"setText " + ControlName(c.control) + " \"" + c.shown + "\" caret " + std::to_string(c.caret)});
        EXPECT_EQ(form.state(c.control).text, c.shown);
        // The face's own change event for the rewritten text is an echo: nothing happens.
        face.clear();
        // The text equals what the form already holds, so it draws nothing; otherwise a rewrite
        // and its change event could go on answering each other.
        form.textChanged(c.control, c.shown);
        EXPECT_TRUE(face.lines().empty());
    }
}

TEST_F(FormTest, TheFirstChangeShowsTheModifiedMarkerOnce) {
    form.textChanged(kPin, "1");
    form.textChanged(kPin, "12");
    form.textChanged(kCallMinutes, "3");
    // The comparison is with all lines, so it also shows that text which passes the filters is not
    // drawn back into its box.
    EXPECT_EQ(face.lines(), Lines{"setModifiedMarker 1"});
    EXPECT_TRUE(form.modified());
}

TEST_F(FormTest, NumberOneOpensNumberTwoItsSystemBoxAndTheInputs) {
    form.textChanged(Gsm(0), "3864112345");   // ten digits: not yet a number
    EXPECT_FALSE(form.state(Gsm(1)).enabled);
    EXPECT_FALSE(form.state(OfInput(FieldId::Message, 0)).enabled);
    face.clear();
    form.textChanged(Gsm(0), kNumber1);
    // Indexes count from 0: gsmNumber[1] is the box for number 2, while systemMessageTo[0] and
    // sendTo[0] belong to number 1.
    const Lines expectedStart = {"setEnabled gsmNumber[1] 1", "setEnabled systemMessageTo[0] 1",
                                 "setEnabled input[0].sendTo[0] 1"};
    // Stops the test here when there are fewer lines, since begin() + 3 would otherwise run past
    // the end.
    ASSERT_GE(face.lines().size(), expectedStart.size());
    EXPECT_EQ(Lines(face.lines().begin(), face.lines().begin() + 3), expectedStart);
    for (int n = 0; n < kInputs; ++n) {
        EXPECT_TRUE(form.state(SendTo(n, 0)).enabled);
        // The second recipient of each input waits for number 2, just as the box for number 3
        // does.
        EXPECT_FALSE(form.state(SendTo(n, 1)).enabled);
        for (FieldId id : {FieldId::Message, FieldId::RepeatAlert, FieldId::RepeatCancel, FieldId::LongDelay})
            EXPECT_TRUE(form.state(OfInput(id, n)).enabled);
    }
    EXPECT_FALSE(form.state(Gsm(2)).enabled);
}

TEST_F(FormTest, ClearingANumberClosesWhatFollowsItButNumberOneKeepsItsTick) {
    form.textChanged(Gsm(0), kNumber1);
    form.textChanged(Gsm(1), kNumber2);
    form.clicked(SystemTo(1), true);
    form.mouseUp(SystemTo(1));
    form.clicked(SendTo(3, 1), true);
    // Both must be open before the clearing, or finding them closed afterwards would prove
    // nothing.
    ASSERT_TRUE(form.state(Gsm(2)).enabled);
    ASSERT_TRUE(form.state(SendTo(3, 1)).enabled);

    // Only number 1 is cleared. Number 2 still has its text, yet its system tick goes and its
    // recipients close, because its own box is closed.
    form.textChanged(Gsm(0), "");
    EXPECT_TRUE(form.state(SystemTo(0)).checked);    // number 1 keeps its tick
    EXPECT_FALSE(form.state(SystemTo(0)).enabled);
    EXPECT_FALSE(form.state(SystemTo(1)).checked);
    EXPECT_FALSE(form.state(SystemTo(1)).enabled);
    EXPECT_FALSE(form.state(Gsm(1)).enabled);
    // Number 2's box keeps its text, closed; what follows it closes in the cascade.
    EXPECT_EQ(form.state(Gsm(1)).text, kNumber2);
    EXPECT_FALSE(form.state(SendTo(3, 1)).enabled);
    EXPECT_FALSE(form.state(OfInput(FieldId::Message, 3)).enabled);
}

TEST_F(FormTest, TheLastSystemRecipientIsTickedAgainOnReleaseAndOnLeavingIt) {
    form.textChanged(Gsm(0), kNumber1);
    // Both ways of leaving the box run through the same steps; the first round ends with the box
    // ticked again, which is where the second has to start.
    for (auto leave : {&Form::mouseUp, &Form::focusLeft}) {
        face.clear();
        face.answer(Answer::Ok);
        form.clicked(SystemTo(0), false);
        (form.*leave)(SystemTo(0));
        EXPECT_TRUE(form.state(SystemTo(0)).checked);
        EXPECT_EQ(face.linesStartingWith("ask Warning").size(), 1u);
    }
}

TEST_F(FormTest, UntickingTheLastRecipientWarnsAndTicksItAgain) {
    face.answer(Answer::Ok);
    // No number is entered, so this box is closed, but the form applies the rule to the click all
    // the same.
    form.clicked(SystemTo(0), false);
    form.mouseUp(SystemTo(0));
    EXPECT_EQ(face.linesStartingWith("ask"),
              Lines{"ask Warning \"OPOZORILO: Dstop do sistemskih funkcij mora biti omogočen vsaj na eni GSM "
                    "številki!\" -> Ok"});
    // The untick came from the user and is not drawn; only the form's own correction is.
    EXPECT_EQ(face.linesStartingWith("setChecked"), Lines{"setChecked systemMessageTo[0] 1"});

    // With number 2 ticked, number 1 may go.
    form.textChanged(Gsm(0), kNumber1);
    form.textChanged(Gsm(1), kNumber2);
    // Number 2 has to be ticked before number 1 is unticked. No answer is queued for this part, so
    // a warning would fail the test.
    form.clicked(SystemTo(1), true);
    form.mouseUp(SystemTo(1));
    form.clicked(SystemTo(0), false);
    form.mouseUp(SystemTo(0));
    EXPECT_FALSE(form.state(SystemTo(0)).checked);
}

TEST_F(FormTest, TheDuplicateBoxSharesNumberOnesRuleOnReleaseOnly) {
    form.clicked(SystemTo(0), false);   // as a block may leave it: nobody ticked
    face.clear();
    form.focusLeft(kDuplicate);
    EXPECT_TRUE(face.linesStartingWith("ask").empty());
    face.answer(Answer::Ok);
    // Releasing the mouse on the duplicate box runs the check for number 1, which ticks
    // systemMessageTo[0] again; leaving the box by focus does not.
    form.mouseUp(kDuplicate);
    EXPECT_TRUE(form.state(SystemTo(0)).checked);
}

TEST_F(FormTest, ListenInOpensAndClosesTheRingCount) {
    form.clicked(kListenIn, false);
    EXPECT_TRUE(form.state(kRingCount).enabled);   // the rule follows on release or leaving
    form.mouseUp(kListenIn);
    EXPECT_FALSE(form.state(kRingCount).enabled);
    form.clicked(kListenIn, true);
    form.focusLeft(kListenIn);
    EXPECT_TRUE(form.state(kRingCount).enabled);
}

TEST_F(FormTest, ComboEditsAndPicksAreChangesOfTheUser) {
    form.comboEdited(kRingCount, "7");
    EXPECT_TRUE(form.modified());
    // The first activation takes back the modified mark but not the edit: the ring count still
    // reads 7 at the end.
    form.firstActivation();
    EXPECT_FALSE(form.modified());
    // The delay is a choice of two texts kept as a flag: "10s" sets longDelay, while a new
    // configuration shows "1s".
    form.comboPicked(OfInput(FieldId::LongDelay, 2), "10s");
    EXPECT_TRUE(form.modified());
    EXPECT_TRUE(form.configuration().input[2].longDelay);
    EXPECT_EQ(form.configuration().ringCount, 7);
}

TEST_F(FormTest, TheStepperStaysWithinOneToFifteen) {
    // At the lower limit the step changes nothing, so it does not count as an edit either.
    form.stepped(kCallMinutes, -1);
    EXPECT_EQ(form.state(kCallMinutes).text, "1");
    EXPECT_FALSE(form.modified());
    form.stepped(kCallMinutes, 1);
    // A stepped value starts in the form, not in the box, so here the form has to draw it.
    EXPECT_EQ(face.shownText(kCallMinutes), "2");
    EXPECT_TRUE(form.modified());
    form.textChanged(kCallMinutes, "15");
    form.stepped(kCallMinutes, 1);
    EXPECT_EQ(form.state(kCallMinutes).text, "15");
    // An empty box steps as if it held 1, so one step up gives 2.
    form.textChanged(kCallMinutes, "");
    form.stepped(kCallMinutes, 1);
    EXPECT_EQ(form.state(kCallMinutes).text, "2");
}

TEST_F(FormTest, APasteKeepsWhatTheBoxsRulesLetThrough) {
    // Plus sign, blanks, brackets and hyphen go, and the eleven digits of a complete number
    // remain.
    EXPECT_EQ(form.pasteFit(Gsm(2), "+386 (41) 123-456"), "38641123456");
    EXPECT_EQ(form.pasteFit(kPin, "12 34"), "1234");
    EXPECT_EQ(form.pasteFit(OfInput(FieldId::Message, 5), "Požar v kleti"), "Pozar v kleti");
    // The ring count has no filter for letters; "1x" is refused only when the configuration is
    // read from the controls.
    EXPECT_EQ(form.pasteFit(kRingCount, "1x"), "1x");
}

TEST_F(FormTest, ARecordShownRunsTheRulesAndReadsBackAsTheBoxesShapedIt) {
    Configuration shown = NewConfiguration();
    shown.gsmNumber[0] = kNumber1;
    shown.pin = "4321";
    // The record holds its text in code page 1250. The box turns č into c as it does for typed
    // text, so the message reads back as "Kljuc" and not as it went in.
    shown.input[4].message = texts::Utf8ToCp1250("Ključ");
    shown.input[4].sendTo[0] = true;
    shown.listenIn = false;
    form.show(shown);
    // Showing a record runs the same rules as typing: number 1 opens number 2, and listen-in
    // turned off closes the ring count.
    EXPECT_TRUE(form.state(Gsm(1)).enabled);
    EXPECT_FALSE(form.state(kRingCount).enabled);
    const Configuration read = form.configuration();
    EXPECT_EQ(read.input[4].message, "Kljuc");
    EXPECT_EQ(read.gsmNumber[0], kNumber1);
    EXPECT_EQ(read.pin, "4321");
    EXPECT_TRUE(read.input[4].sendTo[0]);
    EXPECT_EQ(face.shownText(OfInput(FieldId::Message, 4)), "Kljuc");
}

TEST_F(FormTest, ANumberThatCannotBeReadNamesItsField) {
    form.comboEdited(kRingCount, "ab");
    try {
        form.configuration();
        // Reached only when the bad number was accepted without an exception.
        FAIL() << "no ConversionError";
    } catch (const ConversionError& error) {
        // Looks for the field's name alone, so the rest of the message may change its wording.
        EXPECT_NE(std::string(error.what()).find("število zvonenj"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace kavlo::form

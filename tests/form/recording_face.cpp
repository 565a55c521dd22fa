// SPDX-License-Identifier: MIT
#include "tests/form/recording_face.h"

#include <gtest/gtest.h>

#include "form/form.h"

namespace kavlo::form {

namespace {

// Stands in for the window: calls from the form become lines of text, and its questions are
// answered from queues the test filled. ask, chooseFile and pickPort each take the front of their
// own queue and record the question together with its answer; an empty queue fails the test but
// still returns a neutral answer, so the form can finish. Latest texts, last requests and counters
// are kept beside the lines. Tests compare lines literally, so a changed word or blank here
// changes what they must expect.
const char* CommandName(Command command) {
    // There is no default, so a compiler that warns about unhandled enumerators points here when
    // one is added; the "?" below is for a value outside the list.
    switch (command) {
        case Command::New: return "New";
        case Command::Open: return "Open";
        case Command::Save: return "Save";
        case Command::Exit: return "Exit";
        case Command::Search: return "Search";
        case Command::ChoosePort: return "ChoosePort";
        case Command::Write: return "Write";
        case Command::Read: return "Read";
        case Command::Version: return "Version";
        case Command::Reset: return "Reset";
        case Command::Help: return "Help";
        case Command::About: return "About";
    }
    return "?";
}

const char* KindName(MessageKind kind) {
    switch (kind) {
        case MessageKind::Plain: return "Plain";
        case MessageKind::Information: return "Information";
        case MessageKind::Warning: return "Warning";
        case MessageKind::Error: return "Error";
        case MessageKind::Confirmation: return "Confirmation";
    }
    return "?";
}

const char* AnswerName(Answer answer) {
    switch (answer) {
        case Answer::None: return "None";
        case Answer::Ok: return "Ok";
        case Answer::Cancel: return "Cancel";
        case Answer::Yes: return "Yes";
        case Answer::No: return "No";
        case Answer::Abort: return "Abort";
        case Answer::Retry: return "Retry";
    }
    return "?";
}

// Tones are written mostly as colours: a port label recorded after a successful search has navy
// behind its text.
const char* ToneName(Tone tone) {
    switch (tone) {
        case Tone::Plain: return "plain";
        case Tone::FoundBySearch: return "navy";
        case Tone::FoundByHand: return "green";
        case Tone::NotFound: return "red";
    }
    return "?";
}

const char* LabelName(Label label) {
    switch (label) {
        case Label::Title: return "Title";
        case Label::Port: return "Port";
        case Label::PortReasons: return "PortReasons";
    }
    return "?";
}

// Nothing is escaped, so an expected line holds the same quotes and line breaks as the text
// itself. An empty text still shows, as a pair of quotes.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// Built from the field's row and its place, for example gsmNumber[1] or input[0].sendTo[0].
std::string ControlName(Control control) { return Field{&RowOf(control.id), control.place}.path(); }

void RecordingFace::setText(Control control, std::string_view text, std::optional<int> caret) {
    std::string line = "setText " + ControlName(control) + " " + Quoted(text);
    // Tests whether a caret was given, not its value: position 0 is a real one and is written.
    if (caret) line += " caret " + std::to_string(*caret);
    record(line);
    const int index = ControlIndex(control);
    // A control drawn before has its entry overwritten, so there is at most one for each control
    // and shownText finds the latest text.
    for (auto& [i, shown] : texts_)
        if (i == index) {
            shown = std::string(text);
            return;
        }
    texts_.emplace_back(index, std::string(text));
}

// Gives what the form drew, not what the user typed. A control never drawn and one drawn empty
// both give an empty string.
std::string RecordingFace::shownText(Control control) const {
    for (const auto& [i, shown] : texts_)
        if (i == ControlIndex(control)) return shown;
    return {};
}

void RecordingFace::setChecked(Control control, bool checked) {
    record("setChecked " + ControlName(control) + " " + (checked ? "1" : "0"));
}

void RecordingFace::setEnabled(Control control, bool enabled) {
    record("setEnabled " + ControlName(control) + " " + (enabled ? "1" : "0"));
}

void RecordingFace::focusForCorrection(Control control) { record("focusForCorrection " + ControlName(control)); }

void RecordingFace::setCommandEnabled(Command command, bool enabled) {
    record(std::string("setCommandEnabled ") + CommandName(command) + " " + (enabled ? "1" : "0"));
}

void RecordingFace::setModifiedMarker(bool shown) { record(std::string("setModifiedMarker ") + (shown ? "1" : "0")); }

void RecordingFace::setCaption(std::string_view fileName) { record("setCaption " + Quoted(fileName)); }

void RecordingFace::setLabel(Label label, std::string_view text, Tone tone, std::string_view tooltip) {
    std::string line = std::string("setLabel ") + LabelName(label) + " " + Quoted(text) + " " + ToneName(tone);
    // Left out when empty, so a line without this part means that no tooltip was given.
    if (!tooltip.empty()) line += " tooltip " + Quoted(tooltip);
    record(line);
}

void RecordingFace::setStatus(const StatusText& status) {
    std::string line = "setStatus " + Quoted(status.text);
    if (!status.shortened.empty()) line += " shortened " + Quoted(status.shortened);
    if (!status.details.empty()) line += " details " + Quoted(status.details);
    record(line);
}

void RecordingFace::showProgress(bool shown) { record(std::string("showProgress ") + (shown ? "1" : "0")); }

void RecordingFace::setProgress(int percent) { record("setProgress " + std::to_string(percent)); }

void RecordingFace::setBusy(bool busy) { record(std::string("setBusy ") + (busy ? "1" : "0")); }

void RecordingFace::setAnimation(bool playing) { record(std::string("setAnimation ") + (playing ? "1" : "0")); }

// Counted without a line, so the number of steps does not disturb tests that compare all lines.
void RecordingFace::advanceAnimation() { ++animationSteps_; }

// The buttons are ignored: a scripted answer is not checked against those the question offers.
Answer RecordingFace::ask(MessageKind kind, std::string_view text, Buttons) {
    Answer answer = Answer::None;
    if (answers_.empty()) {
        // Marks the test as failed but does not leave the function; the form gets Answer::None and
        // runs on.
        ADD_FAILURE() << "unscripted question: " << text;
    } else {
        answer = answers_.front();
        answers_.pop_front();
    }
    record(std::string("ask ") + KindName(kind) + " " + Quoted(text) + " -> " + AnswerName(answer));
    return answer;
}

std::optional<FileChoice> RecordingFace::chooseFile(const FileRequest& request) {
    // Kept before the queue is looked at, so the request can be examined after a cancelled dialog
    // too.
    lastFileRequest_ = request;
    // Two kinds of empty meet here: an empty entry in the queue is a scripted cancel, an empty
    // queue is a failure. Both are recorded as "cancel".
    std::optional<FileChoice> choice;
    if (files_.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << request.title;
    } else {
        choice = files_.front();
        files_.pop_front();
    }
    record("chooseFile " + Quoted(request.title) + " proposed " + Quoted(request.fileName) + " filter " +
           std::to_string(request.filterIndex) + " -> " +
           (choice ? Quoted(choice->fileName) + " filter " + std::to_string(choice->filterIndex) : "cancel"));
    return choice;
}

std::optional<int> RecordingFace::pickPort(const PortPick& pick) {
    lastPortPick_ = pick;
    std::optional<int> port;
    if (ports_.empty()) {
        ADD_FAILURE() << "unscripted port picker";
    } else {
        port = ports_.front();
        ports_.pop_front();
    }
    // The number is written as a port name, so 1 gives "COM1".
    record("pickPort -> " + (port ? "COM" + std::to_string(*port) : std::string("cancel")));
    return port;
}

void RecordingFace::pump(Pump what) {
    // Nothing the user does may happen during a paint-only pump, so the queued actions stay where
    // they are for a later full pump.
    if (what == Pump::PaintOnly) {
        ++paintOnlyPumps_;
        return;
    }
    // The user's actions scripted by now, each once; one they queue waits for the next pump.
    std::deque<std::function<void()>> due;
    // Looping over actions_ itself would break as soon as an action queued another, since adding
    // to a deque invalidates its iterators.
    due.swap(actions_);
    for (std::function<void()>& action : due) action();
}

void RecordingFace::startTimer(Timer timer, std::chrono::milliseconds delay) {
    // No clock runs: the delay is only written down in milliseconds, and a test calls timerTick
    // itself when the time is to be up.
    record(std::string("startTimer ") + (timer == Timer::Search ? "Search " : "Quit ") + std::to_string(delay.count()));
}

void RecordingFace::stopTimer(Timer timer) {
    record(std::string("stopTimer ") + (timer == Timer::Search ? "Search" : "Quit"));
}

void RecordingFace::endProgram() {
    // Only a flag and a line; control returns to the form, and the test goes on to check the end.
    ended_ = true;
    record("endProgram");
}

// The prefix sets how fine the search is: "ask" finds every question, "ask Error" only the errors.
// The lines are copies in the order recorded, and with no match the list is empty, so front and
// back need a match first.
std::vector<std::string> RecordingFace::linesStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines_)
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

}  // namespace kavlo::form

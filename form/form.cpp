// SPDX-License-Identifier: MIT
// The form's frame: its table of controls, start-up, the modified flag and caption, busy
// and idle, guarded commands and the end of the program.
#include "form/form.h"

#include <utility>

#include "config/panel_states.h"
#include "form/busy_scope.h"

namespace kavlo::form {

namespace {

// The controls of the system settings first, then each input's.
enum SystemSlot { kGsmSlot = 0, kSystemToSlot = kGsmSlot + kGsmNumbers, kDuplicateSlot = kSystemToSlot + kGsmNumbers,
                  kListenInSlot, kRingCountSlot, kCallMinutesSlot, kPinSlot, kAccessCodeSlot, kFirstInputSlot };
constexpr int kInputSlots = kGsmNumbers + 4;   // message, recipients, repeats, delay

}  // namespace

int ControlIndex(Control control) {
    const int n = control.place.input;
    const int k = control.place.gsm;
    const int input = kFirstInputSlot + n * kInputSlots;
    switch (control.id) {
        case FieldId::GsmNumber: return kGsmSlot + k;
        case FieldId::SystemMessageTo: return kSystemToSlot + k;
        case FieldId::DuplicateSystemMessages: return kDuplicateSlot;
        case FieldId::ListenIn: return kListenInSlot;
        case FieldId::RingCount: return kRingCountSlot;
        case FieldId::CallMinutes: return kCallMinutesSlot;
        case FieldId::Pin: return kPinSlot;
        case FieldId::AccessCode: return kAccessCodeSlot;
        case FieldId::Message: return input;
        case FieldId::SendTo: return input + 1 + k;
        case FieldId::RepeatAlert: return input + 1 + kGsmNumbers;
        case FieldId::RepeatCancel: return input + 2 + kGsmNumbers;
        case FieldId::LongDelay: return input + 3 + kGsmNumbers;
    }
    return 0;
}

const std::array<Control, kControlCount>& AllControls() {
    static const std::array<Control, kControlCount> all = [] {
        std::array<Control, kControlCount> controls{};
        auto put = [&controls](Control control) { controls[static_cast<std::size_t>(ControlIndex(control))] = control; };
        for (int k = 0; k < kGsmNumbers; ++k) {
            put({FieldId::GsmNumber, {-1, k}});
            put({FieldId::SystemMessageTo, {-1, k}});
        }
        for (FieldId id : {FieldId::DuplicateSystemMessages, FieldId::ListenIn, FieldId::RingCount,
                           FieldId::CallMinutes, FieldId::Pin, FieldId::AccessCode})
            put({id});
        for (int n = 0; n < kInputs; ++n) {
            for (FieldId id : {FieldId::Message, FieldId::RepeatAlert, FieldId::RepeatCancel, FieldId::LongDelay})
                put({id, {n, -1}});
            for (int k = 0; k < kGsmNumbers; ++k) put({FieldId::SendTo, {n, k}});
        }
        return controls;
    }();
    return all;
}

Form::Form(Face& face, WindowPort& port, std::string programVersion)
    : face_(face), port_(port), programVersion_(std::move(programVersion)) {
    port_.setWaitHook([this](bool userInput) { waitSlice(userInput); });
}

Form::~Form() { port_.setWaitHook({}); }

void Form::start() {
    // The controls as they are built: only GSM number 1 and the options open, until the
    // numbers entered open the rest; then the values of a new configuration, set without
    // the entry rules, which they already satisfy.
    for (const Control& control : AllControls()) {
        ControlState& state = slot(control);
        state = {};
        switch (control.id) {
            case FieldId::GsmNumber: state.enabled = control.place.gsm == 0; break;
            case FieldId::SystemMessageTo:
            case FieldId::Message:
            case FieldId::SendTo:
            case FieldId::RepeatAlert:
            case FieldId::RepeatCancel:
            case FieldId::LongDelay: state.enabled = false; break;
            default: break;
        }
    }
    const Configuration fresh = NewConfiguration();
    for (int k = 0; k < kGsmNumbers; ++k) slot({FieldId::SystemMessageTo, {-1, k}}).checked = fresh.systemMessageTo[k];
    slot({FieldId::DuplicateSystemMessages}).checked = fresh.duplicateSystemMessages;
    slot({FieldId::ListenIn}).checked = fresh.listenIn;
    slot({FieldId::RingCount}).text = std::to_string(fresh.ringCount);
    slot({FieldId::RingCount}).enabled = EnableStates(fresh).ringCountOpen;
    slot({FieldId::CallMinutes}).text = std::to_string(fresh.callMinutes);
    for (int n = 0; n < kInputs; ++n) slot({FieldId::LongDelay, {n, -1}}).text = "1s";
    for (const Control& control : AllControls()) {
        const ControlState& state = slot(control);
        face_.setText(control, state.text);
        face_.setChecked(control, state.checked);
        face_.setEnabled(control, state.enabled);
    }

    commandsEnabled_.fill(true);
    commandsEnabled_[static_cast<std::size_t>(Command::Help)] = false;
    for (int c = 0; c <= static_cast<int>(Command::About); ++c)
        face_.setCommandEnabled(static_cast<Command>(c), commandsEnabled_[static_cast<std::size_t>(c)]);
    // The start-up state holds from here on, also for a window never activated.
    setModuleCommandsEnabled(false);
    modified_ = false;
    face_.setModifiedMarker(false);
}

// ---------------------------------------------------------------- controls

ControlState& Form::slot(Control control) { return controls_[static_cast<std::size_t>(ControlIndex(control))]; }

const ControlState& Form::state(Control control) const {
    return controls_[static_cast<std::size_t>(ControlIndex(control))];
}

void Form::setText(Control control, std::string text, std::optional<int> caret) {
    slot(control).text = std::move(text);
    face_.setText(control, slot(control).text, caret);
}

void Form::setChecked(Control control, bool checked) {
    ControlState& state = slot(control);
    if (state.checked == checked) return;
    state.checked = checked;
    face_.setChecked(control, checked);
}

void Form::setEnabled(Control control, bool enabled) {
    ControlState& state = slot(control);
    if (state.enabled == enabled) return;
    state.enabled = enabled;
    face_.setEnabled(control, enabled);
}

// ---------------------------------------------------------------- flag, caption, status

void Form::markModified() {
    if (modified_) return;
    modified_ = true;
    face_.setModifiedMarker(true);
}

void Form::clearModified() {
    if (!modified_) return;
    modified_ = false;
    face_.setModifiedMarker(false);
}

void Form::setCaption(std::string_view fileName) { face_.setCaption(fileName); }

void Form::setStatus(std::string text, std::string shortened, std::string details) {
    status_ = {std::move(text), std::move(shortened), std::move(details)};
    face_.setStatus(status_);
}

bool Form::commandEnabled(Command command) const { return commandsEnabled_[static_cast<std::size_t>(command)]; }

void Form::setCommandsEnabled(std::initializer_list<Command> commands, bool enabled) {
    for (Command command : commands) {
        bool& current = commandsEnabled_[static_cast<std::size_t>(command)];
        if (current == enabled) continue;
        current = enabled;
        face_.setCommandEnabled(command, enabled);
    }
}

void Form::setModuleCommandsEnabled(bool enabled) {
    setCommandsEnabled({Command::Write, Command::Read, Command::Version, Command::Reset}, enabled);
}

// ---------------------------------------------------------------- busy and idle

BusyScope::BusyScope(Form& form, Ending ending) : form_(form), ending_(ending) {
    ++form_.busyDepth_;
    form_.face_.setAnimation(true);
    form_.face_.setBusy(true);
    form_.setCommandsEnabled({Command::Search, Command::ChoosePort}, false);
    form_.setModuleCommandsEnabled(false);
    // The label, the menu and the animation are drawn before the blocking work starts.
    form_.face_.pump(Pump::All);
    // The search goes from port to port and holds none.
    if (ending_ == Ending::Idle && !form_.port_.holdsLock()) heldLock_ = form_.port_.holdLock();
}

BusyScope::~BusyScope() {
    if (heldLock_) form_.port_.releaseLock();
    --form_.busyDepth_;
    Face& face = form_.face_;
    if (ending_ == Ending::SearchEnded) {
        face.setAnimation(false);
        form_.setCommandsEnabled({Command::Search, Command::ChoosePort}, true);
        face.setBusy(false);
        return;
    }
    // A command that failed because of the port (gone, taken, no permission) says so,
    // not only that the module did not answer.
    const OpenFailure failure = form_.port_.lastOpenFailure();
    if (failure.reason != OpenFailure::Reason::None)
        form_.setStatus(texts::DescribePortFailure(form_.port_.port(), failure));
    face.setAnimation(false);
    // An upload that an error ended leaves no progress bar behind.
    face.showProgress(false);
    face.setBusy(false);
    form_.setCommandsEnabled({Command::Search, Command::ChoosePort}, true);
    form_.setModuleCommandsEnabled(true);
    face.pump(Pump::All);
}

// ---------------------------------------------------------------- commands

void Form::runGuarded(const std::function<void()>& step) {
    {
        ++commandDepth_;
        try {
            step();
        } catch (const std::exception& error) {
            face_.ask(MessageKind::Error, error.what());
        }
        --commandDepth_;
    }
    // An exit chosen while this command waited for the module ends the program now that
    // the command has finished, its result message included.
    quitIfPending();
}

void Form::command(Command command) {
    runGuarded([this, command] {
        switch (command) {
            case Command::New: newConfiguration(); break;
            case Command::Open: open(); break;
            case Command::Save: save(); break;
            case Command::Exit: exit(); break;
            case Command::Search: search(); break;
            case Command::ChoosePort: choosePort(); break;
            case Command::Write: write(); break;
            case Command::Read: read(); break;
            case Command::Version: queryFirmwareVersion(VersionNotice::MessageBox); break;
            case Command::Reset: reset(); break;
            case Command::Help: break;
            case Command::About: about(); break;
        }
    });
}

void Form::firstActivation() {
    if (activated_) return;
    activated_ = true;
    clearModified();
    setModuleCommandsEnabled(false);
}

void Form::timerTick(Timer timer) {
    switch (timer) {
        case Timer::Search:
            runGuarded([this] {
                face_.stopTimer(Timer::Search);
                // The search's busy state ends with the scan, however it ends; the version
                // query, if the module was found, has already enabled the module commands.
                const std::unique_ptr<BusyScope> search = std::move(pendingSearch_);
                findDevice();
            });
            break;
        case Timer::Quit:
            // Another exchange or command began meanwhile; it ends us later.
            if (exchangeDepth_ > 0 || commandDepth_ > 0 || !quitPending_) return;
            quitPending_ = false;
            endProgram();
            break;
    }
}

// ---------------------------------------------------------------- the end of the program

bool Form::closeRequested() {
    if (closingAllowed_) return true;
    bool end = false;
    runGuarded([this, &end] { end = exitMayEndNow(); });
    if (!end) return false;
    // The program ends with its window, the last one.
    closingAllowed_ = true;
    return true;
}

void Form::requestQuitAfterExchange() {
    quitPending_ = true;
    quitIfPending();
}

void Form::quitIfPending() {
    // A menu command still running (a write whose read-back has returned) goes on to its
    // end first; runGuarded calls again when it is done. The end is queued, so the caller
    // unwinds first and nothing it still uses is gone.
    if (exchangeDepth_ > 0 || commandDepth_ > 0 || !quitPending_) return;
    face_.startTimer(Timer::Quit, std::chrono::milliseconds(0));
}

void Form::endProgram() {
    closingAllowed_ = true;
    face_.endProgram();
}

}  // namespace kavlo::form

// SPDX-License-Identifier: MIT
// The face of the window: what a toolkit (Qt, Win32) does for the form, and the events it
// hands on. The form (form/form.h) holds the window's behaviour, the configuration as the
// user typed it and the busy state; a face draws controls, asks questions and forwards
// what the user did, nothing more. Every text crosses here as UTF-8.
//
// The controls of the panels are named by the configuration's fields (config/fields.h):
// the GSM number 2's box is {FieldId::GsmNumber, {-1, 1}}, input 3's message
// {FieldId::Message, {2, -1}}, the listen-in box {FieldId::ListenIn}, the call minutes'
// box with its stepper {FieldId::CallMinutes}.
//
// A face calls the form from its event handlers (FaceEvents below), also while the form
// waits inside one of its own calls: a face's pump() runs the window's queued events, and
// they may reach the form again (Exit during a read). A text event that brings the text
// the form already holds is the echo of a setText and does nothing, so a face need not
// tell its own changes from the user's.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/fields.h"

namespace kavlo::form {

// A control of the panels: a field of the record at its place.
struct Control {
    FieldId id;
    FieldPlace place{};

    bool operator==(const Control& other) const {
        return id == other.id && place.input == other.place.input && place.gsm == other.place.gsm;
    }
};

// The menu's commands, in the menu's order.
enum class Command {
    New, Open, Save, Exit,                                    // Datoteka
    Search, ChoosePort, Write, Read, Version, Reset,          // Konfiguracija
    Help, About,                                              // Pomoč (Help stays hidden)
};

// The labels above the panels.
enum class Label {
    Title,         // "Konfiguriranje parametrov KAVLO-01", with " v<version>" once known
    Port,          // the link: searching, found on COMn, not connected
    PortReasons,   // why ports could not be opened, in full and selectable; hidden when empty
};

// How the link label is coloured. The face makes each tone readable on its scheme.
enum class Tone {
    Plain,           // the scheme's text colour (searching, and a cleared label)
    FoundBySearch,   // navy
    FoundByHand,     // green
    NotFound,        // red
};

// A status text. `text` is shown when it fits the bar; otherwise `shortened`, cut in the
// middle with an ellipsis where even that is too long (empty: `text` as far as it goes).
// `details`, the whole of a text that may be shortened, is the bar's tooltip and its
// accessible description. A text equal to the last one is news all the same (a second
// read of as many characters): the face tells a screen reader again.
struct StatusText {
    std::string text;
    std::string shortened;
    std::string details;
};

enum class MessageKind {
    Plain,          // OK button, the program's title as caption (module answers, About)
    Information,
    Warning,
    Error,
    Confirmation,
};

// The buttons of a question, and the one pressed.
enum class Buttons { Ok, YesNo, YesNoCancel, AbortRetry };
enum class Answer { None, Ok, Cancel, Yes, No, Abort, Retry };   // None: closed

struct FileRequest {
    bool save = false;
    std::string title;
    std::vector<std::string> filters;   // "KAVLO-01 konfiguracijske datoteke (*.kavlo)", ...
    int filterIndex = 1;                // 1-based, as the list is numbered for the user
    std::string fileName;               // proposed: the dialog's last name
};

struct FileChoice {
    std::string fileName;   // as the system names it, UTF-8 (files/ turns it into a path)
    int filterIndex = 1;    // the entry the user left selected, 1-based
};

// The port picker ("Select Serial Port"): the ports that opened, and below them those that
// exist but did not, with why.
struct PortEntry {
    int number = 0;            // COM number
    std::string device;        // the device behind it, shown beside "COMn"
    std::string unavailable;   // empty: can be chosen; else why it cannot be opened
};
struct PortPick {
    std::vector<PortEntry> ports;
    int current = 0;           // the COM number selected when the dialog opens, if listed
};

// What the face's pump runs of the window's waiting events.
enum class Pump {
    All,         // everything, the user's input too (a command's reply wait)
    PaintOnly,   // repaint, timers and the desktop's "responding?" ping; no user input
                 // (the upload and the scan, where the window takes no input)
};

enum class Timer {
    Search,   // the search's delay before the scan, so the label and animation show first
    Quit,     // zero delay: ends the program once the event under way has unwound
};

class Face {
public:
    virtual ~Face() = default;

    // ---- the panels' controls
    // A text and, where given, the caret (0-based, in characters). The face's text event
    // that follows is an echo.
    virtual void setText(Control control, std::string_view text, std::optional<int> caret = std::nullopt) = 0;
    virtual void setChecked(Control control, bool checked) = 0;
    virtual void setEnabled(Control control, bool enabled) = 0;
    // After a refused write: the control takes what the user types next, its text selected.
    virtual void focusForCorrection(Control control) = 0;

    // ---- the window
    virtual void setCommandEnabled(Command command, bool enabled) = 0;
    virtual void setModifiedMarker(bool shown) = 0;
    // "" gives the program's title alone, else "Konfigurator KAVLO-01 - [<fileName>]".
    virtual void setCaption(std::string_view fileName) = 0;
    // `tooltip`: the device behind the port, or the reasons in full.
    virtual void setLabel(Label label, std::string_view text, Tone tone = Tone::Plain,
                          std::string_view tooltip = {}) = 0;
    // The text of a device operation; the control under the pointer may show its own hint
    // meanwhile, and this comes back when it leaves.
    virtual void setStatus(const StatusText& status) = 0;
    virtual void showProgress(bool shown) = 0;
    virtual void setProgress(int percent) = 0;                      // 0..100
    // Busy: the wait cursor. The animation is separate: the upload stops it for the
    // progress bar while the window stays busy.
    virtual void setBusy(bool busy) = 0;
    virtual void setAnimation(bool playing) = 0;
    virtual void advanceAnimation() = 0;                            // a wait's slice passed

    // ---- questions
    virtual Answer ask(MessageKind kind, std::string_view text, Buttons buttons = Buttons::Ok) = 0;
    virtual std::optional<FileChoice> chooseFile(const FileRequest& request) = 0;
    // The COM number chosen, none when cancelled.
    virtual std::optional<int> pickPort(const PortPick& pick) = 0;

    // ---- the event loop
    // Runs the window's waiting events once and returns.
    virtual void pump(Pump what) = 0;
    // One shot: FaceEvents::timerTick(timer) after `delay`; starting a running timer
    // starts it anew.
    virtual void startTimer(Timer timer, std::chrono::milliseconds delay) = 0;
    virtual void stopTimer(Timer timer) = 0;
    // Closes the window without asking (the form has asked); the program ends with it.
    virtual void endProgram() = 0;
};

// What a face hands on to the form: its event handlers call these. Form implements it.
class FaceEvents {
public:
    virtual ~FaceEvents() = default;

    virtual void command(Command command) = 0;
    // An edit box's text (typed, pasted, deleted, or set by the form: then an echo).
    virtual void textChanged(Control control, std::string_view text) = 0;
    // A check box the user toggled (mouse or space bar); code's setChecked reports none.
    virtual void clicked(Control control, bool checked) = 0;
    // The mouse released over a check box, and the focus leaving a check box for another
    // control: the rules that follow a box run then.
    virtual void mouseUp(Control control) = 0;
    virtual void focusLeft(Control control) = 0;
    // A combo box's text typed by the user, or an item picked from its list.
    virtual void comboEdited(Control control, std::string_view text) = 0;
    virtual void comboPicked(Control control, std::string_view text) = 0;
    // The stepper beside the call minutes' box: +1 up, -1 down.
    virtual void stepped(Control control, int steps) = 0;
    // What a paste too long for its box keeps before it is cut to fit: the characters the
    // box's rules let through.
    virtual std::string pasteFit(Control control, std::string_view pasted) const = 0;
    // The window's close button (or the desktop's logoff): true lets the window close now.
    virtual bool closeRequested() = 0;
    // The window activated for the first time.
    virtual void firstActivation() = 0;
    virtual void timerTick(Timer timer) = 0;
};

}  // namespace kavlo::form

// SPDX-License-Identifier: MIT
// The window's behaviour, the same under every face: what each menu command does and in
// which order, the entry rules' cascade over the panels, the configuration as the user
// typed it, the modified flag, busy and idle, the search with its delay, and the end of
// the program after an exchange. A face (form/face.h) draws it and forwards its events;
// the port (form/window_port.h) carries the exchanges.
//
// The form holds every control's state: its text (UTF-8) or tick, and whether it is open
// to the user. A text reaches the form once, from the face; the record and the block are
// made from the form's state, never read back from a toolkit's widgets.
#pragma once

#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/parameter_block.h"
#include "config/write_rules.h"
#include "form/face.h"
#include "form/window_port.h"
#include "protocol/getpar_reply.h"

namespace kavlo::form {

inline constexpr std::string_view kProgramTitle = "Konfigurator KAVLO-01";
inline constexpr std::string_view kTitleLabelText = "Konfiguriranje parametrov KAVLO-01";
inline constexpr std::string_view kSearchingText = "iščem KAVLO-01 ...";
inline constexpr std::string_view kConnectedText = "KAVLO-01 je priključen na COM";
inline constexpr std::string_view kReadCountText = "število prebranih znakov: ";
inline constexpr std::string_view kWrittenCountText = "število zapisanih znakov: ";
// The search's delay: the label, the menu and the animation show before the scan blocks.
inline constexpr std::chrono::milliseconds kSearchDelay{1000};

// The panels' controls: 14 of the system settings, 8 for each input.
inline constexpr int kControlCount = 2 * kGsmNumbers + 6 + kInputs * (kGsmNumbers + 4);
// A control's place in the form's table, 0 to kControlCount - 1.
int ControlIndex(Control control);
// Every control, in the table's order.
const std::array<Control, kControlCount>& AllControls();

class BusyScope;

// One control's state as the form holds it.
struct ControlState {
    std::string text;       // edit and combo boxes, UTF-8
    bool checked = false;   // check boxes
    bool enabled = true;
};

class Form final : public FaceEvents {
public:
    // `programVersion` for About. The face and the port outlive the form.
    Form(Face& face, WindowPort& port, std::string programVersion);
    ~Form() override;

    // Once the face has built its controls: every control gets its state (a new
    // configuration) and the commands their start-up states.
    void start();

    // ---- FaceEvents
    void command(Command command) override;
    void textChanged(Control control, std::string_view text) override;
    void clicked(Control control, bool checked) override;
    void mouseUp(Control control) override;
    void focusLeft(Control control) override;
    void comboEdited(Control control, std::string_view text) override;
    void comboPicked(Control control, std::string_view text) override;
    void stepped(Control control, int steps) override;
    std::string pasteFit(Control control, std::string_view pasted) const override;
    bool closeRequested() override;
    void firstActivation() override;
    void timerTick(Timer timer) override;

    // ---- what the face and the tests may look at
    const ControlState& state(Control control) const;
    bool modified() const { return modified_; }
    bool busy() const { return busyDepth_ > 0; }
    bool exchangeRunning() const { return exchangeDepth_ > 0; }
    bool commandEnabled(Command command) const;
    const std::string& statusText() const { return status_.text; }

    // ---- the steps the menu commands are made of, for a face's own entry points
    // The record as the panels hold it. Throws ConversionError when a number text cannot
    // be read; changes nothing.
    Configuration configuration() const;
    ParameterBlock buildBlock(BlockMode mode) const { return EncodeParameterBlock(configuration(), mode); }
    // Resets the panels as New does, then spreads `bytes` (cut or extended to 256 bytes).
    // False when it did not complete: the guard refused the reset, or decoding stopped at
    // a damaged message (its error has been shown).
    bool applyBlock(BlockMode mode, std::string_view bytes);
    // Open's steps after the dialog: also for the file named on the command line.
    void openFile(const std::string& fileName);
    // Each control as `configuration` has it; the entry rules run as for typed texts.
    void show(const Configuration& configuration);

    // Runs `step` as a menu command runs: an exception that ends it is shown in a message
    // box, and an exit asked for meanwhile ends the program after it.
    void runGuarded(const std::function<void()>& step);

    // A box's state changed without the user (a toolkit's own code set it): the form
    // takes it as it is, without rules. A face whose boxes change only through the form
    // never calls these.
    void syncChecked(Control control, bool checked) { slot(control).checked = checked; }
    void syncText(Control control, std::string_view text) { slot(control).text = std::string(text); }

    // ---- the modified flag, the caption, the status
    void markModified();
    void clearModified();
    void setCaption(std::string_view fileName);
    void setStatus(std::string text, std::string shortened = {}, std::string details = {});
    void setModuleCommandsEnabled(bool enabled);   // write, read, version, reset

    // ---- the menu commands' steps, unguarded: an exception goes to the caller
    bool save();                 // true when the file was written
    void open();
    bool newConfiguration();     // true when the panels were reset
    void exit();
    void write();
    void read();
    void reset();
    void about();
    // How the version query tells the version it found: the title label only (after a
    // search or a manual choice), or the label and a message box (the menu's query).
    enum class VersionNotice { LabelOnly, MessageBox };
    void queryFirmwareVersion(VersionNotice notice);
    void search();               // the label and busy state now, the scan after its timer
    void findDevice();           // the scan itself
    void choosePort();
    // Exit chosen while an exchange waits: the program ends once it has returned.
    void requestQuitAfterExchange();
    // The file dialogs as the form last asked for them and what was chosen since.
    const FileRequest& openDialog() const { return openDialog_; }
    const FileRequest& saveDialog() const { return saveDialog_; }

private:
    friend class BusyScope;

    void setCommandsEnabled(std::initializer_list<Command> commands, bool enabled);
    // ---- controls
    ControlState& slot(Control control);
    void setText(Control control, std::string text, std::optional<int> caret = std::nullopt);
    void setChecked(Control control, bool checked);
    void setEnabled(Control control, bool enabled);

    // ---- the entry rules (form_rules.cpp)
    // A text of the panels changed: the flag, the box's filter, and for GSM numbers the
    // cascade from this number on.
    void enterText(Control control, std::string text);
    void applyFilter(Control control);
    void applyGsmStates(int k);
    void applyRingCountState();
    bool anySystemRecipient() const;
    bool checkSystemRecipients();
    void checkBoxRule(Control control);   // what a mouse-up or leaving a box runs
    WriteRefusal refusalBeforeWrite() const;
    void clearUnavailableRecipients();

    // ---- the file commands (form_files.cpp)
    bool unsavedChangesGuard();
    bool exitMayEndNow();

    // ---- the device commands (form_device.cpp)
    std::string readBackAfterWrite();
    protocol::GetparReply askForBlock();
    // The exchanges, counted so that an exit chosen meanwhile waits for them.
    protocol::CommandResult sendCommand(std::string_view word);
    bool sendParameters(std::string_view block);
    void sendCommandTwice(std::string_view word, const std::function<void(const std::string&)>& onReply);
    void waitSlice(bool userInput);

    // ---- the search and the manual choice (form_discovery.cpp)
    void showLinkStatus(std::string_view text, Tone tone, std::string_view device = {});
    void showPortReasons(const std::string& reasons);
    void tellUnopenablePorts();

    // ---- the end of the program
    void quitIfPending();
    void endProgram();

    Face& face_;
    WindowPort& port_;
    std::string programVersion_;
    std::array<ControlState, kControlCount> controls_{};   // by ControlIndex (form.cpp)
    std::array<bool, 12> commandsEnabled_{};
    bool modified_ = false;
    bool activated_ = false;
    int busyDepth_ = 0;
    int exchangeDepth_ = 0;
    int commandDepth_ = 0;
    bool quitPending_ = false;
    bool closingAllowed_ = false;
    StatusText status_;
    std::unique_ptr<BusyScope> pendingSearch_;   // busy from the search's command to its scan
    // Each dialog keeps its own filter and last name; a save proposes the file last opened.
    FileRequest openDialog_;
    FileRequest saveDialog_;
};

}  // namespace kavlo::form

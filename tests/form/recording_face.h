// SPDX-License-Identifier: MIT
// A face for the form's tests: every call is one line of a transcript, questions and file
// and port dialogs take scripted answers, and the user's actions scripted for a wait run
// when the form pumps the window's events (all of them: a paint-only pump runs none).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form/face.h"

namespace kavlo::form {

// "gsmNumber[0]", "input[2].sendTo[1]": a control by its field's path.
std::string ControlName(Control control);

class RecordingFace final : public Face {
public:
    void setText(Control control, std::string_view text, std::optional<int> caret) override;
    void setChecked(Control control, bool checked) override;
    void setEnabled(Control control, bool enabled) override;
    void focusForCorrection(Control control) override;
    void setCommandEnabled(Command command, bool enabled) override;
    void setModifiedMarker(bool shown) override;
    void setCaption(std::string_view fileName) override;
    void setLabel(Label label, std::string_view text, Tone tone, std::string_view tooltip) override;
    void setStatus(const StatusText& status) override;
    void showProgress(bool shown) override;
    void setProgress(int percent) override;
    void setBusy(bool busy) override;
    void setAnimation(bool playing) override;
    void advanceAnimation() override;
    Answer ask(MessageKind kind, std::string_view text, Buttons buttons) override;
    std::optional<FileChoice> chooseFile(const FileRequest& request) override;
    std::optional<int> pickPort(const PortPick& pick) override;
    void pump(Pump what) override;
    void startTimer(Timer timer, std::chrono::milliseconds delay) override;
    void stopTimer(Timer timer) override;
    void endProgram() override;

    // ---- the script
    void answer(Answer next) { answers_.push_back(next); }
    void chooseFileAnswer(std::optional<FileChoice> next) { files_.push_back(std::move(next)); }
    void pickPortAnswer(std::optional<int> next) { ports_.push_back(next); }
    // Runs at the next pump that takes the user's input.
    void onNextPump(std::function<void()> action) { actions_.push_back(std::move(action)); }

    // ---- what was recorded
    const std::vector<std::string>& lines() const { return lines_; }
    // The lines that begin with `prefix` ("ask", "setEnabled input[0]"), in order.
    std::vector<std::string> linesStartingWith(std::string_view prefix) const;
    void clear() { lines_.clear(); }
    bool ended() const { return ended_; }
    bool questionsLeft() const { return !answers_.empty() || !files_.empty() || !ports_.empty(); }
    int paintOnlyPumps() const { return paintOnlyPumps_; }
    int animationSteps() const { return animationSteps_; }
    const std::optional<FileRequest>& lastFileRequest() const { return lastFileRequest_; }
    const std::optional<PortPick>& lastPortPick() const { return lastPortPick_; }
    // The texts and ticks as the face shows them after the form's calls.
    std::string shownText(Control control) const;

private:
    void record(std::string line) { lines_.push_back(std::move(line)); }

    std::vector<std::string> lines_;
    std::deque<Answer> answers_;
    std::deque<std::optional<FileChoice>> files_;
    std::deque<std::optional<int>> ports_;
    std::deque<std::function<void()>> actions_;
    std::vector<std::pair<int, std::string>> texts_;
    bool ended_ = false;
    int paintOnlyPumps_ = 0;
    int animationSteps_ = 0;
    std::optional<FileRequest> lastFileRequest_;
    std::optional<PortPick> lastPortPick_;
};

}  // namespace kavlo::form

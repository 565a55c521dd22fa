// SPDX-License-Identifier: MIT
// The Windows face of the configurator's window: the main window TForm1 drawn with the
// Win32 API and the common controls. Its controls carry the IDs of win32/control_ids.h;
// its geometry is given in pixels at 96 DPI and scaled to the monitor the window is on.
#pragma once

#include <windows.h>

#include "form/face.h"

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string_view>
#include <vector>
#include <string>

namespace kavlo::win32 {

// What the PIN and access-code boxes show for each digit while they are not being edited.
inline constexpr wchar_t kMaskCharacter = L'\x25CF';   // black circle

class MainWindow final : public form::Face {
public:
    // Registers the window class and creates the window, hidden.
    static MainWindow* Create(HINSTANCE instance);
    HWND handle() const { return window_; }
    HACCEL accelerators() const { return accelerators_; }
    // The form the window's events go to; set before the window is shown.
    void setEvents(form::FaceEvents* events) { events_ = events; }
    void show(int how);

    // ---- form::Face (main_window_face.cpp)
    void setText(form::Control control, std::string_view text, std::optional<int> caret) override;
    void setChecked(form::Control control, bool checked) override;
    void setEnabled(form::Control control, bool enabled) override;
    void focusForCorrection(form::Control control) override;
    void setCommandEnabled(form::Command command, bool enabled) override;
    void setModifiedMarker(bool shown) override;
    void setCaption(std::string_view fileName) override;
    void setLabel(form::Label label, std::string_view text, form::Tone tone, std::string_view tooltip) override;
    void setStatus(const form::StatusText& status) override;
    void showProgress(bool shown) override;
    void setProgress(int percent) override;
    void setBusy(bool busy) override;
    void setAnimation(bool playing) override;
    void advanceAnimation() override {}
    form::Answer ask(form::MessageKind kind, std::string_view text, form::Buttons buttons) override;
    std::optional<form::FileChoice> chooseFile(const form::FileRequest& request) override;
    std::optional<int> pickPort(const form::PortPick& pick) override;
    void pump(form::Pump what) override;
    void startTimer(form::Timer timer, std::chrono::milliseconds delay) override;
    void stopTimer(form::Timer timer) override;
    void endProgram() override;

private:
    explicit MainWindow(HWND window) : window_(window) {}
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CheckBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void buildMenu();
    void buildControls();
    HWND add(const wchar_t* className, const std::string& text, int id, DWORD style, DWORD exStyle = 0);
    void place(HWND control, int x, int y, int width, int height, int font);
    void layOut();
    void makeFonts();
    int scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }
    void showHintOf(HWND control);
    void showStatusText(const std::string& text);
    // The form's events from the controls' notifications; true when one was handed on.
    bool forward(int id, int code, HWND control);
    form::FaceEvents* events_ = nullptr;
    bool activated_ = false;
    std::string status_;   // the device operations' text, back when a hint leaves
    HBRUSH colours(HWND control, HDC dc, bool editable);

    HWND window_;
    HMENU menu_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HWND tooltip_ = nullptr;
    UINT dpi_ = 96;
    // Fonts by their pixel height at 96 DPI; the layout's table names them so.
    std::map<int, HFONT> fonts_;
    struct Placement {
        HWND control;
        RECT at;   // left, top, width, height at 96 DPI
        int font;  // pixel height at 96 DPI, 0 for the control's own
    };
    std::vector<Placement> placements_;
    struct Edge {
        RECT at;     // left, top, width, height at 96 DPI
        UINT sides;  // DrawEdge's BF_ flags
    };
    std::vector<Edge> edges_;
    std::map<HWND, std::string> hints_;
    HWND hintShown_ = nullptr;
    COLORREF linkColour_ = 0;
    bool linkSystemColour_ = true;
    bool modifiedShown_ = false;
    bool busy_ = false;
    HBRUSH silver_ = nullptr;
    HBRUSH white_ = nullptr;
};

}  // namespace kavlo::win32

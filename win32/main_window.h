// SPDX-License-Identifier: MIT
// The Windows face of the configurator's window: the main window TForm1 drawn with the
// Win32 API and the common controls. Its controls carry the IDs of win32/control_ids.h;
// its geometry is given in pixels at 96 DPI and scaled to the monitor the window is on.
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <vector>
#include <string>

namespace kavlo::win32 {

class MainWindow {
public:
    // Registers the window class and creates the window, hidden.
    static MainWindow* Create(HINSTANCE instance);
    HWND handle() const { return window_; }
    HACCEL accelerators() const { return accelerators_; }
    void show(int how);

    // What the window shows, in UTF-8.
    void setText(int id, const std::string& text);
    std::string text(int id) const;
    void setChecked(int id, bool checked);
    void setEnabled(int id, bool enabled);
    void setCommandEnabled(int menuId, bool enabled);
    void setModifiedShown(bool shown);
    void setCaption(const std::string& caption);
    void setStatus(const std::string& text);
    void setLinkColour(COLORREF colour, bool systemColour);
    void setProgress(bool shown, int position);
    void setAnimation(bool playing);
    void setBusyCursor(bool busy);

private:
    explicit MainWindow(HWND window) : window_(window) {}
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void buildMenu();
    void buildControls();
    HWND add(const wchar_t* className, const std::string& text, int id, DWORD style, DWORD exStyle = 0);
    void place(HWND control, int x, int y, int width, int height, int font);
    void layOut();
    void makeFonts();
    int scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }
    void showHintOf(HWND control);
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

// SPDX-License-Identifier: MIT
#include "win32/port_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "win32/control_ids.h"

namespace kavlo::win32 {

namespace {

// Pixels at 96 DPI, scaled to the monitor's DPI.
constexpr int kClientWidth = 268;
constexpr int kClientHeight = 168;
// These RECTs hold left, top, width and height, not four edges: OK starts at 162, 15 and is 95
// wide and 33 high. Child passes them on to CreateWindowExW in that order.
constexpr RECT kOk{162, 15, 95, 33};
constexpr RECT kCancel{162, 54, 95, 33};
constexpr RECT kGroup{10, 5, 134, 156};
constexpr int kButtonFont = 14;
constexpr int kGroupFont = 17;

// Shared by PickPortDialog, which owns it on its stack, and the dialog procedure, which finds it
// through DWLP_USER. `ports` is borrowed from the caller, `chosen` is written only on OK, and the
// fonts live from Build to WM_DESTROY.
struct DialogState {
    const std::vector<int>* ports;
    int selected;
    std::optional<int> chosen;
    HFONT bold = nullptr;
    HFONT plain = nullptr;
};

// The negative height asks for a character height without the internal leading. At 144 DPI a size
// of 14 becomes -21. The caller owns the font and has to delete it.
HFONT Font(int pixels, UINT dpi, bool bold) {
    return CreateFontW(-MulDiv(pixels, static_cast<int>(dpi), 96), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                       FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, L"MS Shell Dlg 2");
}

// Creates one control with position and size scaled from 96 DPI: a left of 162 becomes 243 at 144
// DPI. For a child window the HMENU argument carries the control id.
HWND Child(HWND dialog, const wchar_t* className, const wchar_t* text, int id, DWORD style, const RECT& at,
           UINT dpi, HFONT font) {
    auto scaled = [dpi](LONG pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };
    HWND control = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, scaled(at.left),
                                   scaled(at.top), scaled(at.right), scaled(at.bottom), dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    // A new control draws with the system font until it is given one. It keeps only the handle, so
    // the font has to outlive its use.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// Runs once, from WM_INITDIALOG. The order of creation is the Tab order, and the WS_GROUP styles
// depend on it as well.
void Build(HWND dialog, DialogState& state) {
    const UINT dpi = GetDpiForWindow(dialog);
    state.bold = Font(kButtonFont, dpi, true);
    state.plain = Font(kGroupFont, dpi, false);
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(state.bold), FALSE);
    // The radio buttons follow their group box in the Tab order, the buttons come after.
    Child(dialog, WC_BUTTONW, L"Serial Port", kradioCom, BS_GROUPBOX, kGroup, dpi, state.plain);
    const int count = static_cast<int>(state.ports->size());
    // The items share the group's height below its caption evenly, as a radio group lays them out.
    const int inner = kGroup.bottom - 24;
    for (int i = 0; i < count; ++i) {
        const int port = (*state.ports)[static_cast<std::size_t>(i)];
        const std::wstring caption = L"COM" + std::to_wstring(port);
        const RECT at{kGroup.left + 10, kGroup.top + 20 + i * inner / std::max(count, 1), kGroup.right - 20, 24};
        // The id is derived from the port number, so the OK handler can find each button again
        // without a table.
        HWND radio = Child(dialog, WC_BUTTONW, caption.c_str(), RadioComPort(port),
                           BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), at, dpi, state.plain);
        // When `selected` is not among the ports, no button is checked and OK yields no port.
        if (port == state.selected) SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    }
    // WS_GROUP here ends the radio group begun by the first port, which keeps arrow keys and
    // automatic unchecking among the ports.
    Child(dialog, WC_BUTTONW, L"OK", kOKBtn, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, kOk, dpi, state.bold);
    Child(dialog, WC_BUTTONW, L"Cancel", kCancelBtn, BS_PUSHBUTTON | WS_TABSTOP, kCancel, dpi, state.bold);

    // The client area's size, centred on the screen.
    RECT frame{0, 0, MulDiv(kClientWidth, static_cast<int>(dpi), 96), MulDiv(kClientHeight, static_cast<int>(dpi), 96)};
    // Grows the client size by border and caption. The left and top edges move below zero, so the
    // size has to be taken as a difference.
    AdjustWindowRectExForDpi(&frame, GetWindowLongW(dialog, GWL_STYLE), FALSE, GetWindowLongW(dialog, GWL_EXSTYLE),
                             dpi);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
}

INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores the pointer; some messages reach the procedure earlier.
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        state = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        Build(dialog, *state);
        // OK has the focus at first.
        SetFocus(GetDlgItem(dialog, kOKBtn));
        // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kOKBtn) {
            // At most one automatic radio button of a group is checked. With none checked,
            // `chosen` stays empty although the dialog ends with IDOK.
            for (int port : *state->ports)
                if (IsDlgButtonChecked(dialog, RadioComPort(port)) == BST_CHECKED) state->chosen = port;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == kCancelBtn) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // Guards against a dialog destroyed before its state was attached.
        if (state != nullptr) {
            DeleteObject(state->bold);
            DeleteObject(state->plain);
        }
        break;
    }
    return FALSE;
}

}  // namespace

// Blocks until the dialog has closed, which is why the state and the borrowed `ports` can be
// passed by address.
std::optional<int> PickPortDialog(HWND owner, const std::vector<int>& ports, int selected) {
    // A template without controls: the dialog makes its own, in pixels, when it starts.
    struct alignas(4) Template {
        // Windows reads menu, class and title as a run of WORDs directly behind DLGTEMPLATE, so
        // their order is fixed. Zero stands for no menu and for the standard dialog class; the
        // title's 18 characters and NUL fill the array.
        DLGTEMPLATE dialog;
        WORD menu = 0;
        WORD windowClass = 0;
        wchar_t title[19] = L"Select Serial Port";
    } layout{};
    // A dialog border and no title-bar buttons.
    layout.dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    // A starting size in dialog units; Build replaces it with the scaled pixel size.
    layout.dialog.cx = 100;
    layout.dialog.cy = 60;
    DialogState state{&ports, selected, std::nullopt};
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &layout.dialog, owner, Procedure,
                                                   reinterpret_cast<LPARAM>(&state));
    // Cancel and a dialog that could not be created both end here.
    if (result != IDOK) return std::nullopt;
    return state.chosen;
}

}  // namespace kavlo::win32

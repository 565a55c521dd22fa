// SPDX-License-Identifier: MIT
// kavlo01.exe: the configurator's window on Windows.
#include <windows.h>

#include <commctrl.h>

#include "win32/main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    auto* window = kavlo::win32::MainWindow::Create(instance);
    if (window == nullptr) return 1;
    window->show(show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        HWND top = GetAncestor(message.hwnd, GA_ROOT);
        if (top == window->handle() && TranslateAcceleratorW(top, window->accelerators(), &message)) continue;
        // Tab, the arrows and the mnemonics between the window's controls.
        if (top != nullptr && IsDialogMessageW(top, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

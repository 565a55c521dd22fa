// SPDX-License-Identifier: MIT
// kavlo01.exe: the configurator's window on Windows. A file named on the command line
// (the .kavlo type's "open") is opened as Odpri konfiguracijo opens it.
#include <windows.h>

#include <commctrl.h>

#include "form/form.h"
#include "os/program_arguments.h"
#include "program_version.h"
#include "win32/main_window.h"
#include "win32/seam_port.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    auto* window = kavlo::win32::MainWindow::Create(instance);
    if (window == nullptr) return 1;
    kavlo::win32::SeamPort port;
    kavlo::form::Form form(*window, port, kavlo::kProgramVersion);
    window->setEvents(&form);
    form.start();
    window->show(show);
    const std::vector<std::string> arguments = kavlo::ProgramArguments(0, nullptr);
    if (arguments.size() > 1) form.runGuarded([&] { form.openFile(arguments[1]); });
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        HWND top = GetAncestor(message.hwnd, GA_ROOT);
        if (top == window->handle() && TranslateAcceleratorW(top, window->accelerators(), &message)) continue;
        // Tab, the arrows and the mnemonics between the window's controls.
        if (top != nullptr && IsDialogMessageW(top, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    window->setEvents(nullptr);
    return static_cast<int>(message.wParam);
}

// SPDX-License-Identifier: MIT
// Prints how long kavlo01.exe takes from its start to its first drawn window, beside the
// same for a bare Win32 window (a menu and a status bar, nothing else) that this program
// shows as `win32_startup_bench --bare`, measured the same way and taking turns in one run:
//   win32_startup_bench PATH\kavlo01.exe [RUNS]
// A window counts as drawn once it is visible and its thread answers WM_NULL: it shows
// and paints itself before its message loop runs.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int BareWindow(HINSTANCE instance) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_DESTROY) PostQuitMessage(0);
        if (message == WM_SIZE) SendMessageW(GetDlgItem(window, 1), WM_SIZE, 0, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    };
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassExW(&windowClass);
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 1, L"&Izhod");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&Datoteka");
    HWND window = CreateWindowExW(0, L"BareWindow", L"Konfigurator KAVLO-01", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 723, 549, nullptr, bar, instance, nullptr);
    HWND status = CreateWindowExW(0, STATUSCLASSNAMEW, L"Konfigurator KAVLO-01", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                  window, reinterpret_cast<HMENU>(1), instance, nullptr);
    (void)status;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

// Seconds from CreateProcess to a drawn window of `windowClass`; the program is closed after.
double Measure(const std::wstring& commandLine, const wchar_t* windowClass) {
    std::wstring line = commandLine;
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    const auto started = Clock::now();
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start %ls\n", commandLine.c_str());
        ExitProcess(1);
    }
    HWND window = nullptr;
    while (true) {
        window = FindWindowW(windowClass, nullptr);
        DWORD_PTR ignored = 0;
        if (window != nullptr && IsWindowVisible(window) &&
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored) != 0)
            break;
        Sleep(1);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    PostMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && std::wstring(argv[1]) == L"--bare") return BareWindow(GetModuleHandleW(nullptr));
    if (argc < 2) {
        std::fprintf(stderr, "usage: win32_startup_bench PATH\\kavlo01.exe [RUNS]\n");
        return 2;
    }
    const int runs = argc >= 3 ? std::max(1, _wtoi(argv[2])) : 9;
    const std::wstring self = L"\"" + std::wstring(argv[0]) + L"\" --bare";
    const std::wstring program = L"\"" + std::wstring(argv[1]) + L"\"";
    std::vector<double> bare, window;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(Measure(self, L"BareWindow"));
        window.push_back(Measure(program, L"TForm1"));
    }
    const double b = Median(bare), w = Median(window);
    std::printf("start-up to the first drawn window, median of %d runs each:\n", runs);
    std::printf("  bare Win32 window (menu, status bar): %.0f ms\n", b * 1000);
    std::printf("  kavlo01.exe:                          %.0f ms (%.2f x)\n", w * 1000, w / b);
    return 0;
}

// SPDX-License-Identifier: MIT
// Drives and reads kavlo01.exe from outside, with the messages any Windows UI test uses:
// FindWindow, EnumChildWindows, WM_GETTEXT, BM_CLICK, WM_COMMAND, the message boxes' and
// dialogs' #32770 windows, SendMessageTimeout(WM_NULL). The program has no hook for it.
//   window_driver STEP [ARGUMENTS...] [STEP ...]
// Steps (names are the product's control and menu item names, win32/control_ids.h):
//   wait-window SECONDS         the main window TForm1 is shown
//   text NAME                   prints the control's text
//   expect-text NAME TEXT SECONDS   waits until the control's text is TEXT
//   expect-enabled NAME 0|1     a control's or a menu item's enabled state
//   expect-checked NAME 0|1     a check box's state
//   expect-masked NAME 0|1      an edit shows a mask character for each of its own
//   click NAME                  BM_CLICK on a control of the window or of the dialog
//   command NAME                WM_COMMAND of a menu item
//   point NAME                  prints the screen point in the middle of the control
//   dialog TITLE SECONDS        waits for the window's modal dialog (#32770) with TITLE
//                               ("*": any) and prints its texts, one a line
//   press TEXT                  clicks the dialog's button whose caption is TEXT (no &)
//   dialog-name NAME            writes NAME into the open file dialog's name box
//   expect-title TEXT SECONDS   waits until the window's title is TEXT
//   expect-no-dialog            no dialog of the window is open
//   ping MILLISECONDS           the window answers WM_NULL within the time
//   client-size                 prints the main window's client area, WIDTHxHEIGHT
//   menu-bar                    prints the captions of the menu bar, one a line
//   tab-order                   prints the names of the controls Tab reaches, in order
//   expect-gone SECONDS         the window has closed
// Exit code 0 when every step held; 1 and a line on stderr at the first that did not.
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "os/program_arguments.h"
#include "os/win32/wide_text.h"
#include "win32/control_ids.h"

namespace {

using kavlo::Narrow;
using kavlo::Widen;
using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& what) {
    const std::string line = "window_driver: " + what + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ExitProcess(1);
}

void Print(const std::string& text) {
    const std::string line = text + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// Polls `done` every 20 ms until it holds or `seconds` pass.
template <typename Done>
bool Within(double seconds, Done done) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        if (done()) return true;
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

HWND MainWindow() {
    HWND window = FindWindowW(L"TForm1", nullptr);
    if (window == nullptr) Fail("no window of class TForm1");
    return window;
}

std::string TextOf(HWND window) {
    // WM_GETTEXT crosses the process boundary; a time limit keeps a hung window from hanging the test.
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length) == 0)
        Fail("the window does not answer WM_GETTEXTLENGTH");
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        5000, &copied);
    text.resize(copied);
    return Narrow(text);
}

std::string ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return Narrow(name);
}

// The window's modal dialog with `title` ("*": any): a #32770 window of the window's thread.
HWND FindDialog(const std::string& title) {
    struct Search {
        const std::string* title;
        HWND found = nullptr;
    } search{&title};
    const DWORD thread = GetWindowThreadProcessId(MainWindow(), nullptr);
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (ClassOf(window) != "#32770" || !IsWindowVisible(window)) return TRUE;
            if (*s->title != "*" && TextOf(window) != *s->title) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM context) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

// A named control of the open dialog, else of the main window.
HWND Control(const std::string& name) {
    const auto named = kavlo::win32::FindNamedId(name);
    if (!named || named->menuItem) Fail("no control named " + name);
    for (HWND parent : {FindDialog("*"), MainWindow()}) {
        if (parent == nullptr) continue;
        for (HWND child : Children(parent))
            if (GetParent(child) == parent && GetDlgCtrlID(child) == named->id) return child;
    }
    Fail("the window has no control " + name);
}

int MenuItemId(const std::string& name) {
    const auto named = kavlo::win32::FindNamedId(name);
    if (!named || !named->menuItem) Fail("no menu item named " + name);
    return named->id;
}

// Windows shares a window's menu with other processes; wine does not (GetMenuItemCount
// gives -1 for another process's menu), so the menu can be read on Windows only.
HMENU Menu() {
    HMENU bar = GetMenu(MainWindow());
    if (GetMenuItemCount(bar) < 0) Fail("the window's menu cannot be read from another process here");
    return bar;
}

bool Enabled(const std::string& name) {
    const auto named = kavlo::win32::FindNamedId(name);
    if (named && named->menuItem) {
        const UINT state = GetMenuState(Menu(), named->id, MF_BYCOMMAND);
        if (state == static_cast<UINT>(-1)) Fail("the menu has no item " + name);
        return (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    return IsWindowEnabled(Control(name)) != FALSE;
}

std::string StripMnemonic(std::string text) {
    std::string plain;
    for (char c : text)
        if (c != '&') plain += c;
    return plain;
}

std::vector<std::string> MenuBar() {
    HMENU bar = Menu();
    std::vector<std::string> captions;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        wchar_t caption[128] = {};
        GetMenuStringW(bar, static_cast<UINT>(i), caption, 128, MF_BYPOSITION);
        captions.push_back(Narrow(caption));
    }
    return captions;
}

bool Flag(const std::string& word) {
    if (word == "1") return true;
    if (word == "0") return false;
    Fail("expected 0 or 1, not " + word);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = kavlo::ProgramArguments(argc, argv);
    std::size_t at = 1;
    auto next = [&](const char* what) -> const std::string& {
        if (at >= args.size()) Fail(std::string("missing ") + what);
        return args[at++];
    };
    while (at < args.size()) {
        const std::string step = args[at++];
        if (step == "wait-window") {
            const double seconds = std::stod(next("seconds"));
            if (!Within(seconds, [] {
                    HWND window = FindWindowW(L"TForm1", nullptr);
                    return window != nullptr && IsWindowVisible(window);
                }))
                Fail("no window TForm1 shown within " + std::to_string(seconds) + " s");
        } else if (step == "text") {
            Print(TextOf(Control(next("name"))));
        } else if (step == "expect-text") {
            const std::string name = next("name"), text = next("text");
            const double seconds = std::stod(next("seconds"));
            std::string seen;
            if (!Within(seconds, [&] { return (seen = TextOf(Control(name))) == text; }))
                Fail(name + " reads \"" + seen + "\", not \"" + text + "\"");
        } else if (step == "expect-enabled") {
            const std::string name = next("name");
            const bool expected = Flag(next("state"));
            if (Enabled(name) != expected) Fail(name + (expected ? " is disabled" : " is enabled"));
        } else if (step == "expect-checked") {
            const std::string name = next("name");
            const bool expected = Flag(next("state"));
            DWORD_PTR state = 0;
            SendMessageTimeoutW(Control(name), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
            if ((state == BST_CHECKED) != expected) Fail(name + (expected ? " is not checked" : " is checked"));
        } else if (step == "expect-masked") {
            const std::string name = next("name");
            const bool expected = Flag(next("state"));
            DWORD_PTR mask = 0;
            SendMessageTimeoutW(Control(name), EM_GETPASSWORDCHAR, 0, 0, SMTO_ABORTIFHUNG, 5000, &mask);
            if ((mask != 0) != expected) Fail(name + (expected ? " shows its text" : " hides its text"));
        } else if (step == "click") {
            PostMessageW(Control(next("name")), BM_CLICK, 0, 0);
        } else if (step == "command") {
            PostMessageW(MainWindow(), WM_COMMAND, MAKEWPARAM(MenuItemId(next("name")), 0), 0);
        } else if (step == "point") {
            RECT r;
            GetWindowRect(Control(next("name")), &r);
            Print(std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
        } else if (step == "dialog") {
            const std::string title = next("title");
            const double seconds = std::stod(next("seconds"));
            HWND dialog = nullptr;
            if (!Within(seconds, [&] { return (dialog = FindDialog(title)) != nullptr; }))
                Fail("no dialog \"" + title + "\" within " + std::to_string(seconds) + " s");
            Print(TextOf(dialog));
            for (HWND child : Children(dialog))
                if (ClassOf(child) == "Static" && !TextOf(child).empty()) Print(TextOf(child));
        } else if (step == "press") {
            const std::string caption = next("caption");
            HWND dialog = FindDialog("*");
            if (dialog == nullptr) Fail("no dialog to press " + caption + " in");
            HWND button = nullptr;
            for (HWND child : Children(dialog))
                if (ClassOf(child) == "Button" && StripMnemonic(TextOf(child)) == caption) button = child;
            if (button == nullptr) Fail("the dialog has no button " + caption);
            PostMessageW(button, BM_CLICK, 0, 0);
            if (!Within(5, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }))
                Fail("the dialog stays open after " + caption);
        } else if (step == "dialog-name") {
            // The file dialog's name box: the first visible edit of the open dialog.
            const std::string name = next("name");
            HWND dialog = FindDialog("*");
            if (dialog == nullptr) Fail("no dialog to name a file in");
            HWND box = nullptr;
            for (HWND child : Children(dialog))
                if (box == nullptr && ClassOf(child) == "Edit" && IsWindowVisible(child)) box = child;
            if (box == nullptr) Fail("the dialog has no name box");
            const std::wstring wide = Widen(name);
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_ABORTIFHUNG, 5000,
                                &ignored);
        } else if (step == "expect-title") {
            const std::string text = next("text");
            const double seconds = std::stod(next("seconds"));
            std::string seen;
            if (!Within(seconds, [&] { return (seen = TextOf(MainWindow())) == text; }))
                Fail("the window's title reads \"" + seen + "\", not \"" + text + "\"");
        } else if (step == "expect-no-dialog") {
            if (HWND dialog = FindDialog("*")) Fail("a dialog is open: " + TextOf(dialog));
        } else if (step == "ping") {
            const UINT limit = static_cast<UINT>(std::stoi(next("milliseconds")));
            const auto started = Clock::now();
            DWORD_PTR ignored = 0;
            if (SendMessageTimeoutW(MainWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, limit, &ignored) == 0)
                Fail("the window did not answer WM_NULL within " + std::to_string(limit) + " ms");
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
            Print("answered in " + std::to_string(took.count()) + " ms");
        } else if (step == "client-size") {
            RECT client;
            GetClientRect(MainWindow(), &client);
            Print(std::to_string(client.right) + "x" + std::to_string(client.bottom));
        } else if (step == "menu-bar") {
            for (const std::string& caption : MenuBar()) Print(caption);
        } else if (step == "tab-order") {
            HWND window = MainWindow();
            HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
            HWND control = first;
            do {
                Print(kavlo::win32::NameOfId(GetDlgCtrlID(control)));
                control = GetNextDlgTabItem(window, control, FALSE);
            } while (control != nullptr && control != first);
        } else if (step == "expect-gone") {
            const double seconds = std::stod(next("seconds"));
            if (!Within(seconds, [] { return FindWindowW(L"TForm1", nullptr) == nullptr; }))
                Fail("the window is still open after " + std::to_string(seconds) + " s");
        } else {
            Fail("unknown step " + step);
        }
    }
    return 0;
}

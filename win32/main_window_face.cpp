// SPDX-License-Identifier: MIT
// The window as the form's face: what the form shows, asks and runs through the Win32
// API, and the controls' notifications handed on to the form.
#include "win32/main_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "form/form.h"
#include "os/win32/wide_text.h"
#include "win32/control_ids.h"
#include "win32/resource_ids.h"
#include "win32/port_dialog.h"

namespace kavlo::win32 {

namespace {

// Carries out, through Win32 calls, what the form asks of its window, and turns control
// notifications into calls on the form. Requests name a control, command or label by enum;
// IdOfControl and IdOfCommand map these to resource ids, and forward maps ids back before it calls
// events_. Text crosses the border in both directions through Widen and Narrow. The modal calls
// ask, chooseFile and pickPort lift the busy state while they run and put it back afterwards, and
// pump lets long work keep the window alive.
std::string TextOf(HWND control) {
    // One more than the reported length, because GetWindowTextW also writes a terminating NUL.
    std::wstring wide(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    // GetWindowTextW returns the characters copied without the NUL, so this cuts off the
    // terminator and any excess.
    wide.resize(static_cast<std::size_t>(GetWindowTextW(control, wide.data(), static_cast<int>(wide.size()))));
    return Narrow(wide);
}

// Tells a combo box by its window class, since it takes other messages than an edit box, such as
// CB_SETEDITSEL in place of EM_SETSEL. Class names are compared without regard to case.
bool IsCombo(HWND control) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    return lstrcmpiW(name, WC_COMBOBOXW) == 0;
}

// "KAVLO-01 konfiguracijske datoteke (*.kavlo)" filters by "*.kavlo"; a text without a
// pattern in brackets by everything.
std::wstring FilterList(const std::vector<std::string>& filters) {
    // The common dialogs want pairs of NUL-terminated strings, label then pattern, with one
    // further NUL after the last pair.
    std::wstring list;
    for (const std::string& filter : filters) {
        const auto open = filter.rfind('('), close = filter.rfind(')');
        // The last brackets count, so brackets earlier in the label do no harm. For "Vse (*.*)"
        // open is 4 and close is 8, and substr(5, 3) gives "*.*".
        const std::string pattern =
            open != std::string::npos && close != std::string::npos && close > open ? filter.substr(open + 1, close - open - 1)
                                                                                      : "*.*";
        list += Widen(filter) + L'\0' + Widen(pattern) + L'\0';
    }
    // The closing NUL has to be part of the string; without it the dialog would read on past the
    // last pair.
    return list + L'\0';
}

}  // namespace

// Sets the text first and the caret second, because replacing the text moves the caret back to the
// start. A single-line edit box sends EN_CHANGE from within SetWindowTextW, unlike the silent
// BM_SETCHECK in setChecked.
void MainWindow::setText(form::Control control, std::string_view text, std::optional<int> caret) {
    HWND box = GetDlgItem(window_, IdOfControl(control));
    // A check box's text is its caption, which the form does not hold.
    wchar_t name[16] = {};
    GetClassNameW(box, name, 16);
    if (lstrcmpiW(name, WC_BUTTONW) == 0) return;
    const std::wstring wide = Widen(std::string(text));
    SetWindowTextW(box, wide.c_str());
    if (caret) {
        // The caret counts characters; UTF-16 counts a character beyond the BMP twice,
        // which the panels' Windows-1250 letters never are.
        if (IsCombo(box))
            SendMessageW(box, CB_SETEDITSEL, 0, MAKELPARAM(*caret, *caret));
        else
            SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(*caret), *caret);
    }
}

void MainWindow::setChecked(form::Control control, bool checked) {
    // BM_SETCHECK sends no notification: code that sets a box runs no handler.
    SendDlgItemMessageW(window_, IdOfControl(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MainWindow::setEnabled(form::Control control, bool enabled) {
    HWND box = GetDlgItem(window_, IdOfControl(control));
    EnableWindow(box, enabled);
    // The up-down arrows beside the minutes are a window of their own and would stay usable if
    // only the edit box were disabled.
    if (control.id == FieldId::CallMinutes) EnableWindow(GetDlgItem(window_, kUpDown1), enabled);
    InvalidateRect(box, nullptr, TRUE);
}

void MainWindow::focusForCorrection(form::Control control) {
    HWND box = GetDlgItem(window_, IdOfControl(control));
    SetFocus(box);
    // From 0 to -1 selects the whole text of an edit box, so that typing replaces the rejected
    // value.
    SendMessageW(box, EM_SETSEL, 0, -1);
}

void MainWindow::setCommandEnabled(form::Command command, bool enabled) {
    // An id of 0 stands for a command without a menu item here, and the call then does nothing.
    if (const int id = IdOfCommand(command)) EnableMenuItem(menu_, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MainWindow::setModifiedMarker(bool shown) {
    // Keeps insertion and removal in pairs: a repeated true would otherwise add a second marker to
    // the bar.
    if (shown == modifiedShown_) return;
    modifiedShown_ = shown;
    if (shown) {
        // A disabled item of the bar itself, drawn as the menu's default item.
        const std::wstring caption = Widen("           *konfiguracija je &spremenjena*           ");
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
        item.fType = MFT_STRING;
        item.fState = MFS_DISABLED | MFS_DEFAULT;
        item.wID = kmiModified;
        item.dwTypeData = const_cast<wchar_t*>(caption.c_str());
        // The item count used as a position appends the marker after the last item. The menu keeps
        // its own copy of the caption, so the local string may end with this block.
        InsertMenuItemW(menu_, GetMenuItemCount(menu_), TRUE, &item);
    } else {
        RemoveMenu(menu_, kmiModified, MF_BYCOMMAND);
    }
    // Windows does not redraw a menu bar by itself when its items change.
    DrawMenuBar(window_);
}

void MainWindow::setCaption(std::string_view fileName) {
    std::string caption(form::kProgramTitle);
    // With a file name "a.kavlo" the caption becomes the program title followed by " - [a.kavlo]";
    // with an empty name the title stands alone.
    if (!fileName.empty()) caption += " - [" + std::string(fileName) + "]";
    SetWindowTextW(window_, Widen(caption).c_str());
}

void MainWindow::setLabel(form::Label label, std::string_view text, form::Tone tone, std::string_view) {
    switch (label) {
    case form::Label::Title:
        SetDlgItemTextW(window_, kLabel1, Widen(std::string(text)).c_str());
        return;
    case form::Label::Port:
        // The tone is only stored here as a colour choice; it becomes visible when the label is
        // next painted.
        switch (tone) {
        case form::Tone::Plain: linkSystemColour_ = true; break;
        case form::Tone::FoundBySearch: linkSystemColour_ = false; linkColour_ = RGB(0, 0, 128); break;
        case form::Tone::FoundByHand: linkSystemColour_ = false; linkColour_ = RGB(0, 128, 0); break;
        case form::Tone::NotFound: linkSystemColour_ = false; linkColour_ = RGB(255, 0, 0); break;
        }
        SetDlgItemTextW(window_, kLabelPort, Widen(std::string(text)).c_str());
        // Forces the repaint even when the text is the same as before and only the tone has
        // changed.
        InvalidateRect(GetDlgItem(window_, kLabelPort), nullptr, TRUE);
        return;
    case form::Label::PortReasons:
        // Not drawn yet by this face: the status bar carries the port's reason.
        return;
    }
}

void MainWindow::setStatus(const form::StatusText& status) {
    status_ = status.text;
    // A new status replaces a hint on the status bar, so the record of the hint is dropped before
    // the text is shown.
    hintShown_ = nullptr;
    showStatusText(status_);
}

void MainWindow::showProgress(bool shown) {
    // SW_SHOWNA shows the bar without activating it, so the focus stays where the user has it.
    ShowWindow(GetDlgItem(window_, kProgressBar1), shown ? SW_SHOWNA : SW_HIDE);
}

void MainWindow::setProgress(int percent) { SendDlgItemMessageW(window_, kProgressBar1, PBM_SETPOS, percent, 0); }

// The cursor set here lasts only until the next WM_SETCURSOR changes it, while busy_ stays. The
// modal calls read busy_ to know which state to restore.
void MainWindow::setBusy(bool busy) {
    busy_ = busy;
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void MainWindow::setAnimation(bool playing) {
    HWND animation = GetDlgItem(window_, kAnimate1);
    if (playing) {
        // The system's clip of a folder being searched, frames 1 to 15, repeated until
        // stopped; it plays in a thread of its own.
        SendMessageW(animation, ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(L"shell32.dll")),
                     reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(kFindFolderClip)));
        ShowWindow(animation, SW_SHOWNA);
        // A repeat count of -1 plays without end. Frames are counted from zero, so 0 to 14 are the
        // first fifteen.
        SendMessageW(animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 14));
    } else {
        SendMessageW(animation, ACM_STOP, 0, 0);
        ShowWindow(animation, SW_HIDE);
    }
}

// Translates kind and buttons into one MessageBoxW style and the pressed button back into an
// Answer. The call blocks, but the message box runs its own message loop, so timers and painting
// of this window go on meanwhile.
form::Answer MainWindow::ask(form::MessageKind kind, std::string_view text, form::Buttons buttons) {
    UINT style = MB_APPLMODAL;
    switch (kind) {
    case form::MessageKind::Plain: break;
    case form::MessageKind::Information: style |= MB_ICONINFORMATION; break;
    case form::MessageKind::Warning: style |= MB_ICONWARNING; break;
    case form::MessageKind::Error: style |= MB_ICONERROR; break;
    case form::MessageKind::Confirmation: style |= MB_ICONQUESTION; break;
    }
    switch (buttons) {
    case form::Buttons::Ok: style |= MB_OK; break;
    case form::Buttons::YesNo: style |= MB_YESNO; break;
    case form::Buttons::YesNoCancel: style |= MB_YESNOCANCEL; break;
    case form::Buttons::AbortRetry: style |= MB_ABORTRETRYIGNORE; break;
    }
    // The user should see an arrow, not the wait cursor, while answering. The earlier state is
    // saved rather than assumed, as questions are possible both during and outside long work.
    const bool wasBusy = busy_;
    setBusy(false);
    const int pressed = MessageBoxW(window_, Widen(std::string(text)).c_str(),
                                    Widen(std::string(form::kProgramTitle)).c_str(), style);
    setBusy(wasBusy);
    switch (pressed) {
    case IDOK: return form::Answer::Ok;
    case IDCANCEL: return form::Answer::Cancel;
    case IDYES: return form::Answer::Yes;
    case IDNO: return form::Answer::No;
    case IDABORT: return form::Answer::Abort;
    case IDRETRY: return form::Answer::Retry;
    // Covers Ignore, the third button of MB_ABORTRETRYIGNORE, and a return of 0 when the box could
    // not be shown.
    default: return form::Answer::None;
    }
}

std::optional<form::FileChoice> MainWindow::chooseFile(const form::FileRequest& request) {
    // Filters, title and name are named locals because OPENFILENAMEW holds bare pointers to them
    // until the dialog closes.
    const std::wstring filters = FilterList(request.filters);
    const std::wstring title = Widen(request.title);
    std::wstring name = Widen(request.fileName);
    // The dialog reads the suggested name from this buffer and writes the chosen path over it. The
    // zero fill terminates the suggestion, and a longer name still gets room for its NUL.
    name.resize(std::max<std::size_t>(name.size() + 1, 32768), L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = filters.c_str();
    // Filter indexes count from 1 here, and the index returned in the result counts the same way.
    dialog.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = title.c_str();
    // The form asks before a file is replaced; the dialog does not.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                   (request.save ? 0 : OFN_FILEMUSTEXIST);
    const bool wasBusy = busy_;
    setBusy(false);
    const BOOL chosen = request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    setBusy(wasBusy);
    // Cancel and a dialog that failed both arrive as FALSE and are not told apart.
    if (!chosen) return std::nullopt;
    // The buffer keeps its full size, so c_str() is what ends the path at its first NUL.
    return form::FileChoice{Narrow(name.c_str()), static_cast<int>(dialog.nFilterIndex)};
}

std::optional<int> MainWindow::pickPort(const form::PortPick& pick) {
    // Only ports without a reason in `unavailable` get a radio button; SeamPort::pickList fills
    // that reason for ports that exist but did not open.
    std::vector<int> ports;
    for (const form::PortEntry& entry : pick.ports)
        if (entry.unavailable.empty()) ports.push_back(entry.number);
    const bool wasBusy = busy_;
    setBusy(false);
    const std::optional<int> chosen = PickPortDialog(window_, ports, pick.current);
    setBusy(wasBusy);
    return chosen;
}

// Empties the message queue without waiting for more, then returns to the work in progress.
// Handlers run inside this call, so a caller has to expect form events before it comes back.
void MainWindow::pump(form::Pump what) {
    MSG message;
    // Sent messages (the desktop's WM_NULL among them) are handled by PeekMessage itself.
    const UINT filter = what == form::Pump::All ? PM_REMOVE : PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE;
    while (PeekMessageW(&message, nullptr, 0, 0, filter)) {
        if (message.message == WM_QUIT) {
            // PeekMessageW has taken WM_QUIT off the queue; posting it again lets the outer
            // message loop see it and end the program.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // Accelerators go first, since IsDialogMessageW would take some keys for itself. A message
        // that either of them handled must not be dispatched a second time.
        if (TranslateAcceleratorW(window_, accelerators_, &message)) continue;
        if (IsDialogMessageW(window_, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void MainWindow::startTimer(form::Timer timer, std::chrono::milliseconds delay) {
    // The id is the enum value plus one, because a timer id must not be zero; stopTimer uses the
    // same shift, and WM_TIMER carries the shifted id. Starting a running timer replaces it, and
    // it repeats until it is stopped.
    SetTimer(window_, static_cast<UINT_PTR>(timer) + 1, static_cast<UINT>(delay.count()), nullptr);
}

void MainWindow::stopTimer(form::Timer timer) { KillTimer(window_, static_cast<UINT_PTR>(timer) + 1); }

// WM_DESTROY is handled before DestroyWindow returns, and window_ is no valid handle afterwards.
void MainWindow::endProgram() { DestroyWindow(window_); }

// Returns true when the notification was dealt with here. The masking of the two secret fields
// comes before the check of events_, so it works even with no form attached.
bool MainWindow::forward(int id, int code, HWND control) {
    // The PIN and the access code show their digits only while they are being edited.
    if ((id == kEdit_pin || id == kEdit_dostop) && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) {
        SendMessageW(control, EM_SETPASSWORDCHAR, code == EN_SETFOCUS ? 0 : kMaskCharacter, 0);
        // EM_SETPASSWORDCHAR does not repaint the box by itself.
        InvalidateRect(control, nullptr, TRUE);
        return true;
    }
    if (events_ == nullptr) return false;
    const auto named = ControlOfId(id);
    if (!named) return false;
    switch (code) {
    case EN_CHANGE:
        events_->textChanged(*named, TextOf(control));
        return true;
    case BN_CLICKED:
        // A plain push button has no check state and reports false here.
        events_->clicked(*named, SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
        return true;
    case BN_KILLFOCUS:
        events_->focusLeft(*named);
        return true;
    case CBN_EDITCHANGE:
        events_->comboEdited(*named, TextOf(control));
        return true;
    // While this notification runs, the combo's own text is still the old one, so the new item is
    // read from the list and not with TextOf.
    case CBN_SELCHANGE: {
        const LRESULT index = SendMessageW(control, CB_GETCURSEL, 0, 0);
        // CB_ERR means that no item is selected, so there is nothing to hand on.
        if (index == CB_ERR) return true;
        std::wstring item(static_cast<std::size_t>(SendMessageW(control, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
        item.resize(static_cast<std::size_t>(SendMessageW(control, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()))));
        events_->comboPicked(*named, Narrow(item));
        return true;
    }
    }
    return false;
}

}  // namespace kavlo::win32

// SPDX-License-Identifier: MIT
#include "win32/main_window.h"

#include <commctrl.h>

#include <vector>

#include "config/entry_filters.h"
#include "config/fields.h"
#include "config/parameter_block.h"
#include "os/win32/wide_text.h"
#include "win32/control_ids.h"
#include "win32/resource_ids.h"

namespace kavlo::win32 {

namespace {

// Builds the configurator's main window from plain Win32 controls and turns its messages into
// calls on the form's event interface. Create registers the class and makes the window; the C++
// object comes into being during WM_NCCREATE, is kept in the window's user data and is deleted on
// WM_NCDESTROY, so the window owns it. The building step creates the controls without a size and
// records their geometry at 96 DPI, and layOut later scales those records, which lets a change of
// monitor DPI repeat the layout without rebuilding anything. Frames, rules and hints are kept as
// tables too, read when the window paints or the pointer moves. Until setEvents supplies a form,
// messages that would go to it are dropped or get default handling.
constexpr wchar_t kClassName[] = L"TForm1";
constexpr char kTitle[] = "Konfigurator KAVLO-01";
// The client area at 96 DPI (the status bar's 22 pixels at its foot included).
constexpr int kClientWidth = 723;
constexpr int kClientHeight = 549;
// Fonts by pixel height at 96 DPI: the window's, the panels', the link label's, the title's.
constexpr int kWindowFont = 13;
constexpr int kPanelFont = 15;
constexpr int kTitleFont = 18;
// The distance from one grid row to the next: an edit of 21 pixels leaves a gap of 3 before the
// one below.
constexpr int kRowStep = 24;
// The grids' headings: two lines of the panels' font.
constexpr int kHeadingHeight = 38;
constexpr int kEditHeight = 21;
constexpr int kCheckWidth = 15;

// One menu entry. The id arrives in WM_COMMAND when the entry is chosen; for a separator only the
// enabled flag still counts, as its grey state.
struct MenuItem {
    int id;            // 0: a separator
    const char* caption;
    bool enabled;
};

// The captions with their accelerator marks; after a tab, the shortcut the menu shows.
const MenuItem kFileMenu[] = {
    {kNovakonfiguracija1, "&Nova konfiguracija\tCtrl+N", true},
    {kOdprikonfiguracijo1, "&Odpri konfiguracijo\tCtrl+O", true},
    {kShranikonfiguracijo1, "&Shrani konfiguracijo\tCtrl+S", true},
    {0, nullptr, false},
    {kIzhod1, "&Izhod\tCtrl+Q", true},
};
const MenuItem kConfigurationMenu[] = {
    {kPoisciKAVLO011, "&Poišči KAVLO-01\tF5", true},
    {0, nullptr, true},
    {kRonodoloiCOMport1, "&Ročno določi COM port", true},
    {0, nullptr, true},
    {kPrenospodatkovvKAVLO011, "&Vpis podatkov v KAVLO-01", false},
    {kPrenospodatkovizKAVLO011, "&Branje podatkov iz KAVLO-01", false},
    {0, nullptr, false},
    {kVerzijaprogramskeopremeKAVLO011, "Ver&zija programske opreme KAVLO-01", false},
    {0, nullptr, false},
    {kResetiranjeKAVLO011, "Re&setiranje KAVLO-01", false},
};
// "&Kazalo" is never shown: it is left out.
const MenuItem kHelpMenu[] = {
    {0, nullptr, true},
    {kOavtorju1, "&O avtorju", true},
};
constexpr char kModifiedMarker[] = "           *konfiguracija je &spremenjena*           ";

// The keys are virtual-key codes, so 'N' means the N key whatever the shift state of the letter.
// Each entry uses the id of its menu item, so both reach the same branch of WM_COMMAND. The text
// after the tab in a caption is display only: a changed shortcut has to be changed in both places.
const ACCEL kShortcuts[] = {
    {FCONTROL | FVIRTKEY, 'N', kNovakonfiguracija1},
    {FCONTROL | FVIRTKEY, 'O', kOdprikonfiguracijo1},
    {FCONTROL | FVIRTKEY, 'S', kShranikonfiguracijo1},
    {FCONTROL | FVIRTKEY, 'Q', kIzhod1},
    {FVIRTKEY, VK_F5, kPoisciKAVLO011},
};

// The array is taken by reference so that its length is deduced and the tables need no end mark.
// The caller takes over the returned menu and must attach it to a bar or destroy it.
template <std::size_t N>
HMENU Popup(const MenuItem (&items)[N]) {
    HMENU popup = CreatePopupMenu();
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            AppendMenuW(popup, MF_SEPARATOR | (item.enabled ? 0 : MF_GRAYED), 0, nullptr);
        } else {
            // Windows copies the string while appending, so the temporary from Widen may die at
            // the end of the statement.
            AppendMenuW(popup, MF_STRING | (item.enabled ? 0 : MF_GRAYED), item.id, Widen(item.caption).c_str());
        }
    }
    return popup;
}

std::string Number(int n) { return std::to_string(n); }

}  // namespace

// Returns null when the class can't be registered or the window can't be created. Otherwise the
// pointer is not the caller's to delete: the object goes when its window is destroyed.
MainWindow* MainWindow::Create(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIcon));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON,
                                                         GetSystemMetrics(SM_CXSMICON),
                                                         GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index plus one is the Win32 way to name a class background without creating
    // a brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExW(&windowClass) == 0) return nullptr;

    // A single fixed border, the system menu and minimise only.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // The width and height given here are provisional: they are unscaled and count the frame in,
    // and layOut replaces them once the DPI is known. Without WS_VISIBLE the window stays hidden
    // until show.
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, Widen(kTitle).c_str(), style, CW_USEDEFAULT,
                                  CW_USEDEFAULT, kClientWidth, kClientHeight, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return nullptr;
    // The pointer is already there: WM_NCCREATE is handled inside CreateWindowExW and stores it.
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The cast is needed only for the signature; the table is copied. The copy is released in
    // WM_NCDESTROY.
    self->accelerators_ = CreateAcceleratorTableW(const_cast<ACCEL*>(kShortcuts), std::size(kShortcuts));
    self->buildMenu();
    self->buildControls();
    // Must come last: it sizes the controls recorded by buildControls, and its frame calculation
    // counts on the menu bar being in place.
    self->layOut();
    return self;
}

void MainWindow::show(int how) {
    // Centred on the desktop's work area when first shown.
    RECT frame;
    GetWindowRect(window_, &frame);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // With a work area of 1920 by 1040 at the origin and a frame of 740 by 610, the corner lands
    // at 590, 215. The zero size is ignored because of SWP_NOSIZE.
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window_, how);
    UpdateWindow(window_);
}

void MainWindow::buildMenu() {
    menu_ = CreateMenu();
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(Popup(kFileMenu)), L"&Datoteka");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(Popup(kConfigurationMenu)), L"&Konfiguracija");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(Popup(kHelpMenu)), L"&Pomoč");
    // Once set, the bar and its popups are destroyed with the window, so WM_NCDESTROY has no menu
    // to release.
    SetMenu(window_, menu_);
}

// Creates a visible child of zero size at the corner; it gets its real place in layOut if place
// was called for it. For a child window the menu parameter carries the control's id, hence the
// cast.
HWND MainWindow::add(const wchar_t* className, const std::string& text, int id, DWORD style, DWORD exStyle) {
    HWND control = CreateWindowExW(exStyle, className, Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                                   0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE)),
                                   nullptr);
    return control;
}

// Only records the geometry, nothing moves yet. The RECT holds width and height in its right and
// bottom members, not corner coordinates.
void MainWindow::place(HWND control, int x, int y, int width, int height, int font) {
    placements_.push_back({control, {x, y, width, height}, font});
}

// Creates the controls in the order the Tab key follows, so moving a block here changes the
// keyboard path as well as the code. Coordinates are at 96 DPI throughout; scaling is left to
// layOut and WM_PAINT.
void MainWindow::buildControls() {
    silver_ = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
    white_ = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                               nullptr, nullptr);
    // Setting a maximum width is what lets long tooltips wrap into several lines.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 600);

    enum class Tip { StatusOnly, AlsoTooltip };
    // Every hint goes into the table for the status bar; AlsoTooltip registers the same text as a
    // tooltip too.
    auto hint = [this](HWND control, const std::string& text, Tip tip) {
        hints_[control] = text;
        if (tip == Tip::StatusOnly) return;
        const std::wstring wide = Widen(text);
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // The tool is identified by the control's handle rather than a rectangle, and the tooltip
        // subclasses that control to see its mouse messages, so the message loop needn't relay
        // them.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = const_cast<wchar_t*>(wide.c_str());
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };
    auto label = [this](const std::string& text, int x, int y, int width, int height, int font,
                        DWORD align = SS_LEFT) {
        // The labels share the id -1 because nothing looks them up later. SS_NOPREFIX keeps an
        // ampersand in the text from turning into a mnemonic.
        place(add(WC_STATICW, text, -1, align | SS_NOPREFIX), x, y, width, height, font);
    };
    // The grids' frames and rules are drawn by the window itself (WM_PAINT).
    auto frame = [this](int x, int y, int width, int height) { edges_.push_back({{x, y, width, height}, BF_RECT}); };
    // Only the top edge is drawn, so the height of 2 just gives the etched line its room.
    auto rule = [this](int x, int y, int width) { edges_.push_back({{x, y, width, 2}, BF_TOP}); };
    auto edit = [this](int id, int limit, int x, int y, int width, int font) {
        HWND control = add(WC_EDITW, "", id, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
        // A limit of 0 means the edit keeps the system's default length.
        if (limit > 0) SendMessageW(control, EM_LIMITTEXT, limit, 0);
        place(control, x, y, width, kEditHeight, font);
        return control;
    };
    auto check = [this](int id, const std::string& caption, int x, int y, int width) {
        // BS_NOTIFY: the box reports losing the focus.
        HWND control = add(WC_BUTTONW, caption, id, WS_TABSTOP | BS_AUTOCHECKBOX | BS_NOTIFY);
        // The subclass gets this window as its reference data, which is how the static procedure
        // finds the form's events.
        SetWindowSubclass(control, CheckBoxProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
        place(control, x, y, width, kEditHeight, kPanelFont);
        return control;
    };
    auto combo = [this](int id, std::initializer_list<const char*> items, int limit, int x, int y, int width) {
        HWND control = add(WC_COMBOBOXW, "", id, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL);
        for (const char* item : items) SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
        SendMessageW(control, CB_SETCURSEL, 0, 0);
        SendMessageW(control, CB_SETMINVISIBLE, items.size(), 0);
        if (limit > 0) SendMessageW(control, CB_LIMITTEXT, limit, 0);
        // The height given to a drop-down combo covers its opened list: 21 pixels for the field
        // and 16 for each item, so ten items make 181.
        place(control, x, y, width, kEditHeight + 16 * static_cast<int>(items.size()), kPanelFont);
        return control;
    };
    // Centres the bare box in a column: for the column at 171 with width 125 the box starts at 171
    // + 55 = 226.
    auto centred = [](int left, int width) { return left + (width - kCheckWidth) / 2; };

    // The title and link labels, the corner of the animation and the progress bar.
    place(add(WC_STATICW, "Konfiguriranje parametrov KAVLO-01", kLabel1, SS_LEFT | SS_NOPREFIX), 9, 10, 600, 22,
          kTitleFont);
    place(add(WC_STATICW, "", kLabelPort, SS_LEFT | SS_NOPREFIX | SS_NOTIFY), 9, 40, 600, 19, kPanelFont);
    HWND animation = add(ANIMATE_CLASSW, "", kAnimate1, ACS_TRANSPARENT);
    ShowWindow(animation, SW_HIDE);
    place(animation, 630, 8, 80, 50, 0);
    HWND progress = add(PROGRESS_CLASSW, "", kProgressBar1, PBS_VERTICAL | PBS_SMOOTH);
    SendMessageW(progress, PBM_SETRANGE32, 0, 100);
    SendMessageW(progress, PBM_SETSTEP, 1, 0);
    ShowWindow(progress, SW_HIDE);
    place(progress, 672, 8, 38, 48, 0);

    // ------------------------------------------------------------ Sistemske nastavitve
    place(add(WC_BUTTONW, "Sistemske nastavitve", kGroupBox_1, BS_GROUPBOX), 9, 62, 701, 184, kPanelFont);
    const int gsmLeft = 21, gsmTop = 86;
    const int gsmColumns[] = {39, 111, 125};
    const char* gsmHeadings[] = {"GSM", "številka", "dostop do\nsistemskih funkcij"};
    // The columns begin at x = 21, 60 and 171, each where the one before it ends, so their frames
    // join.
    for (int c = 0, x = gsmLeft; c < 3; x += gsmColumns[c], ++c) {
        frame(x, gsmTop, gsmColumns[c], kHeadingHeight + kGsmNumbers * kRowStep + 6);
        const bool twoLines = c == 2;
        label(gsmHeadings[c], x + 2, gsmTop + (twoLines ? 2 : 10), gsmColumns[c] - 4, twoLines ? 34 : 17, kPanelFont,
              SS_CENTER);
    }
    rule(gsmLeft, gsmTop + kHeadingHeight, 39 + 111 + 125);
    const std::string gsmHintEnd = ". terminala zapisana v mednarodnem formatu npr.: '386 41 123 456'";
    for (int k = 0; k < kGsmNumbers; ++k) {
        // The first row is at 86 + 38 + 4 = 128, the second 24 pixels lower at 152.
        const int y = gsmTop + kHeadingHeight + 4 + k * kRowStep;
        label(Number(k + 1) + ".", gsmLeft + 2, y + 3, 35, 16, kPanelFont, SS_CENTER);
        HWND number = edit(EditGsm(k), kGsmNumberDigits, gsmLeft + 39 + 3, y, 105, kPanelFont);
        hint(number, "GSM številka " + Number(k + 1) + gsmHintEnd, Tip::AlsoTooltip);
        HWND system = check(CheckBoxGdsf(k), " ", centred(gsmLeft + 39 + 111, 125), y, kCheckWidth);
        hint(system, "sistemsko sporočilo naj se posreduje na to GSM številko", Tip::AlsoTooltip);
        // The first number's system-message box starts ticked, and the boxes of all rows start
        // locked. Only the first number's edit is left open.
        if (k == 0) SendMessageW(system, BM_SETCHECK, BST_CHECKED, 0);
        EnableWindow(system, FALSE);
        if (k > 0) EnableWindow(number, FALSE);
    }

    const int optionsLeft = 358, optionsTop = 86, fieldLeft = optionsLeft + 276;
    frame(optionsLeft, optionsTop, 340, 144);
    // Option rows are 27 pixels apart: line(0) is 94 and line(3) is 175.
    auto line = [&](int i) { return optionsTop + 8 + 27 * i; };
    HWND duplicate = check(kCheckBox_podv_p_sist_s, FieldLabel(FieldId::DuplicateSystemMessages), optionsLeft + 8,
                           line(0), 320);
    hint(duplicate, "zahteva za podvojeno pošiljanje sistemskih sporočil s presledkom 1 minute", Tip::AlsoTooltip);
    SendMessageW(duplicate, BM_SETCHECK, BST_CHECKED, 0);
    // Two characters are enough for the longest entry, "10", since the field of this combo can
    // also be typed into.
    HWND rings = combo(kComboBox_st_zvonenj, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 2, fieldLeft,
                       line(1), 50);
    hint(rings,
         "število zvonjenj za odziv sistema na klic pri funkciji \"poslušanje okolice\" "
         "(1 do 10, če je funkcija onemogočena)",
         Tip::StatusOnly);
    HWND pin = edit(kEdit_pin, kCodeLength, fieldLeft, line(3), 50, kPanelFont);
    hint(pin, "PIN koda SIM kartice SMS terminala (4 numerični znaki)", Tip::StatusOnly);
    HWND access = edit(kEdit_dostop, kCodeLength, fieldLeft, line(4), 50, kPanelFont);
    for (HWND code : {pin, access}) SendMessageW(code, EM_SETPASSWORDCHAR, kMaskCharacter, 0);
    hint(access, "identifikacijska koda za dostop do sistemskih funkcij KAVLO-01 (4 alfanumerični znaki)",
         Tip::StatusOnly);
    // The listen-in box carries the ring count's words; it comes after the codes in the
    // Tab order, as the duration does.
    HWND listen = check(kCheckBox_st_zvonenj, FieldLabel(FieldId::RingCount) + ":", optionsLeft + 8, line(1), 240);
    hint(listen, "omogoči funkcijo \"poslušanje okolice\"", Tip::StatusOnly);
    SendMessageW(listen, BM_SETCHECK, BST_CHECKED, 0);
    const std::string durationHint = "maksimalno trajanje govorne zveze pri poslušanju okolice (od 1 do 15 min)";
    HWND duration = edit(kEdit_trajanje_govorne_zveze, 0, fieldLeft, line(2), 36, kPanelFont);
    SetWindowTextW(duration, L"1");
    hint(duration, durationHint, Tip::StatusOnly);
    HWND upDown = add(UPDOWN_CLASSW, "", kUpDown1, WS_TABSTOP | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_SETBUDDYINT);
    // The buddy link makes the arrows belong to the duration's edit. It is set again in layOut,
    // after the edit has been given its size.
    SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(duration), 0);
    SendMessageW(upDown, UDM_SETRANGE32, kFirstCallMinutes, kLastCallMinutes);
    SendMessageW(upDown, UDM_SETPOS32, 0, 1);
    hint(upDown, durationHint, Tip::StatusOnly);
    place(upDown, fieldLeft + 36, line(2), 17, kEditHeight, 0);
    label(FieldLabel(FieldId::CallMinutes) + ":", optionsLeft + 8, line(2) + 3, 266, 17, kPanelFont);
    label(FieldLabel(FieldId::Pin) + ":", optionsLeft + 8, line(3) + 3, 266, 17, kPanelFont);
    label(FieldLabel(FieldId::AccessCode) + ":", optionsLeft + 8, line(4) + 3, 266, 17, kPanelFont);

    // ------------------------------------------------------------ Digitalni vhodi
    place(add(WC_BUTTONW, "Digitalni vhodi", kGroupBox_2, BS_GROUPBOX), 9, 248, 701, 265, kPanelFont);
    const int inputLeft = 22, inputTop = 268;
    const int widths[] = {39, 192, 49, 48, 50, 49, 80, 72, 95};
    const char* headings[] = {"vhod",          "sporočilo",         "GSM1", "GSM2", "GSM3", "GSM4",
                              "podvojeno\nobveščanje", "podvojen\npreklic", "zakasnitev\nodziva vhoda"};
    // Filled while the headings are made and used by the rows below, so boxes and headings can't
    // drift apart when a width changes. The columns start at 22, 61, 253, 302, 350, 400, 449, 529
    // and 601, and the grid is 674 wide.
    int lefts[9];
    int gridWidth = 0;
    for (int c = 0, x = inputLeft; c < 9; x += widths[c], ++c) {
        lefts[c] = x;
        gridWidth += widths[c];
        frame(x, inputTop, widths[c], kHeadingHeight + kInputs * kRowStep + 6);
        const bool twoLines = c >= 6;
        label(headings[c], x + 1, inputTop + (twoLines ? 2 : 10), widths[c] - 2, twoLines ? 34 : 17, kPanelFont,
              SS_CENTER);
    }
    rule(inputLeft, inputTop + kHeadingHeight, gridWidth);
    // Every row starts with all its fields disabled; opening them is left to the form.
    for (int n = 0; n < kInputs; ++n) {
        const int y = inputTop + kHeadingHeight + 4 + n * kRowStep;
        const std::string vhoda = Number(n + 1) + ". vhoda";
        label(Number(n + 1) + ".", lefts[0] + 2, y + 3, 35, 16, kPanelFont, SS_CENTER);
        HWND message = edit(EditVs(n), kMessageLength, lefts[1] + 3, y, 186, kWindowFont);
        hint(message, "alfanumerično sporočilo dolžine do 22 znakov, ki se posreduje ob aktiviranju " + vhoda,
             Tip::AlsoTooltip);
        EnableWindow(message, FALSE);
        // The number columns are 2 to 5 of the grid and column 6 already belongs to the repeated
        // alert, so this indexing holds for at most four numbers.
        for (int k = 0; k < kGsmNumbers; ++k) {
            HWND box = check(CheckBoxVG(n, k), "", centred(lefts[2 + k], widths[2 + k]), y, kCheckWidth);
            hint(box, "sporočilo naj se posreduje na " + Number(k + 1) + ". GSM številko: ", Tip::AlsoTooltip);
            EnableWindow(box, FALSE);
        }
        HWND alert = check(CheckBoxVvp(n), "", centred(lefts[6], widths[6]), y, kCheckWidth);
        hint(alert,
             "ponovitev pošiljanja sporočila v času 1 minute od aktiviranja " + vhoda +
                 ", če je stanje na vhodu še vedno aktivno",
             Tip::AlsoTooltip);
        EnableWindow(alert, FALSE);
        HWND cancel = check(CheckBoxVpp(n), "", centred(lefts[7], widths[7]), y, kCheckWidth);
        hint(cancel, "zahteva za ponovitev sporočila o prenehanju aktiviranja " + vhoda + " z zamikom 1 minute",
             Tip::AlsoTooltip);
        EnableWindow(cancel, FALSE);
        HWND delay = combo(ComboBoxVcr(n), {"1s", "10s"}, 0, lefts[8] + 16, y, 62);
        hint(delay, "zakasnitev reagiranja na spremembo stanja na " + Number(n + 1) + ". vhodu", Tip::AlsoTooltip);
        EnableWindow(delay, FALSE);
    }

    // One part across the whole bar.
    HWND status = add(STATUSCLASSNAMEW, "", kStatusBar1, 0);
    // Minus one stretches the part to the window's right edge. The bar isn't entered in the
    // placements, because it finds its own size and position on WM_SIZE.
    const int whole = -1;
    SendMessageW(status, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&whole));
}

// Replaces all fonts with ones for the current dpi_, which must therefore be set first. The
// controls still hold the deleted fonts when this returns, so the caller has to send WM_SETFONT to
// them straight away, as layOut does.
void MainWindow::makeFonts() {
    for (auto& [pixels, font] : fonts_) DeleteObject(font);
    fonts_.clear();
    for (int pixels : {kWindowFont, kPanelFont, kTitleFont}) {
        // A negative height asks for the character height without internal leading. At 144 DPI the
        // panels' 15 becomes 22.5, which MulDiv rounds to 23.
        fonts_[pixels] = CreateFontW(-scaled(pixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                     DEFAULT_PITCH | FF_SWISS, L"MS Shell Dlg 2");
    }
}

// Runs at creation and after each DPI change. The order matters: the DPI feeds the fonts, the
// fonts and sizes go to the controls, and the frame is fitted round the client area at the end.
void MainWindow::layOut() {
    dpi_ = GetDpiForWindow(window_);
    makeFonts();
    for (const Placement& placement : placements_) {
        SetWindowPos(placement.control, nullptr, scaled(placement.at.left), scaled(placement.at.top),
                     scaled(placement.at.right), scaled(placement.at.bottom), SWP_NOZORDER | SWP_NOACTIVATE);
        // A font of 0 is replaced by the window's, as the map has no entry for 0 and indexing it
        // would add a null font.
        SendMessageW(placement.control, WM_SETFONT,
                     reinterpret_cast<WPARAM>(fonts_[placement.font == 0 ? kWindowFont : placement.font]), FALSE);
    }
    HWND status = GetDlgItem(window_, kStatusBar1);
    SendMessageW(status, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[kWindowFont]), FALSE);
    // The message makes the bar work out its height again from the new font.
    SendMessageW(status, WM_SIZE, 0, 0);
    // The up-down keeps to its edit's right edge.
    SendMessageW(GetDlgItem(window_, kUpDown1), UDM_SETBUDDY,
                 reinterpret_cast<WPARAM>(GetDlgItem(window_, kEdit_trajanje_govorne_zveze)), 0);
    // Starts from the wanted client area and lets Windows add border, caption and menu bar; TRUE
    // stands for the menu. At 144 DPI the client area is 1085 by 824.
    RECT frame{0, 0, scaled(kClientWidth), scaled(kClientHeight)};
    AdjustWindowRectExForDpi(&frame, GetWindowLongW(window_, GWL_STYLE), TRUE, GetWindowLongW(window_, GWL_EXSTYLE),
                             dpi_);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The grid lines are painted, not controls, so they only move to their new places when the
    // whole window is redrawn.
    InvalidateRect(window_, nullptr, TRUE);
}

// Called for nearly every movement of the pointer, so it returns early while the control is
// unchanged and spares the bar needless redrawing. Null means the pointer is over no control.
void MainWindow::showHintOf(HWND control) {
    if (control == hintShown_) return;
    hintShown_ = control;
    // A control without a hint gives the bar back to the device operations' text.
    const auto found = hints_.find(control);
    showStatusText(found == hints_.end() ? status_ : found->second);
}

// Writes to the bar only and leaves status_ alone; that is what allows showHintOf to bring the
// device text back after a hint.
void MainWindow::showStatusText(const std::string& text) {
    SendDlgItemMessageW(window_, kStatusBar1, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

// Sets the text and background colours in the DC and returns the matching brush, or null for the
// system's default. The brushes remain the window's or the system's; whoever receives one must not
// delete it.
HBRUSH MainWindow::colours(HWND control, HDC dc, bool editable) {
    const int id = GetDlgCtrlID(control);
    if (id == kLabelPort) {
        SetTextColor(dc, linkSystemColour_ ? GetSysColor(COLOR_WINDOWTEXT) : linkColour_);
        SetBkMode(dc, TRANSPARENT);
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    const bool isEdit = lstrcmpiW(className, WC_EDITW) == 0;
    // The edits the rules open and close: silver while closed, white while open. The four
    // that are open from the start keep the system's colours.
    const bool recoloured = isEdit && ((id >= EditGsm(1) && id < EditGsm(kGsmNumbers)) ||
                                       (id >= EditVs(0) && id <= EditVs(kInputs - 1) && (id - EditVs(0)) % 10 == 0));
    // Among the message edits only ids a multiple of ten above EditVs(0) count: an offset of 20
    // passes and 21 doesn't, which keeps other controls in that id range out.
    if (!recoloured) return nullptr;
    // The colour behind the text must match the brush filling the rest of the box, or the text
    // would stand on a patch of another shade.
    SetBkColor(dc, editable ? RGB(0xFF, 0xFF, 0xFF) : RGB(0xC0, 0xC0, 0xC0));
    return editable ? white_ : silver_;
}

LRESULT CALLBACK MainWindow::CheckBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR self) {
    // The default handling goes first, so the automatic check box has already changed its state
    // when the form hears of the mouse.
    const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
    auto* window = reinterpret_cast<MainWindow*>(self);
    if (message == WM_LBUTTONUP && window->events_ != nullptr) {
        if (const auto control = ControlOfId(GetDlgCtrlID(box))) window->events_->mouseUp(*control);
    }
    return result;
}

// Links the window to its object. Messages that arrive before WM_NCCREATE find no pointer and get
// the default handling.
LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = new MainWindow(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // The handler may destroy the window, and then the nested WM_NCDESTROY has deleted the object
    // by the time it returns. After this call self may be used only for WM_NCDESTROY itself.
    const LRESULT result = self->handle(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete self;
    }
    return result;
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        // The suggested rectangle keeps the window in place under the pointer on the new monitor;
        // layOut then keeps that position and sets the size from its own table.
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        layOut();
        return 0;
    }
    case WM_SIZE:
        SendDlgItemMessageW(window_, kStatusBar1, WM_SIZE, 0, 0);
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        for (const Edge& edge : edges_) {
            // The far corner is scaled as one sum rather than as scaled left plus scaled width, so
            // neighbouring cells sharing an edge round to the same pixel. The rule at 21, 124 with
            // width 275 ends at 296, 126 at 96 DPI.
            RECT r{scaled(edge.at.left), scaled(edge.at.top), scaled(edge.at.left + edge.at.right),
                   scaled(edge.at.top + edge.at.bottom)};
            DrawEdge(dc, &r, EDGE_ETCHED, edge.sides);
        }
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        // While busy, returning TRUE stops any control from setting its own cursor, and the hints
        // stand still as well.
        if (busy_) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        // Controls pass this message up to their parent, so hints of enabled controls are found
        // here. The window's own area is left to WM_MOUSEMOVE.
        if (reinterpret_cast<HWND>(wParam) != window_) showHintOf(reinterpret_cast<HWND>(wParam));
        break;
    case WM_MOUSEMOVE: {
        // Disabled controls take no mouse: the window finds the one under the pointer.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        HWND under = ChildWindowFromPointEx(window_, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        showHintOf(under == window_ ? nullptr : under);
        break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
        HWND control = reinterpret_cast<HWND>(lParam);
        // A disabled or read-only edit asks through WM_CTLCOLORSTATIC and an open one through
        // WM_CTLCOLOREDIT, so the message itself tells which colour is due.
        if (HBRUSH brush = colours(control, reinterpret_cast<HDC>(wParam), message == WM_CTLCOLOREDIT))
            return reinterpret_cast<LRESULT>(brush);
        break;
    }
    case WM_COMMAND:
        if (lParam == 0) {   // a menu item or its shortcut
            // Ids that match no command go on to the default handling.
            if (const auto command = CommandOfId(LOWORD(wParam)); command && events_ != nullptr) {
                events_->command(*command);
                return 0;
            }
            break;
        }
        if (forward(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return 0;
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Without a form the default reply lets the up-down change its number and write it into
        // its buddy by itself.
        if (header->code == UDN_DELTAPOS && header->idFrom == kUpDown1 && events_ != nullptr) {
            // The form writes the new number into the box; the up-down itself moves nothing.
            events_->stepped(form::Control{FieldId::CallMinutes}, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
            return TRUE;
        }
        break;
    }
    case WM_TIMER:
        // Stopped before the form is told, so that a timer the form starts again from within
        // timerTick isn't killed here.
        KillTimer(window_, wParam);   // one shot
        // Timer ids are the enum's values plus one, as 0 is not used for an id: id 1 is the value
        // 0.
        if (events_ != nullptr) events_->timerTick(static_cast<form::Timer>(wParam - 1));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !activated_ && events_ != nullptr) {
            // Set before the call, so that another activation arriving while firstActivation still
            // runs, for instance after a message box, doesn't start it twice.
            activated_ = true;
            events_->firstActivation();
        }
        break;
    case WM_CLOSE:
        // The close button and the desktop's logoff take Izhod's way: the guard, and the end
        // after an exchange under way.
        if (events_ == nullptr || events_->closeRequested()) DestroyWindow(window_);
        return 0;
    case WM_QUERYENDSESSION:
        // Only answers whether the session may end; the window is destroyed when WM_ENDSESSION
        // confirms it with a nonzero wParam.
        return events_ == nullptr || events_->closeRequested() ? TRUE : FALSE;
    case WM_ENDSESSION:
        // The object is gone once DestroyWindow returns, so nothing after it may touch a member.
        // The same holds for WM_CLOSE.
        if (wParam != 0) DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        // Makes GetMessageW return 0, which ends the loop in wWinMain with exit code 0.
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // The child controls are already destroyed at this point, so no control still uses the
        // fonts and brushes released here.
        for (auto& [pixels, font] : fonts_) DeleteObject(font);
        DeleteObject(silver_);
        DeleteObject(white_);
        if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace kavlo::win32

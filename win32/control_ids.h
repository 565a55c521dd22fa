// SPDX-License-Identifier: MIT
// The Windows window's menu items and controls by number: each number stands for the
// product's name of the item or control, so that tests and accessibility tools that find
// controls by their ID (GetDlgItem, GetDlgCtrlID) reach the same ones the Linux window
// names. A face of the window and the programs that drive it from outside share this table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavlo::win32 {

// Menu items (WM_COMMAND's identifier).
enum MenuId : int {
    kNovakonfiguracija1 = 101,
    kOdprikonfiguracijo1,
    kShranikonfiguracijo1,
    kIzhod1,
    kPoisciKAVLO011 = 111,
    kRonodoloiCOMport1,
    kPrenospodatkovvKAVLO011,
    kPrenospodatkovizKAVLO011,
    kVerzijaprogramskeopremeKAVLO011,
    kResetiranjeKAVLO011,
    kOavtorju1 = 121,
    kmiModified = 131,
};

// Controls of the main window: direct children, each with its own number.
enum ControlId : int {
    kLabel1 = 1001,
    kLabelPort,
    kStatusBar1,
    kAnimate1,
    kProgressBar1,
    kGroupBox_1,
    kGroupBox_2,
    kCheckBox_podv_p_sist_s,
    kCheckBox_st_zvonenj,
    kComboBox_st_zvonenj,
    kEdit_trajanje_govorne_zveze,
    kUpDown1,
    kEdit_pin,
    kEdit_dostop,
};

// GSM row k (0-based): Edit_GSM<k+1>, CheckBox_G<k+1>dsf.
constexpr int EditGsm(int k) { return 1100 + k; }
constexpr int CheckBoxGdsf(int k) { return 1110 + k; }
// Input row n (0-based): Edit_v<n+1>s, CheckBox_v<n+1>G<k+1>, CheckBox_v<n+1>vp,
// CheckBox_v<n+1>pp, ComboBox_v<n+1>cr.
constexpr int EditVs(int n) { return 1200 + 10 * n; }
constexpr int CheckBoxVG(int n, int k) { return 1201 + 10 * n + k; }
constexpr int CheckBoxVvp(int n) { return 1205 + 10 * n; }
constexpr int CheckBoxVpp(int n) { return 1206 + 10 * n; }
constexpr int ComboBoxVcr(int n) { return 1207 + 10 * n; }

// The "Select Serial Port" dialog: OK and Cancel are the system's IDOK and IDCANCEL; the
// group box radioCom, and the radio button of COMn.
inline constexpr int kOKBtn = 1;
inline constexpr int kCancelBtn = 2;
inline constexpr int kradioCom = 1300;
constexpr int RadioComPort(int n) { return 1300 + n; }

struct NamedId {
    std::string name;
    int id;
    bool menuItem;
};

// Every named menu item and control of the main window and the port dialog.
const std::vector<NamedId>& NamedIds();
std::optional<NamedId> FindNamedId(std::string_view name);
std::string NameOfId(int id);

}  // namespace kavlo::win32

// The form's names of the same controls and commands (form/face.h).
#include "form/face.h"

namespace kavlo::win32 {

// 0 for a control the window does not have.
int IdOfControl(form::Control control);
std::optional<form::Control> ControlOfId(int id);
// 0 for a command without a menu item (Help stays hidden).
int IdOfCommand(form::Command command);
std::optional<form::Command> CommandOfId(int id);

}  // namespace kavlo::win32

// SPDX-License-Identifier: MIT
#include "win32/control_ids.h"

#include "config/parameter_block.h"
#include "form/form.h"

namespace kavlo::win32 {

namespace {

// Translates between control names, numeric window IDs and the form's own controls and commands.
// Names and IDs share one list, built on first use and searched in both directions. Commands have
// a constant table of pairs, also read both ways. For controls the mapping is written once, in
// IdOfControl, and ControlOfId inverts it by trying the form's controls in turn.
std::vector<NamedId> MakeNamedIds() {
    std::vector<NamedId> ids = {
        {"Novakonfiguracija1", kNovakonfiguracija1, true},
        {"Odprikonfiguracijo1", kOdprikonfiguracijo1, true},
        {"Shranikonfiguracijo1", kShranikonfiguracijo1, true},
        {"Izhod1", kIzhod1, true},
        {"PoisciKAVLO011", kPoisciKAVLO011, true},
        {"RonodoloiCOMport1", kRonodoloiCOMport1, true},
        {"PrenospodatkovvKAVLO011", kPrenospodatkovvKAVLO011, true},
        {"PrenospodatkovizKAVLO011", kPrenospodatkovizKAVLO011, true},
        {"VerzijaprogramskeopremeKAVLO011", kVerzijaprogramskeopremeKAVLO011, true},
        {"ResetiranjeKAVLO011", kResetiranjeKAVLO011, true},
        {"Oavtorju1", kOavtorju1, true},
        {"miModified", kmiModified, true},
        {"Label1", kLabel1, false},
        {"LabelPort", kLabelPort, false},
        {"StatusBar1", kStatusBar1, false},
        {"Animate1", kAnimate1, false},
        {"ProgressBar1", kProgressBar1, false},
        {"GroupBox_1", kGroupBox_1, false},
        {"GroupBox_2", kGroupBox_2, false},
        {"CheckBox_podv_p_sist_s", kCheckBox_podv_p_sist_s, false},
        {"CheckBox_st_zvonenj", kCheckBox_st_zvonenj, false},
        {"ComboBox_st_zvonenj", kComboBox_st_zvonenj, false},
        {"Edit_trajanje_govorne_zveze", kEdit_trajanje_govorne_zveze, false},
        {"UpDown1", kUpDown1, false},
        {"Edit_pin", kEdit_pin, false},
        {"Edit_dostop", kEdit_dostop, false},
        {"OKBtn", kOKBtn, false},
        {"CancelBtn", kCancelBtn, false},
        {"radioCom", kradioCom, false},
    };
    // Names count from 1 and the ID functions from 0: k = 0 gives Edit_GSM1 with 1100 and
    // CheckBox_G1dsf with 1110.
    for (int k = 0; k < kGsmNumbers; ++k) {
        const std::string gsm = std::to_string(k + 1);
        ids.push_back({"Edit_GSM" + gsm, EditGsm(k), false});
        ids.push_back({"CheckBox_G" + gsm + "dsf", CheckBoxGdsf(k), false});
    }
    // A row owns ten IDs: n = 2 gives Edit_v3s 1220, CheckBox_v3G1 1221 and CheckBox_v3vp 1225.
    // The G boxes start at offset 1 and vp sits at 5, so a row has room for four GSM numbers; an
    // eleventh row would run into the port dialog's 1300.
    for (int n = 0; n < kInputs; ++n) {
        const std::string row = "_v" + std::to_string(n + 1);
        ids.push_back({"Edit" + row + "s", EditVs(n), false});
        for (int k = 0; k < kGsmNumbers; ++k)
            ids.push_back({"CheckBox" + row + "G" + std::to_string(k + 1), CheckBoxVG(n, k), false});
        ids.push_back({"CheckBox" + row + "vp", CheckBoxVvp(n), false});
        ids.push_back({"CheckBox" + row + "pp", CheckBoxVpp(n), false});
        ids.push_back({"ComboBox" + row + "cr", ComboBoxVcr(n), false});
    }
    return ids;
}

}  // namespace

const std::vector<NamedId>& NamedIds() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // good.
    static const std::vector<NamedId> ids = MakeNamedIds();
    return ids;
}

// The name must match exactly, case included; the entry is handed back as a copy.
std::optional<NamedId> FindNamedId(std::string_view name) {
    for (const NamedId& named : NamedIds())
        if (named.name == name) return named;
    return std::nullopt;
}

// Empty for an ID outside the list, such as 1301, the radio button of COM1: the list holds the
// dialog's group box but not its radio buttons.
std::string NameOfId(int id) {
    for (const NamedId& named : NamedIds())
        if (named.id == id) return named.name;
    return {};
}

}  // namespace kavlo::win32

namespace kavlo::win32 {

namespace {

using form::Command;

// A menu item the user can choose needs its pair here, or CommandOfId will not know it.
// kmiModified has a name and an ID but no command.
constexpr std::pair<Command, int> kCommands[] = {
    {Command::New, kNovakonfiguracija1},
    {Command::Open, kOdprikonfiguracijo1},
    {Command::Save, kShranikonfiguracijo1},
    {Command::Exit, kIzhod1},
    {Command::Search, kPoisciKAVLO011},
    {Command::ChoosePort, kRonodoloiCOMport1},
    {Command::Write, kPrenospodatkovvKAVLO011},
    {Command::Read, kPrenospodatkovizKAVLO011},
    {Command::Version, kVerzijaprogramskeopremeKAVLO011},
    {Command::Reset, kResetiranjeKAVLO011},
    {Command::About, kOavtorju1},
};

}  // namespace

int IdOfControl(form::Control control) {
    // Both indexes are read for every control, but fields that occur once ignore them, and the
    // per-row cases use the one or two they need.
    const int n = control.place.input, k = control.place.gsm;
    switch (control.id) {
    case FieldId::GsmNumber: return EditGsm(k);
    case FieldId::SystemMessageTo: return CheckBoxGdsf(k);
    case FieldId::DuplicateSystemMessages: return kCheckBox_podv_p_sist_s;
    case FieldId::ListenIn: return kCheckBox_st_zvonenj;
    case FieldId::RingCount: return kComboBox_st_zvonenj;
    case FieldId::CallMinutes: return kEdit_trajanje_govorne_zveze;
    case FieldId::Pin: return kEdit_pin;
    case FieldId::AccessCode: return kEdit_dostop;
    case FieldId::Message: return EditVs(n);
    case FieldId::SendTo: return CheckBoxVG(n, k);
    case FieldId::RepeatAlert: return CheckBoxVvp(n);
    case FieldId::RepeatCancel: return CheckBoxVpp(n);
    case FieldId::LongDelay: return ComboBoxVcr(n);
    }
    // 0 is free to mean "none", because the IDs in this table start at 1.
    return 0;
}

std::optional<form::Control> ControlOfId(int id) {
    // The up-down shares the minutes field with its edit box. IdOfControl answers with the edit
    // box's ID, so the search below would never find this one.
    if (id == kUpDown1) return form::Control{FieldId::CallMinutes};
    // Searching through IdOfControl keeps the two directions in step: a new case there is found
    // here once AllControls lists the control.
    for (const form::Control& control : form::AllControls())
        if (IdOfControl(control) == id) return control;
    return std::nullopt;
}

int IdOfCommand(Command command) {
    for (const auto& [each, id] : kCommands)
        if (each == command) return id;
    return 0;
}

// Nothing comes back for an ID that is no command, a control's included.
std::optional<Command> CommandOfId(int id) {
    for (const auto& [command, each] : kCommands)
        if (each == id) return command;
    return std::nullopt;
}

}  // namespace kavlo::win32

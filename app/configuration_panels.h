// SPDX-License-Identifier: MIT
// The two parameter panels, "Sistemske nastavitve" and "Digitalni vhodi": their controls
// under the product's names, laid out and in their tab order. What they show and which
// are open is the window's form's (form/form.h), drawn through its Qt face.
#pragma once

#include <array>

#include "config/parameter_block.h"

class QComboBox;
class QGroupBox;
class QVBoxLayout;

namespace kavlo {

class HandlerCheckBox;
class NotifyingEdit;
class UpDown;

class ConfigurationPanels {
public:
    // Builds the panels below what `column` already holds and sets the tab order. The
    // controls belong to the column's widget.
    explicit ConfigurationPanels(QVBoxLayout& column);

    // Opens or closes an edit box with the colours that go with it.
    static void SetEditEnabled(NotifyingEdit* edit, bool enabled);

    // The product's controls; arrays are 0-based (Edit_GSM[0] is Edit_GSM1).
    QGroupBox* GroupBox_1 = nullptr;
    QGroupBox* GroupBox_2 = nullptr;
    std::array<NotifyingEdit*, kGsmNumbers> Edit_GSM{};            // Edit_GSM1..4
    std::array<HandlerCheckBox*, kGsmNumbers> CheckBox_Gdsf{};     // CheckBox_G1dsf..G4dsf
    HandlerCheckBox* CheckBox_podv_p_sist_s = nullptr;
    HandlerCheckBox* CheckBox_st_zvonenj = nullptr;
    QComboBox* ComboBox_st_zvonenj = nullptr;
    NotifyingEdit* Edit_trajanje_govorne_zveze = nullptr;
    UpDown* UpDown1 = nullptr;
    NotifyingEdit* Edit_pin = nullptr;
    NotifyingEdit* Edit_dostop = nullptr;
    std::array<NotifyingEdit*, kInputs> Edit_vs{};                         // Edit_v1s..v8s
    std::array<std::array<HandlerCheckBox*, kGsmNumbers>, kInputs> CheckBox_vG{};    // CheckBox_v1G1..v8G4
    std::array<HandlerCheckBox*, kInputs> CheckBox_vvp{};                  // CheckBox_v1vp..v8vp
    std::array<HandlerCheckBox*, kInputs> CheckBox_vpp{};                  // CheckBox_v1pp..v8pp
    std::array<QComboBox*, kInputs> ComboBox_vcr{};                        // ComboBox_v1cr..v8cr

private:
    void build(QVBoxLayout& column);
    void setTabOrder();
};

}  // namespace kavlo

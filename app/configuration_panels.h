// SPDX-License-Identifier: MIT
// The two parameter panels, "Sistemske nastavitve" and "Digitalni vhodi": their controls
// under the product's names, the configuration they hold and the one they show, and the
// enable states the record gives them. The window's entry rules drive them.
#pragma once

#include <array>

#include "config/parameter_block.h"
#include "config/write_rules.h"

class QComboBox;
class QGroupBox;
class QVBoxLayout;

namespace kavlo {

class HandlerCheckBox;
class NotifyingEdit;
class UpDown;

class ConfigurationPanels {
public:
    // Builds the panels below what `column` already holds, shows a new configuration and
    // sets the tab order. The controls belong to the column's widget.
    explicit ConfigurationPanels(QVBoxLayout& column);

    // What the panels hold. Throws ConversionError when a number text cannot be read.
    Configuration configuration() const;
    // Sets every control's value; the entry rules connected to the controls run as for
    // typed texts.
    void show(const Configuration& configuration);

    // Step k (0-based) of the GSM enabling cascade: the controls of number k and the next
    // number's box as the record's enable states have them.
    void applyGsmStates(int k);
    // The ring count open while listen-in is ticked.
    void applyRingCountState();

    // The refusal of a write, from the fields the rule decides on (no other field's check
    // comes before it), and the box of the refused field.
    WriteRefusal refusalBeforeWrite() const;
    NotifyingEdit* refusedField(WriteRefusal refusal) const;
    // Unticks the input recipients whose GSM number is not available.
    void clearUnavailableRecipients();
    bool anySystemRecipient() const;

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
    // The GSM numbers as their boxes hold them, all the cascade and the recipients depend on.
    Configuration gsmNumbers() const;
};

}  // namespace kavlo

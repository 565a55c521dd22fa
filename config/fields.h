// SPDX-License-Identifier: MIT
// The configuration's fields in one table: each field's JSON name, the window's words for
// it (UTF-8), its type and limits, and how it is read from and set on the record. The
// command line's JSON, listing and comparison, the window's accessible names and the
// end-to-end checker's printout are all made from it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/parameter_block.h"

namespace kavlo {

// In the record's order: the record's own fields, then those of each input.
enum class FieldId {
    GsmNumber, SystemMessageTo, DuplicateSystemMessages, ListenIn, RingCount, CallMinutes, Pin, AccessCode,
    Message, SendTo, RepeatAlert, RepeatCancel, LongDelay,
};

enum class FieldType {
    Digits,   // decimal digits, at most maxLength: a GSM number, the PIN, the access code
    Text,     // Windows-1250 characters, at most maxLength: an input's message
    Flag,     // on or off
    Number,   // a whole number in one byte of the block
    Delay,    // the long-delay bit: off is 1 s, on is 10 s
};

// A Flag or Delay holds bool, a Number int, Digits and Text std::string (Windows-1250).
using FieldValue = std::variant<bool, int, std::string>;

// Where one field of a row stands: its input and its GSM number, 0-based, each -1 where
// the row has none.
struct FieldPlace {
    int input = -1;
    int gsm = -1;
};

// One row of the table: a field of the record or of an input, once or per GSM number.
struct FieldRow {
    FieldId id;
    const char* key;          // its JSON name inside its object
    const char* words;        // the window's words without input or number
    FieldType type;
    bool ofInput;             // a field of each input, under kInputsKey
    bool perGsmNumber;        // kept for each GSM number, in a list of kGsmNumbers
    std::size_t maxLength;    // Digits and Text
    int windowFirst;          // Number: the range the window offers
    int windowLast;
    FieldValue (*get)(const Configuration&, FieldPlace);
    void (*set)(Configuration&, FieldPlace, const FieldValue&);
};

// The JSON name of the list of inputs, and the window's word for one input.
inline constexpr const char* kInputsKey = "input";
inline constexpr const char* kInputWord = "vhod";

std::span<const FieldRow> FieldRows();
const FieldRow& RowOf(FieldId id);

// One field of the record with its place.
struct Field {
    const FieldRow* row;
    FieldPlace place;

    // "gsmNumber[0]", "input[3].message", "input[3].sendTo[1]"
    std::string path() const;
    // "GSM številka 1", "GSM1, dostop do sistemskih funkcij", "vhod 4, sporočilo", "vhod 4, GSM2"
    std::string label() const;
    FieldValue get(const Configuration& configuration) const { return row->get(configuration, place); }
    void set(Configuration& configuration, const FieldValue& value) const { row->set(configuration, place, value); }
};

// Every field of the record, in the record's order.
const std::vector<Field>& ConfigurationFields();

// The label of one field: FieldLabel(FieldId::SendTo, {3, 1}) is "vhod 4, GSM2".
std::string FieldLabel(FieldId id, FieldPlace place = {});

// The name a value of the field that cannot be read is reported under, in a sentence:
// "število zvonenj", "trajanje govorne zveze", "zakasnitev 2. vhoda" for input 1; the
// label for the fields that have no shorter name.
std::string FieldName(FieldId id, FieldPlace place = {});

// "GSM1" for k = 0: a GSM number as the window's column headings name it.
std::string GsmName(int k);

// A PIN or access code as the user sees it: the 0xFF bytes that pad it to four dropped.
std::string CodeWithoutPads(const std::string& code);

}  // namespace kavlo

// SPDX-License-Identifier: MIT
#include "config/fields.h"

#include "config/entry_filters.h"

namespace kavlo {
namespace {

using T = FieldType;

// Ties each field of the configuration to a table row that holds its names, limits and a pair of
// functions to read and set it, so that other code can go through the record without naming its
// members. The table is expanded once into a list of fields, each a pointer to its row plus the
// input and GSM number it stands for. Paths, labels and names are put together from the row and
// that place. Values travel as a variant, and a setter given the wrong alternative throws
// std::bad_variant_access.
const std::string& Text(const FieldValue& value) { return std::get<std::string>(value); }
bool Flag(const FieldValue& value) { return std::get<bool>(value); }
int Number(const FieldValue& value) { return std::get<int>(value); }

// Used by the rows with ofInput set, whose place must carry an input from 0 to 7. The index isn't
// checked, so the -1 of a field outside the inputs must not get here.
InputSetting& In(Configuration& c, FieldPlace p) { return c.input[p.input]; }
const InputSetting& In(const Configuration& c, FieldPlace p) { return c.input[p.input]; }

// Rows of the record, then of each input; the order is the record's, which the JSON, the
// listing and the printout keep.
constexpr FieldRow kRows[] = {
    {FieldId::GsmNumber, "gsmNumber", "GSM številka", T::Digits, false, true, kGsmNumberDigits, 0, 0,
     [](const Configuration& c, FieldPlace p) -> FieldValue { return c.gsmNumber[p.gsm]; },
     [](Configuration& c, FieldPlace p, const FieldValue& v) { c.gsmNumber[p.gsm] = Text(v); }},
    {FieldId::SystemMessageTo, "systemMessageTo", "dostop do sistemskih funkcij", T::Flag, false, true, 0, 0, 0,
     [](const Configuration& c, FieldPlace p) -> FieldValue { return c.systemMessageTo[p.gsm]; },
     [](Configuration& c, FieldPlace p, const FieldValue& v) { c.systemMessageTo[p.gsm] = Flag(v); }},
    {FieldId::DuplicateSystemMessages, "duplicateSystemMessages", "podvojeno pošiljanje sistemskih sporočil",
     T::Flag, false, false, 0, 0, 0,
     [](const Configuration& c, FieldPlace) -> FieldValue { return c.duplicateSystemMessages; },
     [](Configuration& c, FieldPlace, const FieldValue& v) { c.duplicateSystemMessages = Flag(v); }},
    {FieldId::ListenIn, "listenIn", "poslušanje okolice", T::Flag, false, false, 0, 0, 0,
     [](const Configuration& c, FieldPlace) -> FieldValue { return c.listenIn; },
     [](Configuration& c, FieldPlace, const FieldValue& v) { c.listenIn = Flag(v); }},
    {FieldId::RingCount, "ringCount", "število zvonenj za odziv", T::Number, false, false, 0, kFirstRingCount,
     kLastRingCount, [](const Configuration& c, FieldPlace) -> FieldValue { return c.ringCount; },
     [](Configuration& c, FieldPlace, const FieldValue& v) { c.ringCount = Number(v); }},
    {FieldId::CallMinutes, "callMinutes", "trajanje govorne zveze (v min)", T::Number, false, false, 0,
     kFirstCallMinutes, kLastCallMinutes,
     [](const Configuration& c, FieldPlace) -> FieldValue { return c.callMinutes; },
     [](Configuration& c, FieldPlace, const FieldValue& v) { c.callMinutes = Number(v); }},
    {FieldId::Pin, "pin", "koda PIN", T::Digits, false, false, kCodeLength, 0, 0,
     [](const Configuration& c, FieldPlace) -> FieldValue { return CodeWithoutPads(c.pin); },
     [](Configuration& c, FieldPlace, const FieldValue& v) { c.pin = Text(v); }},
    {FieldId::AccessCode, "accessCode", "koda za dostop do sistemskih funkcij", T::Digits, false, false,
     kCodeLength, 0, 0, [](const Configuration& c, FieldPlace) -> FieldValue { return CodeWithoutPads(c.accessCode); },
     [](Configuration& c, FieldPlace, const FieldValue& v) { c.accessCode = Text(v); }},
    {FieldId::Message, "message", "sporočilo", T::Text, true, false, kMessageLength, 0, 0,
     [](const Configuration& c, FieldPlace p) -> FieldValue { return In(c, p).message; },
     [](Configuration& c, FieldPlace p, const FieldValue& v) { In(c, p).message = Text(v); }},
    {FieldId::SendTo, "sendTo", "", T::Flag, true, true, 0, 0, 0,
     [](const Configuration& c, FieldPlace p) -> FieldValue { return In(c, p).sendTo[p.gsm]; },
     [](Configuration& c, FieldPlace p, const FieldValue& v) { In(c, p).sendTo[p.gsm] = Flag(v); }},
    {FieldId::RepeatAlert, "repeatAlert", "podvojeno obveščanje", T::Flag, true, false, 0, 0, 0,
     [](const Configuration& c, FieldPlace p) -> FieldValue { return In(c, p).repeatAlert; },
     [](Configuration& c, FieldPlace p, const FieldValue& v) { In(c, p).repeatAlert = Flag(v); }},
    {FieldId::RepeatCancel, "repeatCancel", "podvojen preklic", T::Flag, true, false, 0, 0, 0,
     [](const Configuration& c, FieldPlace p) -> FieldValue { return In(c, p).repeatCancel; },
     [](Configuration& c, FieldPlace p, const FieldValue& v) { In(c, p).repeatCancel = Flag(v); }},
    {FieldId::LongDelay, "longDelay", "zakasnitev odziva vhoda", T::Delay, true, false, 0, 0, 0,
     [](const Configuration& c, FieldPlace p) -> FieldValue { return In(c, p).longDelay; },
     [](Configuration& c, FieldPlace p, const FieldValue& v) { In(c, p).longDelay = Flag(v); }},
};

// RowOf finds a row by its id's place in the table.
constexpr bool RowsInIdOrder() {
    // A row's position must equal the numeric value of its id, because RowOf indexes the table
    // without searching.
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (static_cast<std::size_t>(kRows[i].id) != i) return false;
    return true;
}
// Reordering FieldId or the rows without the other stops the build here, instead of letting RowOf
// hand out the wrong field.
static_assert(RowsInIdOrder());

std::string Indexed(const std::string& name, int i) { return name + "[" + std::to_string(i) + "]"; }

// Appends one field with gsm -1, or one for each GSM number. The stored pointer goes to the row
// itself, so the row must come from kRows, which lives as long as the program.
void AddRow(std::vector<Field>& fields, const FieldRow& row, int input) {
    if (!row.perGsmNumber) {
        fields.push_back({&row, {input, -1}});
        return;
    }
    for (int k = 0; k < kGsmNumbers; ++k) fields.push_back({&row, {input, k}});
}

// The fields outside the inputs come first, 14 of them with the per-number rows expanded. Then the
// input is the outer loop, so the 8 fields of one input stay together before the next begins: 14 +
// 8 * 8 = 78 in all.
std::vector<Field> AllFields() {
    std::vector<Field> fields;
    for (const FieldRow& row : kRows)
        if (!row.ofInput) AddRow(fields, row, -1);
    for (int n = 0; n < kInputs; ++n)
        for (const FieldRow& row : kRows)
            if (row.ofInput) AddRow(fields, row, n);
    return fields;
}

}  // namespace

std::span<const FieldRow> FieldRows() { return kRows; }

// The id is the index, which the static_assert above guarantees for the rows in the table.
const FieldRow& RowOf(FieldId id) { return kRows[static_cast<std::size_t>(id)]; }

// Indexes stay 0-based here, while label() counts from 1. For SendTo at {3, 1} the prefix
// "input[3]." and the key "sendTo" are joined first, and "[1]" is added last.
std::string Field::path() const {
    std::string path = row->ofInput ? Indexed(kInputsKey, place.input) + "." : std::string();
    path += row->key;
    return row->perGsmNumber ? Indexed(path, place.gsm) : path;
}

// Builds from the outside in: the input if the row has one, then the GSM number, then the words.
// For Message at input 3 that is "vhod 4, " followed by "sporočilo".
std::string Field::label() const {
    std::string label = row->ofInput ? std::string(kInputWord) + " " + std::to_string(place.input + 1) + ", " : "";
    const std::string words = row->words;
    if (!row->perGsmNumber) return label + words;
    // The number's own box is "GSM številka 1"; what is kept per number is "GSM1, ...".
    if (row->id == FieldId::GsmNumber) return label + words + " " + std::to_string(place.gsm + 1);
    // SendTo has empty words, so its label ends at the GSM name without a trailing comma.
    return label + GsmName(place.gsm) + (words.empty() ? "" : ", " + words);
}

const std::vector<Field>& ConfigurationFields() {
    // Built on the first call and kept, so the returned reference and pointers to its elements
    // stay valid for later callers.
    static const std::vector<Field> fields = AllFields();
    return fields;
}

// The place must fill in what the row uses. With the default place, SendTo would come out as "vhod
// 0, GSM0", since both -1 indexes are raised by one.
std::string FieldLabel(FieldId id, FieldPlace place) { return Field{&RowOf(id), place}.label(); }

// Only the listed ids have a wording of their own; a new FieldId falls back to its label.
// LongDelay uses place.input, so it needs a real input index.
std::string FieldName(FieldId id, FieldPlace place) {
    switch (id) {
        case FieldId::RingCount: return "število zvonenj";
        case FieldId::CallMinutes: return "trajanje govorne zveze";
        case FieldId::LongDelay: return "zakasnitev " + std::to_string(place.input + 1) + ". vhoda";
        default: return FieldLabel(id, place);
    }
}

std::string GsmName(int k) { return "GSM" + std::to_string(k + 1); }

std::string CodeWithoutPads(const std::string& code) {
    // Pads are dropped from the end only, so a 0xFF before another character stays. The cast
    // matters where char is signed: there the byte would compare as -1 and never match.
    std::string text = code;
    while (!text.empty() && static_cast<unsigned char>(text.back()) == 0xFF) text.pop_back();
    return text;
}

}  // namespace kavlo

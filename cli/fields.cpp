// SPDX-License-Identifier: MIT
#include "cli/fields.h"

#include <cstdio>

#include "cli/printable_text.h"
#include "texts/utf8.h"

namespace kavlo::cli {
namespace {

using texts::LeftJustified;

std::string YesNo(bool value) { return value ? "da" : "ne"; }
std::string Delay(bool longDelay) { return longDelay ? "10s" : "1s"; }
// Five characters hold "0x", two digits and the closing NUL, so 13 becomes "0x0d".
std::string Hex(std::uint8_t byte) {
    char text[5];
    std::snprintf(text, sizeof text, "0x%02x", byte);
    return text;
}
std::string Words(FieldId id) { return RowOf(id).words; }
std::string Label(FieldId id, FieldPlace place = {}) { return FieldLabel(id, place); }

// A field's value as a difference shows it: texts in quotes, flags as "da" or "ne".
std::string Shown(const FieldValue& value, FieldType type) {
    // The type picks which member of the variant is read, and std::get throws when the two do not
    // match. A field's row type must therefore agree with what its getter returns.
    switch (type) {
        case FieldType::Digits:
        case FieldType::Text: return "\"" + PrintableCp1250(std::get<std::string>(value)) + "\"";
        case FieldType::Flag: return YesNo(std::get<bool>(value));
        case FieldType::Number: return std::to_string(std::get<int>(value));
        case FieldType::Delay: return Delay(std::get<bool>(value));
    }
    return {};
}

// The heading of the inputs' table; each column as wide as its words and two blanks.
std::string InputHeading() {
    // The message column is padded to kMessageLength and followed by three blanks, exactly as
    // Listing() pads the message in each row. Change a width here and there together, or the marks
    // no longer stand under their headings.
    std::string heading =
        "  " + std::string(kInputWord) + "  " + LeftJustified(Words(FieldId::Message), kMessageLength) + "   ";
    for (int k = 0; k < kGsmNumbers; ++k) heading += GsmName(k) + ' ';
    return heading + ' ' + Words(FieldId::RepeatAlert) + "  " + Words(FieldId::RepeatCancel) + "  " +
           Words(FieldId::LongDelay) + '\n';
}

}  // namespace

std::vector<Difference> CompareBlocks(const ParameterBlock& first, const ParameterBlock& second) {
    std::vector<Difference> differences;
    // Equal blocks return before either one is decoded.
    if (first == second) return differences;
    // Both blocks are decoded in the same mode, so a difference found below comes from the bytes
    // and not from the way they were read.
    const Configuration a = DecodeParameterBlock(first, BlockMode::Device).configuration;
    const Configuration b = DecodeParameterBlock(second, BlockMode::Device).configuration;
    for (const Field& field : ConfigurationFields()) {
        const FieldValue x = field.get(a);
        const FieldValue y = field.get(b);
        if (x == y) continue;
        // The shown texts are for people. The untouched values x and y go along with their type so
        // that the JSON output can write them as proper values.
        differences.push_back({field.path() + " (" + field.label() + ")", Shown(x, field.row->type),
                               Shown(y, field.row->type), field.path(), field.row->type, x, y});
    }
    // Bytes are compared only when all fields agree. If a field and a reserved byte both differ,
    // only the field is reported.
    if (!differences.empty()) return differences;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i] == second[i]) continue;
        // A byte has no field name, so that member stays empty. Byte 45 holding 13 in one block
        // and 10 in the other gives "bajt 45", "0x0d" and "0x0a", with 13 and 10 as the values.
        differences.push_back({"bajt " + std::to_string(i), Hex(first[i]), Hex(second[i]), {}, FieldType::Number,
                               static_cast<int>(first[i]), static_cast<int>(second[i])});
    }
    return differences;
}

std::string Listing(const Configuration& c) {
    const std::string separator = ": ";
    std::string out = "Sistemske nastavitve\n";
    for (int k = 0; k < kGsmNumbers; ++k) {
        out += "  " + Label(FieldId::GsmNumber, {-1, k}) + separator +
               LeftJustified(PrintableCp1250(c.gsmNumber[k]), kGsmNumberDigits) + "  (" +
               Words(FieldId::SystemMessageTo) + separator + YesNo(c.systemMessageTo[k]) + ")\n";
    }
    // The line comes back without its '\n', so that the ring count can be appended to the
    // listen-in line below.
    auto line = [&](FieldId id, const std::string& value) { return "  " + Label(id) + separator + value; };
    out += line(FieldId::DuplicateSystemMessages, YesNo(c.duplicateSystemMessages)) + '\n';
    out += line(FieldId::ListenIn, YesNo(c.listenIn)) + ", " + Label(FieldId::RingCount) + separator +
           std::to_string(c.ringCount) + '\n';
    out += line(FieldId::CallMinutes, std::to_string(c.callMinutes)) + '\n';
    out += line(FieldId::Pin, PrintableCp1250(CodeWithoutPads(c.pin))) + '\n';
    out += line(FieldId::AccessCode, PrintableCp1250(CodeWithoutPads(c.accessCode))) + '\n';

    out += "Digitalni vhodi\n" + InputHeading();
    // Each mark is padded to its heading's length plus the two blanks that follow it there: under
    // a heading of six characters it takes eight. Utf8Length is used because a letter such as "č"
    // takes more than one byte.
    auto mark = [](bool on, FieldId column) {
        return LeftJustified(on ? "x" : "-", texts::Utf8Length(Words(column)) + 2);
    };
    for (int n = 0; n < kInputs; ++n) {
        const InputSetting& in = c.input[n];
        std::string row =
            "  " + std::to_string(n + 1) + "     " + LeftJustified(PrintableCp1250(in.message), kMessageLength) + "   ";
        // Each mark takes five characters, the width of a four-character GsmName and the blank
        // after it in the heading.
        for (int k = 0; k < kGsmNumbers; ++k) row += std::string(in.sendTo[k] ? "x" : "-") + "    ";
        // The delay is the last column and so needs no padding.
        row += " " + mark(in.repeatAlert, FieldId::RepeatAlert) + mark(in.repeatCancel, FieldId::RepeatCancel) +
               Delay(in.longDelay);
        out += row + '\n';
    }
    return out;
}

}  // namespace kavlo::cli

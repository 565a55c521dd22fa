// SPDX-License-Identifier: MIT
#include "cli/config_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cli/exit_codes.h"
#include "config/fields.h"
#include "cli/strict_json.h"
#include "config/cp1250.h"
#include "texts/cp1250_text.h"
#include "texts/utf8.h"

namespace kavlo::cli {
namespace {

using Json = nlohmann::ordered_json;

std::string Utf8(const std::string& cp1250) { return texts::Cp1250ToUtf8(cp1250); }

// "U+00E5": a character's code point, four hex digits at least.
std::string CodePoint(char32_t character) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
    return text;
}

std::string Member(const std::string& path, const char* key) {
    return path.empty() ? key : path + "." + key;
}
std::string Element(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Reads one JSON value after another, each with its path for the message.
class Reader {
public:
    [[noreturn]] static void Fail(const std::string& path, const std::string& why) {
        throw CommandError(Exit::BadInput, (path.empty() ? std::string("JSON") : path) + ": " + why);
    }

    // `value` must be an object with exactly `keys`; unknown keys are found first, so a
    // misspelt key is named as such rather than as the missing one.
    static void ExpectObject(const Json& value, const std::string& path, const std::vector<const char*>& keys) {
        if (!value.is_object()) Fail(path, "pričakovan objekt { ... }");
        for (const auto& item : value.items()) {
            bool known = false;
            for (const char* key : keys) known = known || item.key() == key;
            if (!known) Fail(Member(path, item.key().c_str()), "neznan ključ");
        }
        for (const char* key : keys)
            if (!value.contains(key)) Fail(Member(path, key), "manjka");
    }

    static const Json& ExpectArray(const Json& value, const std::string& path, std::size_t size) {
        if (!value.is_array() || value.size() != size)
            Fail(path, "pričakovan seznam [ ... ] z " + std::to_string(size) + " elementi");
        return value;
    }

    static bool Bool(const Json& value, const std::string& path) {
        if (!value.is_boolean()) Fail(path, "pričakovana vrednost true ali false");
        return value.get<bool>();
    }

    // A whole number that fits the byte the block keeps it in.
    static int Byte(const Json& value, const std::string& path) {
        if (!value.is_number_integer()) Fail(path, "pričakovano celo število");
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= 255
                                                     : value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 255;
        if (!fits) Fail(path, "ni število med 0 in 255");
        return static_cast<int>(value.get<std::int64_t>());
    }

    // Windows-1250 bytes of a JSON string of at most `limit` characters.
    static std::string Text(const Json& value, const std::string& path, std::size_t limit, bool digitsOnly) {
        if (!value.is_string()) Fail(path, "pričakovano besedilo v narekovajih");
        // The parser has checked that the string is UTF-8.
        const std::string text = value.get<std::string>();
        for (std::string_view rest = text; !rest.empty();) {
            const std::size_t length = texts::Utf8SequenceLength(rest);
            const char32_t character = texts::DecodeUtf8(rest, length);
            // It would reach the installer's terminal and the module's SMS as it is.
            if (texts::IsControl(character)) Fail(path, "kontrolni znak " + CodePoint(character) + " ni dovoljen");
            if (!UnicodeToCp1250(character))
                Fail(path, "znak »" + std::string(rest.substr(0, length)) + "« (" + CodePoint(character) +
                               ") ni v kodni tabeli Windows-1250");
            rest.remove_prefix(length);
        }
        const std::string bytes = texts::Utf8ToCp1250(text);
        if (bytes.size() > limit) Fail(path, "daljše od " + std::to_string(limit) + " znakov");
        if (digitsOnly)
            for (char c : bytes)
                if (c < '0' || c > '9') Fail(path, "sme vsebovati le števke 0 do 9");
        return bytes;
    }
};

// One byte of the block holds both: the ring count when listen-in is on, 0 when it is
// off. A pair that byte cannot hold would come back from the module as something else.
void CheckListenIn(const Configuration& c) {
    const std::string shared = " (poslušanje okolice in število zvonenj si delita en bajt: "
                               "število zvonenj, ko je poslušanje vklopljeno, 0, ko je izklopljeno)";
    const std::string ringCount = RowOf(FieldId::RingCount).key;
    const std::string listenIn = "pri \"" + std::string(RowOf(FieldId::ListenIn).key) + "\": ";
    if (c.listenIn && c.ringCount == 0) Reader::Fail(ringCount, listenIn + "true mora biti vsaj 1" + shared);
    if (!c.listenIn && c.ringCount != 0) Reader::Fail(ringCount, listenIn + "false mora biti 0" + shared);
}

// nlohmann escapes the controls below 0x20 only; DEL and the C1 controls (which
// Windows-1250's unassigned bytes become) must not reach a terminal either.
std::string WithControlsEscaped(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    for (std::string_view rest = json; !rest.empty();) {
        const std::size_t length = std::max<std::size_t>(texts::Utf8SequenceLength(rest), 1);
        const char32_t character = texts::DecodeUtf8(rest, length);
        if (texts::IsControl(character) && character != '\n') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(character));
            out += escaped;
        } else {
            out.append(rest.substr(0, length));
        }
        rest.remove_prefix(length);
    }
    return out;
}

// The keys of the record's object, or of an input's.
std::vector<const char*> KeysOf(bool ofInput) {
    std::vector<const char*> keys;
    for (const FieldRow& row : FieldRows())
        if (row.ofInput == ofInput) keys.push_back(row.key);
    if (!ofInput) keys.push_back(kInputsKey);
    return keys;
}

// "/input/3/sendTo/1" for "input[3].sendTo[1]".
Json::json_pointer Pointer(const Field& field) {
    std::string pointer = field.row->ofInput ? "/" + std::string(kInputsKey) + "/" + std::to_string(field.place.input) : "";
    pointer += "/" + std::string(field.row->key);
    if (field.row->perGsmNumber) pointer += "/" + std::to_string(field.place.gsm);
    return Json::json_pointer(pointer);
}

}  // namespace

Json FieldValueJson(const FieldValue& value, FieldType type) {
    switch (type) {
        case FieldType::Digits:
        case FieldType::Text: return Utf8(std::get<std::string>(value));
        case FieldType::Flag:
        case FieldType::Delay: return std::get<bool>(value);
        case FieldType::Number: return std::get<int>(value);
    }
    return {};
}

namespace {

FieldValue ReadValue(const Json& value, const Field& field) {
    const std::string path = field.path();
    switch (field.row->type) {
        case FieldType::Digits: return Reader::Text(value, path, field.row->maxLength, true);
        case FieldType::Text: return Reader::Text(value, path, field.row->maxLength, false);
        case FieldType::Flag:
        case FieldType::Delay: return Reader::Bool(value, path);
        case FieldType::Number: return Reader::Byte(value, path);
    }
    return {};
}

// The fields of the record's object (`input` -1) or of one input's into `c`, row by row.
void ReadObject(const Json& object, const std::string& path, int input, Configuration& c) {
    const bool ofInput = input >= 0;
    Reader::ExpectObject(object, path, KeysOf(ofInput));
    for (const FieldRow& row : FieldRows()) {
        if (row.ofInput != ofInput) continue;
        const Json& value = object[row.key];
        if (!row.perGsmNumber) {
            const Field field{&row, {input, -1}};
            field.set(c, ReadValue(value, field));
        } else {
            const Json& list = Reader::ExpectArray(value, Member(path, row.key), kGsmNumbers);
            for (int k = 0; k < kGsmNumbers; ++k) {
                const Field field{&row, {input, k}};
                field.set(c, ReadValue(list[k], field));
            }
        }
        if (row.id == FieldId::RingCount) CheckListenIn(c);
    }
}

}  // namespace

std::string ConfigurationToJson(const Configuration& c) {
    Json json;
    for (const Field& field : ConfigurationFields()) json[Pointer(field)] = FieldValueJson(field.get(c), field.row->type);
    return WithControlsEscaped(json.dump(2)) + "\n";
}

Configuration ConfigurationFromJson(const std::string& utf8) {
    const Json json = ParseStrictJson(utf8);
    Configuration c;
    ReadObject(json, "", -1, c);
    const Json& inputs = Reader::ExpectArray(json[kInputsKey], kInputsKey, kInputs);
    for (int n = 0; n < kInputs; ++n) ReadObject(inputs[n], Element(kInputsKey, n), n, c);
    return c;
}

}  // namespace kavlo::cli

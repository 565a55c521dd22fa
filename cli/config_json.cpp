// SPDX-License-Identifier: MIT
#include "cli/config_json.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <vector>

#include "app/cp1250_text.h"
#include "cli/exit_codes.h"
#include "config/fields.h"
#include "cli/strict_json.h"

namespace kavlo::cli {
namespace {

using Json = nlohmann::ordered_json;

std::string Utf8(const std::string& cp1250) { return FromCp1250(cp1250).toStdString(); }

std::string Member(const std::string& path, const char* key) {
    return path.empty() ? key : path + "." + key;
}
std::string Element(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Reads one JSON value after another, each with its path for the message.
class Reader {
public:
    [[noreturn]] static void Fail(const std::string& path, const QString& why) {
        const QString where = path.empty() ? QStringLiteral("JSON") : QString::fromStdString(path);
        throw CommandError(Exit::BadInput, where + QStringLiteral(": ") + why);
    }

    // `value` must be an object with exactly `keys`; unknown keys are found first, so a
    // misspelt key is named as such rather than as the missing one.
    static void ExpectObject(const Json& value, const std::string& path, const std::vector<const char*>& keys) {
        if (!value.is_object()) Fail(path, QStringLiteral("pričakovan objekt { ... }"));
        for (const auto& item : value.items()) {
            bool known = false;
            for (const char* key : keys) known = known || item.key() == key;
            if (!known) Fail(Member(path, item.key().c_str()), QStringLiteral("neznan ključ"));
        }
        for (const char* key : keys)
            if (!value.contains(key)) Fail(Member(path, key), QStringLiteral("manjka"));
    }

    static const Json& ExpectArray(const Json& value, const std::string& path, std::size_t size) {
        if (!value.is_array() || value.size() != size)
            Fail(path, QStringLiteral("pričakovan seznam [ ... ] z %1 elementi").arg(size));
        return value;
    }

    static bool Bool(const Json& value, const std::string& path) {
        if (!value.is_boolean()) Fail(path, QStringLiteral("pričakovana vrednost true ali false"));
        return value.get<bool>();
    }

    // A whole number that fits the byte the block keeps it in.
    static int Byte(const Json& value, const std::string& path) {
        if (!value.is_number_integer()) Fail(path, QStringLiteral("pričakovano celo število"));
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= 255
                                                     : value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 255;
        if (!fits) Fail(path, QStringLiteral("ni število med 0 in 255"));
        return static_cast<int>(value.get<std::int64_t>());
    }

    // Windows-1250 bytes of a JSON string of at most `limit` characters.
    static std::string Text(const Json& value, const std::string& path, std::size_t limit, bool digitsOnly) {
        if (!value.is_string()) Fail(path, QStringLiteral("pričakovano besedilo v narekovajih"));
        const QString text = QString::fromStdString(value.get<std::string>());
        for (qsizetype i = 0; i < text.size(); ++i) {
            // It would reach the installer's terminal and the module's SMS as it is.
            if (text.at(i).category() == QChar::Other_Control)
                Fail(path, QStringLiteral("kontrolni znak U+%1 ni dovoljen")
                               .arg(QString::number(text.at(i).unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
            if (IsCp1250Representable(text.at(i))) continue;
            const char32_t code = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                      ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                      : text.at(i).unicode();
            Fail(path, QStringLiteral("znak »%1« (U+%2) ni v kodni tabeli Windows-1250")
                           .arg(QString::fromUcs4(&code, 1),
                                QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
        }
        const std::string bytes = ToCp1250(text);
        if (bytes.size() > limit) Fail(path, QStringLiteral("daljše od %1 znakov").arg(limit));
        if (digitsOnly)
            for (char c : bytes)
                if (c < '0' || c > '9') Fail(path, QStringLiteral("sme vsebovati le števke 0 do 9"));
        return bytes;
    }
};

// One byte of the block holds both: the ring count when listen-in is on, 0 when it is
// off. A pair that byte cannot hold would come back from the module as something else.
void CheckListenIn(const Configuration& c) {
    const QString shared = QStringLiteral(" (poslušanje okolice in število zvonenj si delita en bajt: "
                                          "število zvonenj, ko je poslušanje vklopljeno, 0, ko je izklopljeno)");
    const std::string ringCount = RowOf(FieldId::RingCount).key;
    const QString listenIn = QStringLiteral("pri \"%1\": ").arg(QLatin1String(RowOf(FieldId::ListenIn).key));
    if (c.listenIn && c.ringCount == 0) Reader::Fail(ringCount, listenIn + QStringLiteral("true mora biti vsaj 1") + shared);
    if (!c.listenIn && c.ringCount != 0) Reader::Fail(ringCount, listenIn + QStringLiteral("false mora biti 0") + shared);
}

// nlohmann escapes the controls below 0x20 only; DEL and the C1 controls (which
// Windows-1250's unassigned bytes become) must not reach a terminal either.
std::string WithControlsEscaped(const std::string& json) {
    const QString text = QString::fromStdString(json);
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text)
        out += ch.category() == QChar::Other_Control && ch != QLatin1Char('\n')
                   ? QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'))
                   : QString(ch);
    return out.toStdString();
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

Json ValueJson(const FieldValue& value, FieldType type) {
    switch (type) {
        case FieldType::Digits:
        case FieldType::Text: return Utf8(std::get<std::string>(value));
        case FieldType::Flag:
        case FieldType::Delay: return std::get<bool>(value);
        case FieldType::Number: return std::get<int>(value);
    }
    return {};
}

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
    for (const Field& field : ConfigurationFields()) json[Pointer(field)] = ValueJson(field.get(c), field.row->type);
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

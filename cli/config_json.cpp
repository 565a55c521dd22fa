// SPDX-License-Identifier: MIT
#include "cli/config_json.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <initializer_list>

#include "app/cp1250_text.h"
#include "cli/exit_codes.h"
#include "cli/fields.h"
#include "cli/strict_json.h"

namespace kavlo::cli {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kGsmDigits = 12;

std::string Utf8(const std::string& cp1250) { return FromCp1250(cp1250).toStdString(); }

Json TextArray(const std::array<std::string, kGsmNumbers>& texts) {
    Json array = Json::array();
    for (const auto& text : texts) array.push_back(Utf8(text));
    return array;
}

Json BoolArray(const std::array<bool, kGsmNumbers>& values) {
    Json array = Json::array();
    for (bool value : values) array.push_back(value);
    return array;
}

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
    static void ExpectObject(const Json& value, const std::string& path, std::initializer_list<const char*> keys) {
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

InputSetting ReadInput(const Json& value, const std::string& path) {
    Reader::ExpectObject(value, path, {"message", "sendTo", "repeatAlert", "repeatCancel", "longDelay"});
    InputSetting in;
    in.message = Reader::Text(value["message"], Member(path, "message"), kMessageLength, false);
    const std::string sendToPath = Member(path, "sendTo");
    const Json& sendTo = Reader::ExpectArray(value["sendTo"], sendToPath, kGsmNumbers);
    for (std::size_t k = 0; k < kGsmNumbers; ++k) in.sendTo[k] = Reader::Bool(sendTo[k], Element(sendToPath, k));
    in.repeatAlert = Reader::Bool(value["repeatAlert"], Member(path, "repeatAlert"));
    in.repeatCancel = Reader::Bool(value["repeatCancel"], Member(path, "repeatCancel"));
    in.longDelay = Reader::Bool(value["longDelay"], Member(path, "longDelay"));
    return in;
}

// One byte of the block holds both: the ring count when listen-in is on, 0 when it is
// off. A pair that byte cannot hold would come back from the module as something else.
void CheckListenIn(const Configuration& c) {
    const QString shared = QStringLiteral(" (poslušanje okolice in število zvonenj si delita en bajt: "
                                          "število zvonenj, ko je poslušanje vklopljeno, 0, ko je izklopljeno)");
    if (c.listenIn && c.ringCount == 0)
        Reader::Fail("ringCount", QStringLiteral("pri \"listenIn\": true mora biti vsaj 1") + shared);
    if (!c.listenIn && c.ringCount != 0)
        Reader::Fail("ringCount", QStringLiteral("pri \"listenIn\": false mora biti 0") + shared);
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

}  // namespace

std::string ConfigurationToJson(const Configuration& c) {
    Json json;
    json["gsmNumber"] = TextArray(c.gsmNumber);
    json["systemMessageTo"] = BoolArray(c.systemMessageTo);
    json["duplicateSystemMessages"] = c.duplicateSystemMessages;
    json["listenIn"] = c.listenIn;
    json["ringCount"] = c.ringCount;
    json["callMinutes"] = c.callMinutes;
    json["pin"] = Utf8(CodeWithoutPads(c.pin));
    json["accessCode"] = Utf8(CodeWithoutPads(c.accessCode));
    json["input"] = Json::array();
    for (const InputSetting& in : c.input) {
        Json input;
        input["message"] = Utf8(in.message);
        input["sendTo"] = BoolArray(in.sendTo);
        input["repeatAlert"] = in.repeatAlert;
        input["repeatCancel"] = in.repeatCancel;
        input["longDelay"] = in.longDelay;
        json["input"].push_back(std::move(input));
    }
    return WithControlsEscaped(json.dump(2)) + "\n";
}

Configuration ConfigurationFromJson(const std::string& utf8) {
    const Json json = ParseStrictJson(utf8);
    Reader::ExpectObject(json, "", {"gsmNumber", "systemMessageTo", "duplicateSystemMessages", "listenIn",
                                    "ringCount", "callMinutes", "pin", "accessCode", "input"});
    Configuration c;
    const Json& gsm = Reader::ExpectArray(json["gsmNumber"], "gsmNumber", kGsmNumbers);
    for (std::size_t k = 0; k < kGsmNumbers; ++k)
        c.gsmNumber[k] = Reader::Text(gsm[k], Element("gsmNumber", k), kGsmDigits, true);
    const Json& system = Reader::ExpectArray(json["systemMessageTo"], "systemMessageTo", kGsmNumbers);
    for (std::size_t k = 0; k < kGsmNumbers; ++k) c.systemMessageTo[k] = Reader::Bool(system[k], Element("systemMessageTo", k));
    c.duplicateSystemMessages = Reader::Bool(json["duplicateSystemMessages"], "duplicateSystemMessages");
    c.listenIn = Reader::Bool(json["listenIn"], "listenIn");
    c.ringCount = Reader::Byte(json["ringCount"], "ringCount");
    CheckListenIn(c);
    c.callMinutes = Reader::Byte(json["callMinutes"], "callMinutes");
    c.pin = Reader::Text(json["pin"], "pin", kCodeLength, true);
    c.accessCode = Reader::Text(json["accessCode"], "accessCode", kCodeLength, true);
    const Json& inputs = Reader::ExpectArray(json["input"], "input", kInputs);
    for (std::size_t n = 0; n < kInputs; ++n) c.input[n] = ReadInput(inputs[n], Element("input", n));
    return c;
}

}  // namespace kavlo::cli

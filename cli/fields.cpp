// SPDX-License-Identifier: MIT
#include "cli/fields.h"

#include "cli/printable_text.h"

namespace kavlo::cli {
namespace {

QString Quoted(const std::string& cp1250) {
    return QStringLiteral("\"") + PrintableCp1250(cp1250) + QStringLiteral("\"");
}
QString YesNo(bool value) { return value ? QStringLiteral("da") : QStringLiteral("ne"); }
QString Delay(bool longDelay) { return longDelay ? QStringLiteral("10s") : QStringLiteral("1s"); }
QString Gsm(int k) { return QStringLiteral("GSM%1").arg(k + 1); }
std::string Index(const char* name, int i) { return std::string(name) + "[" + std::to_string(i) + "]"; }
QString Hex(std::uint8_t byte) { return QStringLiteral("0x%1").arg(byte, 2, 16, QLatin1Char('0')); }

}  // namespace

std::string CodeWithoutPads(const std::string& code) {
    std::string text = code;
    while (!text.empty() && static_cast<unsigned char>(text.back()) == 0xFF) text.pop_back();
    return text;
}

std::vector<Field> ConfigurationFields(const Configuration& c) {
    std::vector<Field> fields;
    for (int k = 0; k < kGsmNumbers; ++k)
        fields.push_back({Index("gsmNumber", k), QStringLiteral("GSM številka %1").arg(k + 1), Quoted(c.gsmNumber[k])});
    for (int k = 0; k < kGsmNumbers; ++k)
        fields.push_back({Index("systemMessageTo", k), Gsm(k) + QStringLiteral(", dostop do sistemskih funkcij"),
                          YesNo(c.systemMessageTo[k])});
    fields.push_back({"duplicateSystemMessages", QStringLiteral("podvojeno pošiljanje sistemskih sporočil"),
                      YesNo(c.duplicateSystemMessages)});
    fields.push_back({"listenIn", QStringLiteral("poslušanje okolice"), YesNo(c.listenIn)});
    fields.push_back({"ringCount", QStringLiteral("število zvonenj za odziv"), QString::number(c.ringCount)});
    fields.push_back({"callMinutes", QStringLiteral("trajanje govorne zveze (v min)"), QString::number(c.callMinutes)});
    fields.push_back({"pin", QStringLiteral("koda PIN"), Quoted(CodeWithoutPads(c.pin))});
    fields.push_back({"accessCode", QStringLiteral("koda za dostop do sistemskih funkcij"),
                      Quoted(CodeWithoutPads(c.accessCode))});
    for (int n = 0; n < kInputs; ++n) {
        const InputSetting& in = c.input[n];
        const std::string path = Index("input", n) + ".";
        const QString label = QStringLiteral("vhod %1, ").arg(n + 1);
        fields.push_back({path + "message", label + QStringLiteral("sporočilo"), Quoted(in.message)});
        for (int k = 0; k < kGsmNumbers; ++k)
            fields.push_back({path + Index("sendTo", k), label + Gsm(k), YesNo(in.sendTo[k])});
        fields.push_back({path + "repeatAlert", label + QStringLiteral("podvojeno obveščanje"), YesNo(in.repeatAlert)});
        fields.push_back({path + "repeatCancel", label + QStringLiteral("podvojen preklic"), YesNo(in.repeatCancel)});
        fields.push_back({path + "longDelay", label + QStringLiteral("zakasnitev odziva vhoda"), Delay(in.longDelay)});
    }
    return fields;
}

std::vector<Difference> CompareBlocks(const ParameterBlock& first, const ParameterBlock& second) {
    std::vector<Difference> differences;
    if (first == second) return differences;
    const auto a = ConfigurationFields(DecodeParameterBlock(first, BlockMode::Device).configuration);
    const auto b = ConfigurationFields(DecodeParameterBlock(second, BlockMode::Device).configuration);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].value == b[i].value) continue;
        differences.push_back({QString::fromStdString(a[i].path) + QStringLiteral(" (") + a[i].label + QStringLiteral(")"),
                               a[i].value, b[i].value, a[i].path});
    }
    if (!differences.empty()) return differences;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i] == second[i]) continue;
        differences.push_back({QStringLiteral("bajt %1").arg(i), Hex(first[i]), Hex(second[i]), {}});
    }
    return differences;
}

QString Listing(const Configuration& c) {
    QString out = QStringLiteral("Sistemske nastavitve\n");
    for (int k = 0; k < kGsmNumbers; ++k) {
        out += QStringLiteral("  GSM številka %1: %2  (dostop do sistemskih funkcij: %3)\n")
                   .arg(k + 1)
                   .arg(PrintableCp1250(c.gsmNumber[k]).leftJustified(12), YesNo(c.systemMessageTo[k]));
    }
    out += QStringLiteral("  podvojeno pošiljanje sistemskih sporočil: ") + YesNo(c.duplicateSystemMessages) + '\n';
    out += QStringLiteral("  poslušanje okolice: ") + YesNo(c.listenIn) +
           QStringLiteral(", število zvonenj za odziv: ") + QString::number(c.ringCount) + '\n';
    out += QStringLiteral("  trajanje govorne zveze (v min): ") + QString::number(c.callMinutes) + '\n';
    out += QStringLiteral("  koda PIN: ") + PrintableCp1250(CodeWithoutPads(c.pin)) + '\n';
    out += QStringLiteral("  koda za dostop do sistemskih funkcij: ") + PrintableCp1250(CodeWithoutPads(c.accessCode)) + '\n';

    out += QStringLiteral("Digitalni vhodi\n");
    out += QStringLiteral("  vhod  sporočilo                GSM1 GSM2 GSM3 GSM4  podvojeno obveščanje  "
                          "podvojen preklic  zakasnitev odziva vhoda\n");
    auto mark = [](bool on) { return on ? QStringLiteral("x") : QStringLiteral("-"); };
    for (int n = 0; n < kInputs; ++n) {
        const InputSetting& in = c.input[n];
        QString row = QStringLiteral("  %1     ").arg(n + 1) + PrintableCp1250(in.message).leftJustified(kMessageLength) + QStringLiteral("   ");
        for (int k = 0; k < kGsmNumbers; ++k) row += mark(in.sendTo[k]) + QStringLiteral("    ");
        row += QStringLiteral(" ") + mark(in.repeatAlert).leftJustified(22) + mark(in.repeatCancel).leftJustified(18) +
               Delay(in.longDelay);
        out += row + '\n';
    }
    return out;
}

}  // namespace kavlo::cli

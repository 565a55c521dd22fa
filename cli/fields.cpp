// SPDX-License-Identifier: MIT
#include "cli/fields.h"

#include "cli/printable_text.h"

namespace kavlo::cli {
namespace {

QString YesNo(bool value) { return value ? QStringLiteral("da") : QStringLiteral("ne"); }
QString Delay(bool longDelay) { return longDelay ? QStringLiteral("10s") : QStringLiteral("1s"); }
QString Hex(std::uint8_t byte) { return QStringLiteral("0x%1").arg(byte, 2, 16, QLatin1Char('0')); }
QString Words(FieldId id) { return QString::fromUtf8(RowOf(id).words); }
QString Label(FieldId id, FieldPlace place = {}) { return QString::fromStdString(FieldLabel(id, place)); }

// A field's value as a difference shows it: texts in quotes, flags as "da" or "ne".
QString Shown(const FieldValue& value, FieldType type) {
    switch (type) {
        case FieldType::Digits:
        case FieldType::Text:
            return QStringLiteral("\"") + PrintableCp1250(std::get<std::string>(value)) + QStringLiteral("\"");
        case FieldType::Flag: return YesNo(std::get<bool>(value));
        case FieldType::Number: return QString::number(std::get<int>(value));
        case FieldType::Delay: return Delay(std::get<bool>(value));
    }
    return {};
}

// The heading of the inputs' table; each column as wide as its words and two blanks.
QString InputHeading() {
    QString heading = QStringLiteral("  ") + QLatin1String(kInputWord) + QStringLiteral("  ") +
                      Words(FieldId::Message).leftJustified(kMessageLength) + QStringLiteral("   ");
    for (int k = 0; k < kGsmNumbers; ++k) heading += QString::fromStdString(GsmName(k)) + QLatin1Char(' ');
    return heading + QLatin1Char(' ') + Words(FieldId::RepeatAlert) + QStringLiteral("  ") +
           Words(FieldId::RepeatCancel) + QStringLiteral("  ") + Words(FieldId::LongDelay) + QLatin1Char('\n');
}

}  // namespace

std::vector<Difference> CompareBlocks(const ParameterBlock& first, const ParameterBlock& second) {
    std::vector<Difference> differences;
    if (first == second) return differences;
    const Configuration a = DecodeParameterBlock(first, BlockMode::Device).configuration;
    const Configuration b = DecodeParameterBlock(second, BlockMode::Device).configuration;
    for (const Field& field : ConfigurationFields()) {
        const FieldValue x = field.get(a);
        const FieldValue y = field.get(b);
        if (x == y) continue;
        differences.push_back({QString::fromStdString(field.path()) + QStringLiteral(" (") +
                                   QString::fromStdString(field.label()) + QStringLiteral(")"),
                               Shown(x, field.row->type), Shown(y, field.row->type), field.path()});
    }
    if (!differences.empty()) return differences;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i] == second[i]) continue;
        differences.push_back({QStringLiteral("bajt %1").arg(i), Hex(first[i]), Hex(second[i]), {}});
    }
    return differences;
}

QString Listing(const Configuration& c) {
    const QString separator = QStringLiteral(": ");
    QString out = QStringLiteral("Sistemske nastavitve\n");
    for (int k = 0; k < kGsmNumbers; ++k) {
        out += QStringLiteral("  ") + Label(FieldId::GsmNumber, {-1, k}) + separator +
               PrintableCp1250(c.gsmNumber[k]).leftJustified(kGsmNumberDigits) + QStringLiteral("  (") +
               Words(FieldId::SystemMessageTo) + separator + YesNo(c.systemMessageTo[k]) + QStringLiteral(")\n");
    }
    auto line = [&](FieldId id, const QString& value) { return QStringLiteral("  ") + Label(id) + separator + value; };
    out += line(FieldId::DuplicateSystemMessages, YesNo(c.duplicateSystemMessages)) + '\n';
    out += line(FieldId::ListenIn, YesNo(c.listenIn)) + QStringLiteral(", ") + Label(FieldId::RingCount) + separator +
           QString::number(c.ringCount) + '\n';
    out += line(FieldId::CallMinutes, QString::number(c.callMinutes)) + '\n';
    out += line(FieldId::Pin, PrintableCp1250(CodeWithoutPads(c.pin))) + '\n';
    out += line(FieldId::AccessCode, PrintableCp1250(CodeWithoutPads(c.accessCode))) + '\n';

    out += QStringLiteral("Digitalni vhodi\n") + InputHeading();
    auto mark = [](bool on, FieldId column) {
        return (on ? QStringLiteral("x") : QStringLiteral("-")).leftJustified(Words(column).size() + 2);
    };
    for (int n = 0; n < kInputs; ++n) {
        const InputSetting& in = c.input[n];
        QString row = QStringLiteral("  %1     ").arg(n + 1) + PrintableCp1250(in.message).leftJustified(kMessageLength) + QStringLiteral("   ");
        for (int k = 0; k < kGsmNumbers; ++k) row += (in.sendTo[k] ? QStringLiteral("x") : QStringLiteral("-")) + QStringLiteral("    ");
        row += QStringLiteral(" ") + mark(in.repeatAlert, FieldId::RepeatAlert) +
               mark(in.repeatCancel, FieldId::RepeatCancel) + Delay(in.longDelay);
        out += row + '\n';
    }
    return out;
}

}  // namespace kavlo::cli

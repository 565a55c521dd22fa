// SPDX-License-Identifier: MIT
#include "cli/window_ranges.h"

#include "cli/console.h"
#include "cli/exit_codes.h"
#include "config/fields.h"

namespace kavlo::cli {
namespace {

QString Outside(const Field& field, int value) {
    return QStringLiteral("%1 %2: okno ponuja le %3 do %4")
        .arg(QString::fromStdString(field.path()))
        .arg(value)
        .arg(field.row->windowFirst)
        .arg(field.row->windowLast);
}

}  // namespace

QStringList OutsideWindowRanges(const Configuration& c) {
    QStringList outside;
    for (const FieldRow& row : FieldRows()) {
        if (row.type != FieldType::Number) continue;
        // With listen-in off the block keeps 0 for the ring count, which the window shows as it is.
        if (row.id == FieldId::RingCount && !c.listenIn) continue;
        const Field field{&row, {}};
        const int value = std::get<int>(field.get(c));
        if (value < row.windowFirst || value > row.windowLast) outside << Outside(field, value);
    }
    return outside;
}

void CheckWindowRanges(const Configuration& configuration, const QString& file, bool force) {
    const QStringList outside = OutsideWindowRanges(configuration);
    if (outside.isEmpty()) return;
    if (!force)
        throw CommandError(Exit::BadInput, file + QStringLiteral(": ") + outside.join(QStringLiteral("; ")) +
                                               QStringLiteral(" (tak vpis le z --force)"));
    for (const QString& line : outside)
        PrintMessage(file + QStringLiteral(": opozorilo: ") + line + QStringLiteral("; vpisujem zaradi --force"));
}

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
#include "cli/window_ranges.h"

#include "cli/console.h"
#include "cli/exit_codes.h"
#include "config/entry_filters.h"

namespace kavlo::cli {
namespace {

QString Outside(const char* path, int value, int first, int last) {
    return QStringLiteral("%1 %2: okno ponuja le %3 do %4").arg(QLatin1String(path)).arg(value).arg(first).arg(last);
}

}  // namespace

QStringList OutsideWindowRanges(const Configuration& c) {
    QStringList outside;
    // With listen-in off the block keeps 0, which the window shows as it is.
    if (c.listenIn && (c.ringCount < kFirstRingCount || c.ringCount > kLastRingCount))
        outside << Outside("ringCount", c.ringCount, kFirstRingCount, kLastRingCount);
    if (c.callMinutes < kFirstCallMinutes || c.callMinutes > kLastCallMinutes)
        outside << Outside("callMinutes", c.callMinutes, kFirstCallMinutes, kLastCallMinutes);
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

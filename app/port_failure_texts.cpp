// SPDX-License-Identifier: MIT
#include "app/port_failure_texts.h"

#include <QFontMetrics>
#include <QStringList>

namespace kavlo {
namespace {

// Builds two texts from one list of port failures: the full reasons, one per line, and a status
// line fitted to a pixel width. Both forms are collected in one pass, and the shortened one is
// used only when the full one is too wide. An empty list gives two empty texts.
const QString kSeeTooltip = QStringLiteral(" (več v namigu)");

QString ShortReason(const OpenFailure& failure) {
    if (failure.reason != OpenFailure::Reason::Permission) return DescribeOpenFailure(failure);
    if (failure.group.empty()) return QStringLiteral("ni dovoljenja za dostop");
    return QStringLiteral("ni dovoljenja za dostop (skupina %1)").arg(QString::fromLocal8Bit(failure.group));
}

QString PortPrefix(int port, const OpenFailure& failure) {
    // The port goes in first: digits cannot bring in a placeholder that the device name would then
    // fill.
    return QStringLiteral("COM%1 (%2): ").arg(port).arg(QString::fromLocal8Bit(failure.device));
}

}  // namespace

PortFailureTexts DescribeUnopenablePorts(const std::vector<std::pair<int, OpenFailure>>& failures,
                                         const QFontMetrics& metrics, int width) {
    QStringList full;
    QStringList shortened;
    for (const auto& [port, failure] : failures) {
        full << DescribePortFailure(port, failure);
        shortened << PortPrefix(port, failure) + ShortReason(failure);
    }
    PortFailureTexts texts;
    texts.full = full.join(QLatin1Char('\n'));
    const QString oneLine = full.join(QStringLiteral("; "));
    if (metrics.horizontalAdvance(oneLine) <= width) {
        texts.status = oneLine;
        return texts;
    }
    // Cutting in the middle keeps the first port and the closing pointer to the tooltip in view.
    texts.status = metrics.elidedText(shortened.join(QStringLiteral("; ")) + kSeeTooltip, Qt::ElideMiddle, width);
    return texts;
}

}  // namespace kavlo

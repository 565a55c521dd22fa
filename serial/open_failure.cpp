// SPDX-License-Identifier: MIT
#include "serial/open_failure.h"

#include <algorithm>

namespace kavlo {

QString ShellWord(const QString& word) {
    static const QString plain = QStringLiteral("+-./:=@_%,");
    const bool bare = !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return c.isLetterOrNumber() ? c.unicode() < 128 : plain.contains(c);
    });
    if (bare) return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString DescribeOpenFailure(const OpenFailure& failure) {
    const QString systemText =
        !failure.systemText.empty() ? QString::fromLocal8Bit(failure.systemText) : QStringLiteral("neznana napaka");
    switch (failure.reason) {
    case OpenFailure::Reason::None:
        return {};
    case OpenFailure::Reason::NoDevice:
        return QStringLiteral("naprava ne obstaja");
    case OpenFailure::Reason::Permission:
        if (failure.group.empty()) return QStringLiteral("ni dovoljenja za dostop (%1)").arg(systemText);
        return QStringLiteral("ni dovoljenja za dostop (naprava pripada skupini %1): dodajte se v skupino "
                              "z ukazom sudo usermod -aG %1 $USER in se znova prijavite")
            .arg(QString::fromLocal8Bit(failure.group));
    case OpenFailure::Reason::InUse:
        if (failure.staleLockFile.empty()) return QStringLiteral("vrata uporablja drug program");
        return QStringLiteral("vrata so zaklenjena z datoteko %1 procesa %2, ki ne teče več: odstranite jo "
                              "z ukazom sudo rm %3")
            .arg(QString::fromLocal8Bit(failure.staleLockFile))
            .arg(failure.staleLockPid)
            .arg(ShellWord(QString::fromLocal8Bit(failure.staleLockFile)));
    case OpenFailure::Reason::NotTerminal:
        return QStringLiteral("ni serijska naprava");
    case OpenFailure::Reason::Other:
        return systemText;
    }
    return systemText;
}

bool DeviceExistsButFailed(const OpenFailure& failure) {
    return failure.reason == OpenFailure::Reason::Permission || failure.reason == OpenFailure::Reason::InUse ||
           failure.reason == OpenFailure::Reason::NotTerminal || failure.reason == OpenFailure::Reason::Other;
}

QString DescribePortFailure(int port, const OpenFailure& failure) {
    return QStringLiteral("COM%1 (%2): %3")
        .arg(port)
        .arg(QString::fromLocal8Bit(failure.device), DescribeOpenFailure(failure));
}

}  // namespace kavlo

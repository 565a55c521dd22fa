// SPDX-License-Identifier: MIT
#include "cli/usage_errors.h"

#include <QRegularExpression>

namespace kavlo::cli {
namespace {

QString After(const QString& text, const QString& marker) {
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? QString() : text.mid(at + marker.size()).trimmed();
}

// The option CLI11 names in its message ("--port", "-o"), empty when it names none.
QString OptionIn(const QString& text) {
    static const QRegularExpression option(QStringLiteral("(?:^|\\s)(--?[A-Za-z][\\w-]*)"));
    return option.match(text).captured(1);
}

}  // namespace

QString UsageErrorText(const CLI::ParseError& error, const QString& firstWord) {
    const QString english = QString::fromStdString(error.what());
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
        if (english.startsWith(QStringLiteral("A subcommand")) && !firstWord.isEmpty())
            return QStringLiteral("neznan ukaz: ") + firstWord;
        if (english.startsWith(QStringLiteral("A subcommand")))
            return QStringLiteral("manjka ukaz (ports, find, version, read, write, verify, diff, show, convert, reset)");
        const QString name = english.section(QStringLiteral(" is required"), 0, 0);
        return QStringLiteral("manjka ") + name;
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error))
        return QStringLiteral("nepričakovan argument: ") + After(english, QStringLiteral(": "));
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        const QString option = OptionIn(english);
        return option.isEmpty() ? QStringLiteral("napačno število vrednosti")
                                : option + QStringLiteral(": manjka vrednost ali pa jih je preveč");
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&error))
        return QString(english).replace(QStringLiteral(" excludes "), QStringLiteral(" in ")) +
               QStringLiteral(" se izključujeta");
    if (dynamic_cast<const CLI::ValidationError*>(&error)) return english;   // our validators speak Slovenian
    if (dynamic_cast<const CLI::ConversionError*>(&error)) {
        const QString option = OptionIn(english);
        return (option.isEmpty() ? QString() : option + QStringLiteral(": ")) + QStringLiteral("neveljavna vrednost");
    }
    return QStringLiteral("napačna ukazna vrstica");
}

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
#include "app/window_command_line.h"

#include <QCommandLineParser>

namespace kavlo {

// Declares the options and one optional file to QCommandLineParser, lets it parse the arguments
// and hands back the first positional one.
QString ProcessWindowCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Nastavljanje GSM alarmnega modula KAVLO-01 prek serijske povezave"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("datoteka"),
                                 QStringLiteral("konfiguracijska datoteka .kavlo, ki jo odpre"),
                                 QStringLiteral("[datoteka]"));
    parser.process(arguments);
    const QStringList files = parser.positionalArguments();
    // With a.kavlo and b.kavlo given, the result is a.kavlo; further names are dropped without a
    // message.
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace kavlo

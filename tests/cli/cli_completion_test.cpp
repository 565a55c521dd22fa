// SPDX-License-Identifier: MIT
// The bash completion installed with kavlo01-cli offers what --help lists.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "tests/cli/cli_runner.h"

namespace kavlo::test {
namespace {

// What the completion offers for the words typed so far, the last one being completed.
QStringList Offered(const QStringList& words) {
    QString array;
    for (const QString& word : words) array += QStringLiteral(" '") + word + QLatin1Char('\'');
    const QString script = QStringLiteral("shopt -s extglob; source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; "
                                          "_kavlo01_cli; printf '%s\\n' \"${COMPREPLY[@]}\"")
                               .arg(QStringLiteral(KAVLO01_COMPLETION_PATH), array)
                               .arg(words.size() - 1);
    QProcess bash;
    bash.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-c"), script});
    bash.waitForFinished(10'000);
    return QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(CliCompletion, OffersEveryOptionTheHelpLists) {
    CliSandbox box;
    const QStringList commands = {"ports", "find", "version", "read", "write", "verify", "diff", "show", "convert", "reset"};
    EXPECT_EQ(Offered({"kavlo01-cli", "wr"}), QStringList{"write"});
    EXPECT_EQ(Offered({"kavlo01-cli", "write", "-p", "CO"}), (QStringList{"COM1", "COM2", "COM3", "COM4"}));
    EXPECT_EQ(Offered({"kavlo01-cli", "show", "--format", ""}), (QStringList{"kavlo", "json"}));
    static const QRegularExpression option(QStringLiteral("(?:^|[ ,])(--?[a-z][a-z-]*)"));
    for (const QString& command : QStringList{QString()} + commands) {
        SCOPED_TRACE(command.toStdString());
        const QStringList words = command.isEmpty() ? QStringList{"kavlo01-cli", "-"}
                                                    : QStringList{"kavlo01-cli", command, "-"};
        const QStringList offered = Offered(words);
        const CliRun help = box.run(command.isEmpty() ? QStringList{"--help"} : QStringList{command, "--help"});
        ASSERT_EQ(help.exitCode, 0);
        for (const QString& line : help.out.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QStringLiteral("  -"))) continue;
            auto matches = option.globalMatch(line.section(QStringLiteral("  "), 1, 1));
            while (matches.hasNext()) {
                const QString name = matches.next().captured(1);
                EXPECT_TRUE(offered.contains(name)) << name.toStdString();
            }
        }
        if (command.isEmpty()) {
            for (const QString& c : commands) EXPECT_TRUE(Offered({"kavlo01-cli", ""}).contains(c)) << c.toStdString();
        }
    }
}

}  // namespace
}  // namespace kavlo::test

// SPDX-License-Identifier: MIT
// The commands of kavlo01-cli. Each returns its exit code or throws CommandError, whose
// message goes to standard error.
#pragma once

#include <QString>
#include <QStringList>

#include "cli/batch_write.h"
#include "cli/exit_codes.h"

namespace kavlo::cli {

Exit PortsCommand();
Exit FindCommand();
Exit VersionCommand(const QString& port);
Exit ReadCommand(const QString& port, const QString& outputFile);   // no file: JSON on standard output
Exit WriteCommand(const QString& file, const QStringList& ports, const WriteOptions& options);
Exit VerifyCommand(const QString& file, const QString& port);
Exit DiffCommand(const QString& first, const QString& second);
Exit ShowCommand(const QString& file, bool json);
Exit ConvertCommand(const QString& input, const QString& output);
Exit ResetCommand(const QString& port);

}  // namespace kavlo::cli

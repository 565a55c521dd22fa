// SPDX-License-Identifier: MIT
// The commands of kavlo01-cli. Each returns its exit code or throws CommandError, whose
// message goes to standard error. `format` (--format) is the kind of every file whose
// name does not tell it (see config_files.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/batch_write.h"
#include "cli/config_files.h"
#include "cli/exit_codes.h"
#include "cli/port_report.h"

namespace kavlo::cli {

// File names are the system's bytes, as given.
// The commands that talk to modules put every port's outcome into `report` (for --json).

// COM1 to COM4; with `all` then every serial device, with its by-id name.
Exit PortsCommand(bool all, RunReport& report);
Exit FindCommand(RunReport& report);
Exit VersionCommand(const std::string& port, RunReport& report);
// No file or "-": standard output, JSON unless `format` says otherwise. An existing file
// is replaced only with `replace`.
Exit ReadCommand(const std::string& port, const std::filesystem::path& outputFile, std::optional<FileKind> format,
                 bool replace);
Exit WriteCommand(const std::filesystem::path& file, const std::vector<std::string>& ports,
                  const WriteOptions& options, std::optional<FileKind> format, RunReport& report);
Exit VerifyCommand(const std::filesystem::path& file, const std::string& port, std::optional<FileKind> format,
                   RunReport& report);
Exit DiffCommand(const std::filesystem::path& first, const std::filesystem::path& second,
                 std::optional<FileKind> format);
Exit ShowCommand(const std::filesystem::path& file, bool json, std::optional<FileKind> format);
Exit ConvertCommand(const std::filesystem::path& input, const std::filesystem::path& output,
                    std::optional<FileKind> format);
Exit ResetCommand(const std::string& port);

}  // namespace kavlo::cli

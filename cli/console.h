// SPDX-License-Identifier: MIT
// Lines for the user: results on standard output, messages on standard error, UTF-8.
// Safe to call from several threads; each line goes out whole.
#pragma once

#include <cstdio>
#include <string_view>

namespace kavlo::cli {

void PrintResult(std::string_view line);    // the results' stream, a line feed added
void PrintMessage(std::string_view line);   // standard error, a line feed added
// As it is, flushed; a byte that is no part of UTF-8 (a device's name) goes as U+FFFD.
void PrintRaw(std::FILE* stream, std::string_view text);
void PrintBytes(std::FILE* stream, std::string_view bytes);   // the bytes exactly

// After the command: flushes standard output and tells whether everything printed there
// went out. When not (a full disk, a closed pipe), the reason is on standard error and
// the caller exits with a failure: a script must not take a truncated result for a good one.
bool StandardOutputWritten();

// Results go to standard output; with --json, which keeps standard output for its one
// document, to standard error.
void SetResultsToStandardError(bool toError);
std::FILE* ResultStream();

// -q: no live progress and no notes; results, warnings and errors stay.
void SetQuiet(bool quiet);
bool IsQuiet();

bool IsTerminal(std::FILE* stream);
// Columns of the terminal behind `stream`, 80 when it does not say.
int TerminalWidth(std::FILE* stream);
// Its rows, 0 when it does not say.
int TerminalRows(std::FILE* stream);

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
#include "cli/window_ranges.h"

#include "cli/console.h"
#include "cli/exit_codes.h"
#include "config/fields.h"

namespace kavlo::cli {
namespace {

// Compares a configuration's number fields with the limits the window offers. OutsideWindowRanges
// gathers a line worded by Outside for each value beyond them, and CheckWindowRanges turns the
// list into one error or, with force, into warnings.
std::string Outside(const Field& field, int value) {
    return field.path() + ' ' + std::to_string(value) + ": okno ponuja le " + std::to_string(field.row->windowFirst) +
           " do " + std::to_string(field.row->windowLast);
}

}  // namespace

std::vector<std::string> OutsideWindowRanges(const Configuration& c) {
    std::vector<std::string> outside;
    for (const FieldRow& row : FieldRows()) {
        // The std::get<int> below needs this: it throws for a field that holds another type.
        if (row.type != FieldType::Number) continue;
        // With listen-in off the block keeps 0 for the ring count, which the window shows as it is.
        if (row.id == FieldId::RingCount && !c.listenIn) continue;
        const Field field{&row, {}};
        const int value = std::get<int>(field.get(c));
        // Both limits are allowed values: with 1 to 10, 10 passes and 12 is listed.
        if (value < row.windowFirst || value > row.windowLast) outside.push_back(Outside(field, value));
    }
    return outside;
}

void CheckWindowRanges(const Configuration& configuration, const std::string& file, bool force, bool dryRun) {
    const std::vector<std::string> outside = OutsideWindowRanges(configuration);
    if (outside.empty()) return;
    if (!force) {
        // Joined into one message, so the user learns of every such value from a single refusal.
        std::string all;
        for (const std::string& line : outside) all += (all.empty() ? "" : "; ") + line;
        throw CommandError(Exit::BadInput, file + ": " + all + " (tak vpis le z --force)");
    }
    for (const std::string& line : outside)
        PrintMessage(file + ": opozorilo: " + line + (dryRun ? "; vpisal bi zaradi --force" : "; vpisujem zaradi --force"));
}

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
#include "cli/usage_errors.h"

#include <regex>

#include "texts/utf8.h"

namespace kavlo::cli {
namespace {

// Rewords a CLI11 parse error by testing its class, then cutting the parts worth keeping out of
// the English message. The cuts rest on CLI11's wording, such as "A subcommand", " is required"
// and " excludes ", so they must be checked against it when the library changes. A class not
// tested for gets the general sentence at the end.
std::string After(const std::string& text, const std::string& marker) {
    const std::size_t at = text.find(marker);
    return at == std::string::npos ? std::string() : texts::Trimmed(std::string_view(text).substr(at + marker.size()));
}

// The option CLI11 names in its message ("--port", "-o"), empty when it names none.
std::string OptionIn(const std::string& text) {
    // The option must start the text or follow white space, so the hyphen inside a word is not
    // taken for one. The group leaves that space out of the result.
    static const std::regex option("(?:^|\\s)(--?[A-Za-z][\\w-]*)");
    std::smatch match;
    return std::regex_search(text, match, option) ? match[1].str() : std::string();
}

std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a `to` that contains `from` cannot loop
    // forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

std::string UsageErrorText(const CLI::ParseError& error, const std::string& firstWord) {
    const std::string english = error.what();
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
        if (english.starts_with("A subcommand") && !firstWord.empty()) return "neznan ukaz: " + firstWord;
        if (english.starts_with("A subcommand"))
            return "manjka ukaz (ports, find, version, read, write, verify, diff, show, convert, reset)";
        // "--port is required" gives "manjka --port". If the phrase is not found, substr gets npos
        // and keeps the whole message.
        return "manjka " + english.substr(0, english.find(" is required"));
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) return "nepričakovan argument: " + After(english, ": ");
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        const std::string option = OptionIn(english);
        return option.empty() ? "napačno število vrednosti" : option + ": manjka vrednost ali pa jih je preveč";
    }
    // "--a excludes --b" becomes "--a in --b se izključujeta".
    if (dynamic_cast<const CLI::ExcludesError*>(&error))
        return ReplacedAll(english, " excludes ", " in ") + " se izključujeta";
    if (dynamic_cast<const CLI::ValidationError*>(&error)) return english;   // our validators speak Slovenian
    if (dynamic_cast<const CLI::ConversionError*>(&error)) {
        const std::string option = OptionIn(english);
        return (option.empty() ? std::string() : option + ": ") + "neveljavna vrednost";
    }
    return "napačna ukazna vrstica";
}

}  // namespace kavlo::cli

// SPDX-License-Identifier: MIT
#include "cli/printable_text.h"

#include <cstdio>

#include "os/file_system.h"
#include "texts/cp1250_text.h"
#include "texts/utf8.h"

namespace kavlo::cli {
namespace {

// Makes text fit to show on a terminal. Windows-1250 bytes and paths become UTF-8 first, then
// Printable copies the text sequence by sequence and passes what must not reach the terminal to
// Escaped.
std::string Escaped(unsigned char byte) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    return text;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = texts::Utf8SequenceLength(text);
        if (length == 0) {
            out += Escaped(static_cast<unsigned char>(text.front()));
            // One byte only, so reading resumes at the very next one and valid text after a stray
            // byte is kept.
            text.remove_prefix(1);
            continue;
        }
        const char32_t character = texts::DecodeUtf8(text, length);
        // U+009B takes two bytes in UTF-8 but comes out as the one escape "\x9b".
        if (texts::IsControl(character))
            out += Escaped(static_cast<unsigned char>(character));
        else
            out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

std::string PrintableCp1250(const std::string& bytes) { return Printable(texts::Cp1250ToUtf8(bytes)); }

std::string PrintableFileName(const std::filesystem::path& name) { return Printable(TextOfPath(name)); }

}  // namespace kavlo::cli

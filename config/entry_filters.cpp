#include "config/entry_filters.h"

#include <array>
#include <utility>

namespace kavlo {
namespace {

constexpr std::size_t kNumberWindow = 20;
constexpr std::size_t kMessageWindow = 22;

// Windows-1250 codes, in the order in which they are replaced.
constexpr std::array<std::pair<unsigned char, char>, 10> kPlainLetters = {{
    {0xC8, 'C'}, {0xC6, 'C'}, {0x8A, 'S'}, {0x8E, 'Z'}, {0xD0, 'D'},
    {0xE8, 'c'}, {0xE6, 'c'}, {0x9A, 's'}, {0x9E, 'z'}, {0xF0, 'd'},
}};

}  // namespace

FilterResult FilterNumberText(const std::string& text) {
    const std::string window = text.substr(0, kNumberWindow);
    FilterResult result;
    int firstRemoved = -1;
    for (std::size_t i = 0; i < window.size(); ++i) {
        const char c = window[i];
        if (c >= '0' && c <= '9') {
            result.text += c;
        } else if (firstRemoved < 0) {
            firstRemoved = static_cast<int>(i);
        }
    }
    if (firstRemoved < 0) return FilterResult{};
    result.changed = true;
    result.caret = firstRemoved;
    return result;
}

FilterResult FilterMessageText(const std::string& text) {
    FilterResult result;
    result.text = text.substr(0, kMessageWindow);
    for (const auto& [letter, plain] : kPlainLetters) {
        const std::size_t first = result.text.find(static_cast<char>(letter));
        if (first == std::string::npos) continue;
        for (std::size_t i = first; i < result.text.size(); ++i)
            if (static_cast<unsigned char>(result.text[i]) == letter) result.text[i] = plain;
        result.changed = true;
        result.caret = static_cast<int>(first) + 1;
    }
    if (!result.changed) return FilterResult{};
    return result;
}

bool IsGsmNumberEntered(const std::string& text) { return text.size() >= 11; }

bool HasFourCharacters(const std::string& text) { return text.size() == 4; }

}  // namespace kavlo

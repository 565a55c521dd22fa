// SPDX-License-Identifier: MIT
#include "app/cp1250_text.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <unordered_map>

namespace kavlo {
namespace {

// Converts between QString and Windows-1250 bytes through two lookup tables. iconv fills both on
// first use, and every later conversion or check only reads them. A byte that iconv cannot map
// stands for the code unit of the same value, so 0x81 becomes U+0081 and turns back into 0x81.
struct Cp1250Table {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char16_t, unsigned char> fromUnicode;

    Cp1250Table() {
        iconv_t cd = iconv_open("UTF-16LE", "CP1250");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("Windows-1250 conversion is not available (iconv CP1250)");
        for (int byte = 0; byte < 256; ++byte) {
            char in = static_cast<char>(byte);
            char out[4] = {};
            char* inPtr = &in;
            char* outPtr = out;
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            // Resets the conversion state, so a byte that failed cannot affect the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            char16_t unit = static_cast<char16_t>(byte);   // unassigned bytes keep their value
            // Accepts exactly one UTF-16 unit, low byte first: 0x8A gives 0x60 0x01, which is
            // U+0160.
            if (result != static_cast<size_t>(-1) && outLeft == sizeof out - 2)
                unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                             (static_cast<unsigned char>(out[1]) << 8));
            toUnicode[static_cast<size_t>(byte)] = unit;
        }
        iconv_close(cd);
        // Counts down so that the lowest byte would win if two shared a unit.
        for (int byte = 255; byte >= 0; --byte)
            fromUnicode[toUnicode[static_cast<size_t>(byte)]] = static_cast<unsigned char>(byte);
    }
};

const Cp1250Table& Table() {
    static const Cp1250Table table;
    return table;
}

}  // namespace

std::string ToCp1250(const QString& text) {
    const auto& map = Table().fromUnicode;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        const auto it = map.find(c.unicode());
        bytes.push_back(it == map.end() ? '?' : static_cast<char>(it->second));
    }
    return bytes;
}

QString FromCp1250(const std::string& bytes) {
    const auto& table = Table().toUnicode;
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    // Without the unsigned cast, bytes from 0x80 up could give a negative index.
    for (char b : bytes) text.append(QChar(table[static_cast<unsigned char>(b)]));
    return text;
}

bool IsCp1250Representable(QChar character) {
    return Table().fromUnicode.count(character.unicode()) != 0;
}

// Empty text counts as representable.
bool IsCp1250Representable(const QString& text) {
    for (QChar c : text)
        if (!IsCp1250Representable(c)) return false;
    return true;
}

}  // namespace kavlo

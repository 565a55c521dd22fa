// SPDX-License-Identifier: MIT
#include "texts/open_failure_text.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "texts/utf8.h"

namespace kavlo::texts {
namespace {

// Printable UTF-8: valid throughout and holding no control character.
bool IsPrintableUtf8(std::string_view s) {
    while (!s.empty()) {
        const std::size_t length = Utf8SequenceLength(s);
        if (length == 0 || IsControl(DecodeUtf8(s, length))) return false;
        s.remove_prefix(length);
    }
    return true;
}

bool IsBareShellCharacter(char c) {
    constexpr std::string_view kPlain = "+-./:=@_%,";
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           kPlain.find(c) != std::string_view::npos;
}

}  // namespace

std::string ShellWord(const std::string& bytes) {
    if (IsPrintableUtf8(bytes)) {
        if (!bytes.empty() && std::all_of(bytes.begin(), bytes.end(), IsBareShellCharacter)) return bytes;
        std::string quoted = "'";
        for (const char c : bytes) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + '\'';
    }
    std::string quoted = "$'";
    for (const unsigned char b : bytes) {
        if (b == '\'' || b == '\\') quoted += '\\';
        if (b >= 0x20 && b < 0x7F) {
            quoted += static_cast<char>(b);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
            quoted += escaped;
        }
    }
    return quoted + '\'';
}

std::string DescribeOpenFailure(const OpenFailure& failure) {
    const std::string systemText = !failure.systemText.empty() ? failure.systemText : "neznana napaka";
    switch (failure.reason) {
    case OpenFailure::Reason::None:
        return {};
    case OpenFailure::Reason::NoDevice:
        return "naprava ne obstaja";
    case OpenFailure::Reason::Permission:
        if (failure.group.empty()) return "ni dovoljenja za dostop (" + systemText + ")";
        return "ni dovoljenja za dostop (naprava pripada skupini " + failure.group +
               "): dodajte se v skupino z ukazom sudo usermod -aG " + failure.group + " $USER in se znova prijavite";
    case OpenFailure::Reason::InUse:
        if (failure.staleLockFile.empty()) return "vrata uporablja drug program";
        return "vrata so zaklenjena z datoteko " + failure.staleLockFile + " procesa " +
               std::to_string(failure.staleLockPid) + ", ki ne teče več: odstranite jo z ukazom sudo rm " +
               ShellWord(failure.staleLockFile);
    case OpenFailure::Reason::NotTerminal:
        return "ni serijska naprava";
    case OpenFailure::Reason::Other:
        return systemText;
    }
    return systemText;
}

bool DeviceExistsButFailed(const OpenFailure& failure) {
    return failure.reason == OpenFailure::Reason::Permission || failure.reason == OpenFailure::Reason::InUse ||
           failure.reason == OpenFailure::Reason::NotTerminal || failure.reason == OpenFailure::Reason::Other;
}

std::string DescribePortFailure(int port, const OpenFailure& failure) {
    return "COM" + std::to_string(port) + " (" + failure.device + "): " + DescribeOpenFailure(failure);
}

}  // namespace kavlo::texts

// SPDX-License-Identifier: MIT
// The programs' services behind the seam that can be checked without a console: text
// between UTF-8 and UTF-16, the backup folder from the environment, the precise wait.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "os/precise_wait.h"
#include "os/utf16.h"
#ifdef _WIN32
#include "os/win32/program_arguments_win32.h"
#else
#include "os/posix/user_folders_posix.h"
#endif

namespace kavlo {
namespace {

// Text both ways; a byte that is no UTF-8 (one way only) becomes U+FFFD.
TEST(Utf16Test, ConvertedBothWaysOrReplaced) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
        bool roundTrip = true;
    };
    const Case cases[] = {
        {"Slovenian letters", "šč.kavlo", u"šč.kavlo"},
        {"ASCII and a path", "C:\\Users\\Žan\\a b.json", u"C:\\Users\\Žan\\a b.json"},
        {"a character beyond the first plane, a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"the last code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"a lone high surrogate, as a Windows name may hold", "a\xED\xA0\x80z", std::u16string(u"a\xD800z")},
        {"a lone low surrogate", "\xED\xB0\x80", std::u16string(u"\xDC00")},
        {"a low before a high is no pair", "\xED\xB0\x80\xED\xA0\x80", std::u16string(u"\xDC00\xD800")},
        {"empty", "", u""},
        {"a byte no sequence starts with", "a\xFFz", u"a\uFFFDz", false},
        {"Latin-2 š alone", "\xB9.kavlo", u"\uFFFD.kavlo", false},
        {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", false},
        {"a sequence cut at the end", "a\xC5", u"a\uFFFD", false},
        {"a sequence cut by ASCII", "\xE2\x82z", u"\uFFFD\uFFFDz", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
        if (c.roundTrip) {
            EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
        }
    }
}

#ifndef _WIN32
TEST(BackupFolderTest, ChosenFromTheEnvironment) {
    struct Case {
        const char* what;
        const char* stateHome;
        const char* home;
        std::string folder;
    };
    const Case cases[] = {
        {"XDG_STATE_HOME set", "/var/state", "/home/ana", "/var/state/kavlo01/backups"},
        {"XDG_STATE_HOME not set", nullptr, "/home/ana", "/home/ana/.local/state/kavlo01/backups"},
        {"XDG_STATE_HOME empty", "", "/home/ana", "/home/ana/.local/state/kavlo01/backups"},
        {"XDG_STATE_HOME relative, which XDG says to ignore", "state", "/home/ana",
         "/home/ana/.local/state/kavlo01/backups"},
        {"a name that is no UTF-8 kept as bytes", "/mnt/\xB9tick", "/home/ana", "/mnt/\xB9tick/kavlo01/backups"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BackupFolderFrom(c.stateHome, c.home), c.folder);
    }
}
#endif

#ifdef _WIN32
// Windows gives main its arguments in the ANSI code page ("šč.kavlo" became "šc.kavlo" under
// an English one); the program takes them from the wide command line.
TEST(ProgramArgumentsTest, WideCommandLineSplitIntoUtf8) {
    struct Case {
        const wchar_t* commandLine;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {L"kavlo01-cli.exe write \u0161\u010D.kavlo -p COM5",
         {"kavlo01-cli.exe", "write", "šč.kavlo", "-p", "COM5"}},
        {L"\"C:\\Program Files\\kavlo01-cli.exe\" show \"C:\\Users\\\u017Dan\\moje datoteke\\a.json\"",
         {"C:\\Program Files\\kavlo01-cli.exe", "show", "C:\\Users\\Žan\\moje datoteke\\a.json"}},
        {L"kavlo01-cli.exe \"\" \"a\\\"b\"", {"kavlo01-cli.exe", "", "a\"b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ArgumentsFromCommandLine(c.commandLine), c.arguments);
}
#endif

// Only the lower bound: how late a wait ends is the benchmark's figure (bench/precise_wait_bench).
TEST(SleepUntilTest, NeverEndsBeforeItsDeadline) {
    using Clock = std::chrono::steady_clock;
    for (const auto length : {std::chrono::microseconds(-500), std::chrono::microseconds(0),
                              std::chrono::microseconds(300), std::chrono::microseconds(1500),
                              std::chrono::microseconds(15000)}) {
        SCOPED_TRACE(length.count());
        for (int i = 0; i < 5; ++i) {
            const Clock::time_point deadline = Clock::now() + length;
            SleepUntil(deadline);
            EXPECT_GE(Clock::now(), deadline);
        }
    }
}

}  // namespace
}  // namespace kavlo

// SPDX-License-Identifier: MIT
#include "sim/options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <string_view>

namespace kavlo::sim {
namespace {

// Accepts only a whole decimal number: "12x" stops before the end, and " 12" or "+12" does not
// parse at all. `out` is left alone on failure. The limits must fit an int, because the value is
// narrowed after the range check.
bool ParseInt(const std::string& text, long min, long max, int& out) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
        return false;
    out = static_cast<int>(value);
    return true;
}

using Setter = std::function<bool(const std::string&)>;

// One option: its name, the name of its value in the usage, what it does (each further
// line after a '\n'), and where it goes: a flag sets a bool, any other option hands its
// value to a setter that says whether it was good.
struct Option {
    const char* name;
    const char* value;
    const char* help;
    // Decides the kind of option: when set, the option takes no value and `set` is not called;
    // when null, `value` and `set` must both be filled in, as the usage and the parser use them
    // unchecked.
    bool* flag = nullptr;
    Setter set = {};
};

// The setter keeps a reference to the target, so the SimOptions behind the table must outlive it
// and stay where it is.
Setter Number(int& target, long min, long max) {
    return [&target, min, max](const std::string& v) { return ParseInt(v, min, max, target); };
}

// Refuses an empty value, so "--link=" is an error rather than a way to leave the link out.
Setter Text(std::string& target) {
    return [&target](const std::string& v) { target = v; return !v.empty(); };
}

// Every option, in the order the usage lists them; the parser and the usage both read it.
std::vector<Option> OptionTable(SimOptions& o) {
    // The defaults named in the help texts are plain literals, not read from `o`, so a changed
    // default has to be changed here as well.
    return {
        {"--help", nullptr, "print this text and exit", &o.help},
        {"--state-dir", "DIR", "write stored.bin, commands.log, upload.log and\n"
                               "violations.log into DIR", nullptr, Text(o.stateDir)},
        {"--link", "PATH", "also make a symlink PATH to the pseudo-terminal", nullptr, Text(o.link)},
        {"--silent", nullptr, "never send anything (a port without a module)", &o.silent},
        {"--no-probe", nullptr, "answer LDPEE with \"OK\" instead of \"READY\"", &o.noProbe},
        {"--presence-ms", "N", "presence text \"AT\" every N ms while idle (default\n"
                               "1000, 0 = never); held back 2000 ms after any byte received",
         nullptr, Number(o.presenceMs, 0, 3'600'000)},
        {"--presence-count", "N", "send the presence text N times, then never again\n"
                                  "(default 0 = no limit): no greeting can come\n"
                                  "between a heard one and the probe",
         nullptr, Number(o.presenceCount, 0, 1'000'000)},
        {"--reply-delay-ms", "N", "delay before every answer (default 30)", nullptr,
         Number(o.replyDelayMs, 0, 60'000)},
        {"--version", "TEXT", "firmware version in the VER? answer (default 2.3)", nullptr,
         [&o](const std::string& v) {
             // Unlike the options that use Text, this one accepts an empty value.
             o.version = v;
             return v.find('\r') == std::string::npos;   // the answer has exactly one CR
         }},
        {"--reply-form", "266|258", "GETPAR answer: \"\\x01GETPAR: \" + block + CR (266, default)\n"
                                    "or SOH + block + CR (258)",
         nullptr,
         [&o](const std::string& v) {
             // The range check alone would let 260 through, so the two permitted lengths are
             // compared as well.
             return ParseInt(v, 258, 266, o.replyForm) && (o.replyForm == 258 || o.replyForm == 266);
         }},
        {"--change-byte", "N", "flip bit 0 of block byte N (0..255) in GETPAR answers", nullptr,
         Number(o.changeByte, 0, 255)},
        {"--store-change-byte", "N", "flip bit 0 of block byte N (0..255) of every block STOREPAR stores",
         nullptr, Number(o.storeChangeByte, 0, 255)},
        {"--short", "N", "GETPAR answer is SOH + the first N block bytes + CR", nullptr,
         Number(o.shortLength, 0, 256)},
        {"--cr-in-block", nullptr, "start with a valid block whose call duration is 13 minutes",
         &o.crInBlock},
        {"--block-file", "FILE", "start with the 256-byte block in FILE", nullptr, Text(o.blockFile)},
        {"--char-delay-us", "N", "send the bytes of an answer N microseconds apart (a CR\n"
                                 "inside it with the bytes after it up to one that is no CR)",
         nullptr,
         Number(o.charDelayUs, 0, 10'000'000)},
        {"--vanish-after", "N", "exit abruptly after N bytes of a STOREPAR upload (0..257)", nullptr,
         Number(o.vanishAfter, 0, 257)},
        {"--vanish-in-getpar", nullptr, "send half a GETPAR answer, then exit abruptly",
         &o.vanishInGetpar},
        {"--garbage", nullptr, "answer every command with bytes that hold no CR", &o.garbage},
        {"--flood", nullptr, "answer every command with bytes without CR, sent\n"
                             "continuously until the next byte arrives", &o.flood},
        {"--presence-around-replies", nullptr, "send every answer between two presence lines\n"
                                               "\"AT+CMGF=1\\r\", all three in one write",
         &o.presenceAroundReplies},
    };
}

}  // namespace

// Builds the option list from the same table the parser uses, so a new row shows up here without
// further work.
std::string Usage() {
    constexpr std::size_t kHelpColumn = 25;
    const std::string indent(kHelpColumn, ' ');
    std::string usage =
        "Usage: kavlo01-sim [options]\n"
        "A simulated KAVLO-01 module on a pseudo-terminal. The first line on stdout is\n"
        "\"PTY <slave path>\". Protocol violations go to stderr as \"VIOLATION: ...\".\n"
        "\n";
    // The table needs options to bind its pointers and setters to; only the texts are read here,
    // so this object never changes.
    SimOptions unused;
    for (const Option& option : OptionTable(unused)) {
        std::string line = std::string("  ") + option.name;
        if (!option.flag) line += std::string(" ") + option.value;
        // A name that reaches the help column gets its help on the next line.
        line += line.size() < kHelpColumn - 1 ? std::string(kHelpColumn - line.size(), ' ')
                                              : "\n" + indent;
        for (const char c : std::string_view(option.help)) {
            line += c;
            // Indents the further lines of a help text so that they start in the same column as
            // the first.
            if (c == '\n') line += indent;
        }
        usage += line + '\n';
    }
    return usage;
}

// Reads the arguments from left to right and stops at the first bad one, with the options before
// it already set, so the caller must look at `error` before using `options`. A repeated option
// overwrites its earlier value. "--help" does not end the parsing, so a bad argument after it is
// still reported.
ParseResult ParseOptions(const std::vector<std::string>& arguments) {
    ParseResult result;
    SimOptions& o = result.options;
    // The rows point into `result.options`, so a successful setter or flag writes straight into
    // the result.
    const std::vector<Option> table = OptionTable(o);
    const auto find = [&table](const std::string& name) {
        return std::find_if(table.begin(), table.end(),
                            [&name](const Option& option) { return name == option.name; });
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Splits at the first '=' only: "--link=/tmp/a=b" gives the value "/tmp/a=b". "--link="
        // gives a value that is present but empty, so the next argument is not taken in its place.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const auto option = find(name);
        if (option == table.end()) {
            // Quotes the argument as typed, since `name` may have lost its "=value" part by now.
            result.error = "unknown option " + arguments[i];
            return result;
        }
        if (option->flag) {
            // Tests for presence, not content, so "--silent=" is refused just like "--silent=1".
            if (value) {
                result.error = name + " takes no value";
                return result;
            }
            *option->flag = true;
            continue;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                result.error = name + " needs a value";
                return result;
            }
            // The next argument is taken whatever it looks like: "--link --silent" makes a link
            // named "--silent" and does not set the flag. The increment keeps the loop from
            // reading it again as an option.
            value = arguments[++i];
        }
        if (!option->set(*value)) {
            result.error = "bad value for " + name + ": \"" + *value + "\"";
            return result;
        }
    }
    // Checked after the loop, so the order in which the two options were given does not matter.
    if (o.crInBlock && !o.blockFile.empty())
        result.error = "--cr-in-block and --block-file exclude each other";
    else if (o.garbage && o.flood)
        result.error = "--garbage and --flood exclude each other";
    return result;
}

ProtocolSettings ProtocolSettingsFrom(const SimOptions& o) {
    ProtocolSettings s;
    s.version = o.version;
    s.replyForm = o.replyForm;
    s.changeByte = o.changeByte;
    s.storeChangeByte = o.storeChangeByte;
    s.shortLength = o.shortLength;
    s.noProbe = o.noProbe;
    // Two flags become one setting. Garbage would win if both were set, but ParseOptions reports
    // that pair as an error.
    s.misbehaviour = o.garbage ? ReplyMisbehaviour::Garbage
                   : o.flood   ? ReplyMisbehaviour::Flood
                               : ReplyMisbehaviour::None;
    s.vanishAfter = o.vanishAfter;
    s.vanishInGetpar = o.vanishInGetpar;
    s.presenceAroundReplies = o.presenceAroundReplies;
    // Milliseconds become microseconds, the unit of the main loop's clock: 30 gives 30'000.
    s.replyDelay = static_cast<Micros>(o.replyDelayMs) * 1000;
    return s;
}

TransmitSettings TransmitSettingsFrom(const SimOptions& o) {
    TransmitSettings s;
    // Widened before multiplying: the largest interval allowed, 3'600'000 ms, is 3'600'000'000 µs,
    // more than a 32-bit int can hold.
    s.presenceInterval = static_cast<Micros>(o.presenceMs) * 1000;
    // Already given in microseconds on the command line, so it is not scaled like the interval
    // above.
    s.charDelay = o.charDelayUs;
    s.silent = o.silent;
    s.presenceCount = o.presenceCount;
    return s;
}

}  // namespace kavlo::sim

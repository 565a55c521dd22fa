// SPDX-License-Identifier: MIT
#include "sim/options.h"

#include <charconv>
#include <functional>
#include <map>

namespace kavlo::sim {
namespace {

bool ParseInt(const std::string& text, long min, long max, int& out) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
        return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

std::string Usage() {
    return
        "Usage: kavlo01-sim [options]\n"
        "A simulated KAVLO-01 module on a pseudo-terminal. The first line on stdout is\n"
        "\"PTY <slave path>\". Protocol violations go to stderr as \"VIOLATION: ...\".\n"
        "\n"
        "  --help                 print this text and exit\n"
        "  --state-dir DIR        write stored.bin, commands.log, upload.log and\n"
        "                         violations.log into DIR\n"
        "  --link PATH            also make a symlink PATH to the pseudo-terminal\n"
        "  --silent               never send anything (a port without a module)\n"
        "  --no-probe             answer LDPEE with \"OK\" instead of \"READY\"\n"
        "  --presence-ms N        presence text \"AT\" every N ms while idle (default\n"
        "                         1000, 0 = never); held back 2000 ms after any byte received\n"
        "  --reply-delay-ms N     delay before every answer (default 30)\n"
        "  --version TEXT         firmware version in the VER? answer (default 2.3)\n"
        "  --reply-form 266|258   GETPAR answer: \"\\x01GETPAR: \" + block + CR (266, default)\n"
        "                         or SOH + block + CR (258)\n"
        "  --change-byte N        flip bit 0 of block byte N (0..255) in GETPAR answers\n"
        "  --short N              GETPAR answer is SOH + the first N block bytes + CR\n"
        "  --cr-in-block          start with a valid block whose call duration is 13 minutes\n"
        "  --block-file FILE      start with the 256-byte block in FILE\n"
        "  --char-delay-us N      send the bytes of an answer N microseconds apart\n"
        "  --vanish-after N       exit abruptly after N bytes of a STOREPAR upload (0..257)\n"
        "  --vanish-in-getpar     send half a GETPAR answer, then exit abruptly\n"
        "  --garbage              answer every command with bytes that hold no CR\n"
        "  --flood                answer every command with bytes without CR, sent\n"
        "                         continuously until the next byte arrives\n"
        "  --presence-around-replies\n"
        "                         send every answer between two presence lines\n"
        "                         \"AT+CMGF=1\\r\", all three in one write\n";
}

ParseResult ParseOptions(const std::vector<std::string>& arguments) {
    ParseResult result;
    SimOptions& o = result.options;
    using Setter = std::function<bool(const std::string&)>;
    auto number = [](int& target, long min, long max) -> Setter {
        return [&target, min, max](const std::string& v) { return ParseInt(v, min, max, target); };
    };
    auto text = [](std::string& target) -> Setter {
        return [&target](const std::string& v) { target = v; return !v.empty(); };
    };
    const std::map<std::string, bool*> flags = {
        {"--help", &o.help},          {"--silent", &o.silent},
        {"--no-probe", &o.noProbe},   {"--cr-in-block", &o.crInBlock},
        {"--garbage", &o.garbage},    {"--flood", &o.flood},
        {"--vanish-in-getpar", &o.vanishInGetpar},
        {"--presence-around-replies", &o.presenceAroundReplies},
    };
    const std::map<std::string, Setter> valued = {
        {"--state-dir", text(o.stateDir)},
        {"--link", text(o.link)},
        {"--presence-ms", number(o.presenceMs, 0, 3'600'000)},
        {"--reply-delay-ms", number(o.replyDelayMs, 0, 60'000)},
        {"--version", [&o](const std::string& v) {
             o.version = v;
             return v.find('\r') == std::string::npos;   // the answer has exactly one CR
         }},
        {"--reply-form", [&o](const std::string& v) {
             return ParseInt(v, 258, 266, o.replyForm) && (o.replyForm == 258 || o.replyForm == 266);
         }},
        {"--change-byte", number(o.changeByte, 0, 255)},
        {"--short", number(o.shortLength, 0, 256)},
        {"--block-file", text(o.blockFile)},
        {"--char-delay-us", number(o.charDelayUs, 0, 10'000'000)},
        {"--vanish-after", number(o.vanishAfter, 0, 257)},
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (const auto f = flags.find(name); f != flags.end()) {
            if (value) {
                result.error = name + " takes no value";
                return result;
            }
            *f->second = true;
            continue;
        }
        const auto v = valued.find(name);
        if (v == valued.end()) {
            result.error = "unknown option " + arguments[i];
            return result;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                result.error = name + " needs a value";
                return result;
            }
            value = arguments[++i];
        }
        if (!v->second(*value)) {
            result.error = "bad value for " + name + ": \"" + *value + "\"";
            return result;
        }
    }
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
    s.shortLength = o.shortLength;
    s.noProbe = o.noProbe;
    s.misbehaviour = o.garbage ? ReplyMisbehaviour::Garbage
                   : o.flood   ? ReplyMisbehaviour::Flood
                               : ReplyMisbehaviour::None;
    s.vanishAfter = o.vanishAfter;
    s.vanishInGetpar = o.vanishInGetpar;
    s.presenceAroundReplies = o.presenceAroundReplies;
    s.replyDelay = static_cast<Micros>(o.replyDelayMs) * 1000;
    return s;
}

TransmitSettings TransmitSettingsFrom(const SimOptions& o) {
    TransmitSettings s;
    s.presenceInterval = static_cast<Micros>(o.presenceMs) * 1000;
    s.charDelay = o.charDelayUs;
    s.silent = o.silent;
    return s;
}

}  // namespace kavlo::sim

// SPDX-License-Identifier: MIT
// Writes the seed inputs of the fuzz targets into DIR/<target>/: one exchange per command
// of the simulated module, each in the form its target reads. The frames are checked with
// the simulated module itself, and the replies are what it answers, so that a fuzz run
// starts past the framing, in the upload, the GETPAR answer and the dispatcher.
//   make_seeds DIR
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/parameter_block.h"
#include "sim/simulated_module.h"

namespace {

using namespace kavlo;
using namespace kavlo::sim;

constexpr Micros kGapUnit = 8'000;      // one step of the gap byte in module_protocol_fuzz
constexpr std::uint8_t kPacedGap = 2;   // 16 ms: the upload's pace with a little to spare

std::filesystem::path root;

// Files are named after the command, in letters and digits only ("VER?" -> "ver").
void Write(const std::string& target, const std::string& name, const std::string& bytes) {
    std::string file;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') file += static_cast<char>(std::tolower(c));
    const std::filesystem::path dir = root / target;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / file, std::ios::binary) << bytes;
}

// The configuration the seeds carry: every kind of field set, so that decoding it passes
// through every branch.
Configuration Filled() {
    Configuration c = NewConfiguration();
    c.gsmNumber = {"38641123456", "386411234567", "1", ""};
    c.systemMessageTo = {true, false, true, false};
    c.pin = "1234";
    c.accessCode = "5678";
    c.ringCount = 3;
    c.callMinutes = 13;
    c.input[0] = {"Vlom v pisarno", {true, true, false, false}, true, false, true};
    c.input[7] = {std::string(kMessageLength, 'x'), {false, false, false, true}, false, true, false};
    return c;
}

struct Frame {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> gaps;   // in kGapUnit steps, one per byte
};

Frame Command(const std::string& word) {
    Frame f{word, {kSoh}, {0}};
    for (char c : word) {
        f.bytes.push_back(static_cast<std::uint8_t>(c));
        f.gaps.push_back(0);
    }
    f.bytes.push_back(kCr);
    f.gaps.push_back(0);
    return f;
}

Frame Upload(const ParameterBlock& block) {
    Frame f = Command("STOREPAR");
    f.name = "STOREPAR";
    f.bytes.pop_back();   // the block follows the word at once, then the closing CR
    f.gaps.pop_back();
    for (std::uint8_t byte : block) {
        f.bytes.push_back(byte);
        f.gaps.push_back(kPacedGap);
    }
    f.bytes.push_back(kCr);
    f.gaps.push_back(kPacedGap);
    return f;
}

// Feeds `frame` to the simulated module as module_protocol_fuzz does; returns its replies
// and fails when the module saw a violation or did not take the frame as its command.
bool Exchange(const Frame& frame, int replyForm, const ParameterBlock& stored, std::vector<std::string>& replies) {
    ProtocolSettings settings;
    settings.replyForm = replyForm;
    ModuleProtocol module(settings, stored);
    Micros now = 0;
    bool recognised = false;
    auto take = [&] {
        for (const Event& e : module.TakeEvents()) {
            if (e.kind == Event::Kind::Violation) {
                std::fprintf(stderr, "make_seeds: %s: %s\n", frame.name.c_str(), e.text.c_str());
                return false;
            }
            if (e.kind == Event::Kind::Command && e.text == frame.name) recognised = true;
            if (e.kind == Event::Kind::Reply) replies.push_back(e.text);
        }
        return true;
    };
    for (std::size_t i = 0; i < frame.bytes.size(); ++i) {
        now += frame.gaps[i] * kGapUnit;
        module.Receive(frame.bytes[i], now);
        if (!take()) return false;
    }
    if (!recognised) std::fprintf(stderr, "make_seeds: %s was not recognised\n", frame.name.c_str());
    return recognised;
}

// module_protocol_fuzz's form: the reply form in byte 0, then (byte, gap) pairs.
std::string FuzzInput(const Frame& frame, int replyForm) {
    std::string input(1, static_cast<char>(replyForm == 266 ? 1 : 0));
    for (std::size_t i = 0; i < frame.bytes.size(); ++i) {
        input += static_cast<char>(frame.bytes[i]);
        input += static_cast<char>(frame.gaps[i]);
    }
    return input;
}

std::string Bytes(const ParameterBlock& block) { return std::string(block.begin(), block.end()); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    root = argv[1];
    const ParameterBlock stored = EncodeParameterBlock(Filled(), BlockMode::Device);
    const std::vector<Frame> frames = {Command("LDPEE"), Command("VER?"), Command("GETPAR"), Command("RESET"),
                                       Upload(EncodeParameterBlock(NewConfiguration(), BlockMode::Device))};
    for (const Frame& frame : frames) {
        for (int replyForm : {266, 258}) {
            std::vector<std::string> replies;
            if (!Exchange(frame, replyForm, stored, replies)) return 1;
            const std::string suffix = "-" + std::to_string(replyForm);
            if (replyForm == 266 || frame.name == "GETPAR")
                Write("fuzz_module_protocol", frame.name + suffix, FuzzInput(frame, replyForm));
            // Every answer is something a read of the GETPAR answer may receive.
            for (std::size_t i = 0; i < replies.size(); ++i)
                if (replyForm == 266 || frame.name == "GETPAR")
                    Write("fuzz_getpar_reply", frame.name + suffix + (i ? "-" + std::to_string(i) : ""), replies[i]);
        }
    }
    Write("fuzz_decode_parameter_block", "device", std::string(1, '\0') + Bytes(stored));
    Write("fuzz_decode_parameter_block", "file",
          std::string(1, '\1') + Bytes(EncodeParameterBlock(Filled(), BlockMode::File)));
    // The module's end of response, and the forms the setting is written in.
    Write("fuzz_end_of_response", "cr", "#13");
    Write("fuzz_end_of_response", "ok-cr-lf", "OK#13#10");
    Write("fuzz_end_of_response", "plain", "OK");
    return 0;
}

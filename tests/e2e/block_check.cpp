// SPDX-License-Identifier: MIT
// kavlo01-block-check: what the end-to-end run needs to know about parameter blocks.
//
//   kavlo01-block-check compare FILE.kavlo STORED.bin
//       FILE.kavlo is a saved configuration (file mode), STORED.bin what the module
//       received with STOREPAR (device mode). Exit 0 when they hold the same
//       configuration: bytes 8-253 equal, bytes 0-7 equal after removing the file
//       masks, each with the checksum of its own mode.
//   kavlo01-block-check show FILE file|device
//       prints the decoded configuration, one "name=value" line per field, named as
//       kavlo01-cli's JSON names it: "gsmNumber[0]=38641123456", "input[0].sendTo[1]=0".
//
// Exit status 1 for a mismatch, 2 for bad arguments or an unreadable file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "config/block_mode.h"
#include "config/fields.h"
#include "config/parameter_block.h"

namespace {

using kavlo::ParameterBlock;

std::optional<ParameterBlock> ReadBlock(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() != kavlo::kBlockSize) {
        std::fprintf(stderr, "%s holds %zu bytes, not 256\n", path, bytes.size());
        return std::nullopt;
    }
    ParameterBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(bytes[i]);
    return block;
}

int Compare(const char* filePath, const char* storedPath) {
    const auto file = ReadBlock(filePath);
    const auto stored = ReadBlock(storedPath);
    if (!file || !stored) return 2;
    int differences = 0;
    const ParameterBlock expected = kavlo::ChangeBlockMode(*file, kavlo::BlockMode::File, kavlo::BlockMode::Device);
    for (std::size_t i = 0; i < kavlo::kChecksumOffset; ++i) {
        if (expected[i] != stored->at(i)) {
            std::fprintf(stderr, "byte %zu: file gives 0x%02X, module holds 0x%02X\n", i, expected[i],
                         stored->at(i));
            ++differences;
        }
    }
    if (!kavlo::ChecksumHolds(*file)) {
        std::fprintf(stderr, "%s: wrong checksum\n", filePath);
        ++differences;
    }
    if (!kavlo::ChecksumHolds(*stored)) {
        std::fprintf(stderr, "%s: wrong checksum\n", storedPath);
        ++differences;
    }
    if (differences == 0) std::printf("same configuration\n");
    return differences == 0 ? 0 : 1;
}

// Texts as their bytes, flags as 1 or 0.
std::string Printed(const kavlo::FieldValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "1" : "0";
    return std::to_string(std::get<int>(value));
}

int Show(const char* path, const std::string& modeName) {
    if (modeName != "file" && modeName != "device") {
        std::fprintf(stderr, "mode must be file or device\n");
        return 2;
    }
    const auto block = ReadBlock(path);
    if (!block) return 2;
    const auto decoded = kavlo::DecodeParameterBlock(
        *block, modeName == "file" ? kavlo::BlockMode::File : kavlo::BlockMode::Device);
    if (decoded.error) {
        std::fprintf(stderr, "%s\n", decoded.error->c_str());
        return 1;
    }
    std::printf("checksum=%s\n", decoded.checksumOk ? "ok" : "wrong");
    for (const kavlo::Field& field : kavlo::ConfigurationFields())
        std::printf("%s=%s\n", field.path().c_str(), Printed(field.get(decoded.configuration)).c_str());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "compare" && argc == 4) return Compare(argv[2], argv[3]);
    if (command == "show" && argc == 4) return Show(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: kavlo01-block-check compare FILE.kavlo STORED.bin\n"
                 "       kavlo01-block-check show FILE file|device\n");
    return 2;
}

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "config/block_mode.h"

namespace kavlo {
namespace {

Configuration Filled() {
    Configuration c = NewConfiguration();
    c.pin = "1234";
    c.accessCode = "98";   // two 0xFF pads, scrambled in file mode
    c.gsmNumber[0] = "38641123456";
    c.callMinutes = 13;
    c.input[7].message = "Vlom";
    c.input[7].longDelay = true;
    return c;
}

TEST(ChangeBlockMode, MatchesTheEncoderInBothDirections) {
    for (const Configuration& c : {NewConfiguration(), Filled()}) {
        const ParameterBlock device = EncodeParameterBlock(c, BlockMode::Device);
        const ParameterBlock file = EncodeParameterBlock(c, BlockMode::File);
        EXPECT_EQ(ChangeBlockMode(device, BlockMode::Device, BlockMode::File), file);
        EXPECT_EQ(ChangeBlockMode(file, BlockMode::File, BlockMode::Device), device);
        EXPECT_EQ(ChangeBlockMode(device, BlockMode::Device, BlockMode::Device), device);
    }
}

// Bytes the record does not hold survive the way there and back, and the checksum keeps
// its state: intact stays intact, damaged stays damaged.
TEST(ChangeBlockMode, KeepsWhatTheRecordDoesNotHold) {
    ParameterBlock device = EncodeParameterBlock(Filled(), BlockMode::Device);
    device[45] = 0x5A;    // reserved
    device[49] |= 0x80;   // a flags bit the encoder never writes
    ParameterBlock damaged = device;
    const std::uint16_t c = ComputeBlockChecksum(device);
    device[254] = static_cast<std::uint8_t>(c >> 8);
    device[255] = static_cast<std::uint8_t>(c & 0xFF);

    for (const ParameterBlock& block : {device, damaged}) {
        const ParameterBlock file = ChangeBlockMode(block, BlockMode::Device, BlockMode::File);
        EXPECT_EQ(file[45], 0x5A);
        EXPECT_EQ(file[49], block[49]);
        EXPECT_EQ(ChecksumHolds(file), ChecksumHolds(block));
        EXPECT_EQ(ChangeBlockMode(file, BlockMode::File, BlockMode::Device), block);
    }
    EXPECT_TRUE(ChecksumHolds(device));
    EXPECT_FALSE(ChecksumHolds(damaged));
}

}  // namespace
}  // namespace kavlo

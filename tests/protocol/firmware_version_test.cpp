// SPDX-License-Identifier: MIT
// The module's answer to "VER?" and the version text taken from it.
#include <gtest/gtest.h>

#include <string>

#include "protocol/firmware_version.h"

namespace kavlo::protocol {
namespace {

TEST(FirmwareVersionTest, VersionText) {
    struct Case {
        const char* what;
        std::string reply;
        std::string version;
    };
    const Case cases[] = {
        {"version after V", "KAVLO-01 FIRMWARE V1.2\r", "1.2"},
        {"first V counts", "FIRMWARE V2.3 V9\r", "2.3 V9"},
        {"nothing after V", "FIRMWARE V\r", ""},
        {"V is the last byte", "FIRMWARE V", ""},
        {"no blank-V: second to last but one", "FIRMWARE\r", "IRMWARE"},
        {"last byte dropped even without CR", "FIRMWARE V3.0x", "3.0"},
        {"lower-case v is not the marker", "xFIRMWARE v1\r", "FIRMWARE v1"},
        // Presence lines that came in the same chunk as the answer.
        {"presence lines around", "AT+CMGF=1\rKAVLO-01 FIRMWARE V2.3\rAT+CMGF=1\rAT\r", "2.3"},
        {"presence line after, no blank-V", "FIRMWARE\rAT\r", "IRMWARE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(IsFirmwareReply(c.reply));
        EXPECT_EQ(FirmwareVersionText(c.reply), c.version);
    }
}

TEST(FirmwareVersionTest, FirmwareReplyNeedsTheWord) {
    EXPECT_FALSE(IsFirmwareReply("KAVLO-01 V1.2\r"));
    EXPECT_FALSE(IsFirmwareReply("firmware V1.2\r"));
    EXPECT_FALSE(IsFirmwareReply(""));
}

}  // namespace
}  // namespace kavlo::protocol

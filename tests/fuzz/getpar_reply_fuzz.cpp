// SPDX-License-Identifier: MIT
// Any bytes as what a read of the module's answer to GETPAR received: the reply found in
// them; and the bytes as the reply, down to the block the window would spread:
// the reduction of a 266-byte reply, the count, whether it is usable, the block's size,
// and for a usable reply with a whole block its decoding in device mode and the texts the
// panels would show, which give back their bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <QByteArray>

#include "app/qt_cp1250_text.h"
#include "config/parameter_block.h"
#include "serial/qt_getpar_reply.h"
#include "tests/fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray raw(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The reply found among what a read received: from its SOH, never longer than the
    // full form; without an SOH, what was received.
    const QByteArray framed = kavlo::GetparReplyIn(raw);
    const qsizetype soh = raw.indexOf('\x01');
    if (soh < 0) {
        Require(framed == raw);
    } else {
        Require(framed.startsWith('\x01'));
        Require(framed.size() <= 266);
        Require(raw.mid(soh).startsWith(framed));
    }
    const kavlo::GetparReply got = kavlo::InterpretGetparReply(raw);

    if (raw.size() == 266) {
        Require(got.reply.size() == 257);
        Require(got.reply.at(0) == '\x01');
        Require(got.reply.mid(1) == raw.mid(9, 256));
    } else {
        Require(got.reply == raw);
    }
    Require(got.count == got.reply.size());
    Require(got.usable == (!got.reply.isEmpty() && got.reply.at(0) == '\x01'));
    Require(got.block.size() <= 256);
    Require(got.usable ? got.block == got.reply.mid(1, 256) : got.block.isEmpty());

    // The window spreads only a whole block.
    if (got.usable && got.block.size() == 256) {
        kavlo::ParameterBlock block{};
        std::memcpy(block.data(), got.block.constData(), block.size());
        const kavlo::DecodeResult decoded = kavlo::DecodeParameterBlock(block, kavlo::BlockMode::Device);
        Require(decoded.error.has_value() == (decoded.stoppedAtInput >= 0));
        Require(decoded.stoppedAtInput < 8);
        // A decode that stopped at a damaged message never got to the checksum.
        if (!decoded.error)
            Require(decoded.checksumOk == (kavlo::ComputeBlockChecksum(block) ==
                                           ((block[254] << 8) | block[255])));
        const kavlo::Configuration& c = decoded.configuration;
        auto roundTrips = [](const std::string& bytes) {
            return kavlo::ToCp1250(kavlo::FromCp1250(bytes)) == bytes;
        };
        Require(roundTrips(c.pin) && roundTrips(c.accessCode));
        for (const std::string& number : c.gsmNumber) Require(roundTrips(number));
        for (const kavlo::InputSetting& input : c.input) Require(roundTrips(input.message));
    }
    return 0;
}

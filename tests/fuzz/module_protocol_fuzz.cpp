// SPDX-License-Identifier: MIT
// The simulated module's parser fed any byte stream with any arrival times: it must
// never crash, and afterwards a clean VER? frame must still be answered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sim/simulated_module.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavlo::sim;
    ProtocolSettings settings;
    if (size > 0) settings.replyForm = (data[0] & 1) ? 266 : 258;
    ModuleProtocol module(settings, kavlo::EncodeParameterBlock(kavlo::NewConfiguration(),
                                                                kavlo::BlockMode::Device));
    Micros now = 0;
    // Pairs of (byte, gap): the gap byte spreads arrivals from 0 to about 2 s apart.
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        now += static_cast<Micros>(data[i + 1]) * 8'000;
        if (const auto deadline = module.Deadline(); deadline && *deadline <= now) module.Tick(now);
        module.Receive(data[i], now);
        module.TakeEvents();
    }
    now += 2'000'000;
    module.Tick(now);
    module.TakeEvents();
    for (std::uint8_t byte : {kSoh, std::uint8_t('V'), std::uint8_t('E'), std::uint8_t('R'),
                              std::uint8_t('?'), kCr})
        module.Receive(byte, now);
    bool answered = false;
    for (const Event& event : module.TakeEvents())
        answered = answered || (event.kind == Event::Kind::Reply || event.kind == Event::Kind::Vanish);
    if (!answered) std::abort();
    return 0;
}

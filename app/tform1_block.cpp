// SPDX-License-Identifier: MIT
// The parameter block built from the panels' configuration, and a block spread over them.
#include "app/tform1.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "app/configuration_panels.h"
#include "app/module_texts.h"

namespace kavlo {

ParameterBlock TForm1::BuildParameterBlock(BlockMode mode) {
    return EncodeParameterBlock(panels_->configuration(), mode);
}

bool TForm1::ApplyParameterBlock(BlockMode mode, const QByteArray& text) {
    if (!Novakonfiguracija1Click()) return false;

    ParameterBlock block{};   // a short text is extended with 0
    std::memcpy(block.data(), text.constData(),
                static_cast<std::size_t>(std::min<qsizetype>(text.size(), kBlockSize)));
    const DecodeResult decoded = DecodeParameterBlock(block, mode);
    // A decode stopped at a damaged message leaves what follows it as in a new
    // configuration, which is what the panels then show.
    panels_->show(decoded.configuration);
    if (decoded.error) {
        ShowException(std::runtime_error(*decoded.error));
        return false;
    }
    if (!decoded.checksumOk)
        dialogs().message(MessageKind::Error, kParameterError);
    ClearModified();
    return true;
}

}  // namespace kavlo

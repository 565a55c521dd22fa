// SPDX-License-Identifier: MIT
// How the window tells the ports that exist but could not be opened: the full reasons
// (with the command that gives the permission) go to the link label's tooltip, the status
// bar's tooltip and the log; the status bar itself gets a text that fits its width.
#pragma once

#include <QString>

#include <utility>
#include <vector>

#include "serial/open_failure.h"

class QFontMetrics;

namespace kavlo {

struct PortFailureTexts {
    QString full;     // one line per port, the whole reason
    QString status;   // fits the width it was made for
};

// `failures`: COM number and failure, in order. The status text is the full reasons on one
// line when they fit `width` in `metrics`, else each port with the short form of its
// reason (and the pointer to the tooltip), cut with an ellipsis when even that is too long.
PortFailureTexts DescribeUnopenablePorts(const std::vector<std::pair<int, OpenFailure>>& failures,
                                         const QFontMetrics& metrics, int width);

}  // namespace kavlo

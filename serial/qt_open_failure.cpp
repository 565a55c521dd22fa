// SPDX-License-Identifier: MIT
#include "serial/qt_open_failure.h"

#include "texts/open_failure_text.h"
#include "texts/shell_words.h"

namespace kavlo {

// Hands each call to the function of the same name in texts and turns the strings that come back,
// read as UTF-8, into QString; the yes-or-no answer passes through as it is.
QString ShellWord(const std::string& bytes) { return QString::fromStdString(texts::ShellWord(bytes)); }

QString DescribeOpenFailure(const OpenFailure& failure) {
    return QString::fromStdString(texts::DescribeOpenFailure(failure));
}

bool DeviceExistsButFailed(const OpenFailure& failure) { return texts::DeviceExistsButFailed(failure); }

QString DescribePortFailure(int port, const OpenFailure& failure) {
    return QString::fromStdString(texts::DescribePortFailure(port, failure));
}

}  // namespace kavlo

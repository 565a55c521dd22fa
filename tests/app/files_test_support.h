// SPDX-License-Identifier: MIT
// Helpers shared by the block, file and guard tests of the window.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStringList>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/qt_block_bytes.h"
#include "app/tform1.h"
#include "config/parameter_block.h"

namespace kavlo::test {

using kavlo::BlockBytes;

inline ParameterBlock ToBlock(const QByteArray& bytes) {
    ParameterBlock block{};
    for (qsizetype i = 0; i < bytes.size() && i < 256; ++i) block[i] = static_cast<std::uint8_t>(bytes[i]);
    return block;
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Every text, checked and enabled state of the panels, to tell whether anything changed.
inline QStringList PanelSnapshot(const TForm1& window) {
    QStringList state;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>())
        state << QStringLiteral("%1 '%2' %3").arg(edit->objectName(), edit->text()).arg(edit->isEnabled());
    for (const QCheckBox* box : window.findChildren<QCheckBox*>())
        state << QStringLiteral("%1 %2 %3").arg(box->objectName()).arg(box->isChecked()).arg(box->isEnabled());
    for (const QComboBox* combo : window.findChildren<QComboBox*>())
        state << QStringLiteral("%1 '%2' %3")
                     .arg(combo->objectName(), combo->currentText())
                     .arg(combo->isEnabled());
    return state;
}

inline QString Caption(const QString& fileName = {}) {
    return fileName.isEmpty() ? kProgramTitle : kProgramTitle + " - [" + fileName + "]";
}

// A configuration that uses every field: four entered numbers, codes, texts, ticks.
inline Configuration FullConfiguration() {
    Configuration c;
    c.gsmNumber = {"38641123456", "386402222222", "38631333333", "386514444444"};
    c.systemMessageTo = {true, false, true, true};
    c.duplicateSystemMessages = false;
    c.listenIn = true;
    c.ringCount = 7;
    c.callMinutes = 12;
    c.pin = "1234";
    c.accessCode = "0987";
    for (int n = 0; n < 8; ++n) {
        InputSetting& in = c.input[n];
        in.message = "Alarm vhod " + std::to_string(n + 1) + (n % 2 ? " odprt" : "");
        in.sendTo = {n % 2 == 0, n % 3 == 0, n >= 4, n == 7};
        in.repeatAlert = n % 2 == 1;
        in.repeatCancel = n % 3 == 1;
        in.longDelay = n == 0 || n == 5 || n == 7;
    }
    return c;
}

// Root passes every permission check, so tests that need a file it may not read or a
// folder it may not write drop the two capabilities that grant this, for this thread.
class WithoutDacOverride {
public:
    WithoutDacOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutDacOverride() {
        if (changed_) syscall(SYS_capset, &header_, saved_);
    }
    WithoutDacOverride(const WithoutDacOverride&) = delete;
    WithoutDacOverride& operator=(const WithoutDacOverride&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

}  // namespace kavlo::test

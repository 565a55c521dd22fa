// SPDX-License-Identifier: MIT
#include "serial/open_failure.h"

#include <QStringDecoder>

#include <algorithm>

namespace kavlo {

namespace {

// Printable UTF-8: decodes without error and holds no control character.
bool IsPrintableUtf8(const std::string& bytes, QString& text) {
    // Stateless makes a sequence cut off at the end an error instead of input to be continued.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Assigning to a QString runs the decoding, so hasError() below has an answer only after this
    // line.
    text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError() && std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control;
    });
}

}  // namespace

QString ShellWord(const std::string& bytes) {
    static const QString plain = QStringLiteral("+-./:=@_%,");
    QString text;
    if (IsPrintableUtf8(bytes, text)) {
        // all_of holds for an empty text, hence the separate test: an empty word falls through and
        // comes out as ''.
        const bool bare = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.isLetterOrNumber() ? c.unicode() < 128 : plain.contains(c);
        });
        if (bare) return text;
        // Nothing can be escaped inside single quotes, so each ' closes them, adds \' and opens
        // them again: it's becomes 'it'\''s'. This comes before the outer quotes are added, or
        // they would be replaced too.
        text.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    QString quoted = QStringLiteral("$'");
    // Unsigned, so that a byte such as 0xC4 compares as 196 and is written as c4, not as a
    // negative number.
    for (const unsigned char b : bytes) {
        if (b == '\'' || b == '\\') quoted += QLatin1Char('\\');
        // Other bytes take two hex digits, zero-filled: byte 1 before the character 2 gives \x012,
        // where \x1 would run into it and read as 0x12.
        if (b >= 0x20 && b < 0x7F)
            quoted += QLatin1Char(char(b));
        else
            quoted += QStringLiteral("\\x%1").arg(uint(b), 2, 16, QLatin1Char('0'));
    }
    return quoted + QLatin1Char('\'');
}

QString DescribeOpenFailure(const OpenFailure& failure) {
    const QString systemText =
        !failure.systemText.empty() ? QString::fromLocal8Bit(failure.systemText) : QStringLiteral("neznana napaka");
    switch (failure.reason) {
    case OpenFailure::Reason::None:
        return {};
    case OpenFailure::Reason::NoDevice:
        return QStringLiteral("naprava ne obstaja");
    case OpenFailure::Reason::Permission:
        if (failure.group.empty()) return QStringLiteral("ni dovoljenja za dostop (%1)").arg(systemText);
        // One arg() fills both places marked %1.
        return QStringLiteral("ni dovoljenja za dostop (naprava pripada skupini %1): dodajte se v skupino "
                              "z ukazom sudo usermod -aG %1 $USER in se znova prijavite")
            .arg(QString::fromLocal8Bit(failure.group));
    case OpenFailure::Reason::InUse:
        if (failure.staleLockFile.empty()) return QStringLiteral("vrata uporablja drug program");
        // The file is named twice: as it reads, then as a shell word for the command.
        return QStringLiteral("vrata so zaklenjena z datoteko %1 procesa %2, ki ne teče več: odstranite jo "
                              "z ukazom sudo rm %3")
            .arg(QString::fromLocal8Bit(failure.staleLockFile))
            .arg(failure.staleLockPid)
            .arg(ShellWord(failure.staleLockFile));
    case OpenFailure::Reason::NotTerminal:
        return QStringLiteral("ni serijska naprava");
    case OpenFailure::Reason::Other:
        return systemText;
    }
    // Reached only by a value outside the listed reasons, since every case returns.
    return systemText;
}

// Names the reasons that count, so one added later gives false until it is listed here.
bool DeviceExistsButFailed(const OpenFailure& failure) {
    return failure.reason == OpenFailure::Reason::Permission || failure.reason == OpenFailure::Reason::InUse ||
           failure.reason == OpenFailure::Reason::NotTerminal || failure.reason == OpenFailure::Reason::Other;
}

QString DescribePortFailure(int port, const OpenFailure& failure) {
    // The two texts go in together, after the number, so a % sequence in the device path is not
    // taken for a place to fill.
    return QStringLiteral("COM%1 (%2): %3")
        .arg(port)
        .arg(QString::fromLocal8Bit(failure.device), DescribeOpenFailure(failure));
}

}  // namespace kavlo

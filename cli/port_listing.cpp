// SPDX-License-Identifier: MIT
#include "cli/port_listing.h"

#include <QStringList>

#include <filesystem>
#include <fstream>

namespace kavlo::cli {
namespace {

namespace fs = std::filesystem;

QString Attribute(const fs::path& folder, const char* name) {
    std::ifstream file(folder / name);
    std::string line;
    std::getline(file, line);
    return QString::fromStdString(line).trimmed();
}

}  // namespace

QString DescribeAdapter(const std::string& device, const std::string& sysRoot) {
    // KAVLO01_PORTS may name a link to the device.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(device, ec);
    if (ec) real = device;
    if (real.parent_path() == "/dev/pts") return QStringLiteral("psevdoterminal");
    const std::string name = real.filename().string();

    // The tty's device folder, then up its parents to the USB device that has the ids.
    fs::path folder = fs::canonical(fs::path(sysRoot) / "class/tty" / name / "device", ec);
    std::error_code rootError;
    const fs::path root = fs::weakly_canonical(sysRoot, rootError);
    for (; !ec && folder != root && folder != folder.root_path(); folder = folder.parent_path()) {
        if (!fs::exists(folder / "idVendor", ec)) continue;
        QStringList parts;
        const QString product = (Attribute(folder, "manufacturer") + QLatin1Char(' ') + Attribute(folder, "product")).trimmed();
        if (!product.isEmpty()) parts << product;
        parts << QStringLiteral("USB %1:%2").arg(Attribute(folder, "idVendor"), Attribute(folder, "idProduct"));
        const QString serial = Attribute(folder, "serial");
        if (!serial.isEmpty()) parts << QStringLiteral("serijska številka ") + serial;
        return parts.join(QStringLiteral(", "));
    }
    if (name.rfind("ttyS", 0) == 0) return QStringLiteral("vgrajen serijski vmesnik");
    return QStringLiteral("serijska naprava");
}

}  // namespace kavlo::cli

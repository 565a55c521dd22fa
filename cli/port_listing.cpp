// SPDX-License-Identifier: MIT
#include "cli/port_listing.h"

#include <QStringList>

#include <algorithm>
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

// The folder of the USB device behind tty `name` (the one with the ids): up from the
// tty's device folder through its parents.
std::optional<fs::path> UsbDeviceFolder(const std::string& name, const std::string& sysRoot) {
    std::error_code ec;
    fs::path folder = fs::canonical(fs::path(sysRoot) / "class/tty" / name / "device", ec);
    std::error_code rootError;
    const fs::path root = fs::weakly_canonical(sysRoot, rootError);
    for (; !ec && folder != root && folder != folder.root_path(); folder = folder.parent_path())
        if (fs::exists(folder / "idVendor", ec)) return folder;
    return std::nullopt;
}

}  // namespace

QString DescribeAdapter(const std::string& device, const std::string& sysRoot) {
    // KAVLO01_PORTS may name a link to the device.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(device, ec);
    if (ec) real = device;
    if (real.parent_path() == "/dev/pts") return QStringLiteral("psevdoterminal");
    const std::string name = real.filename().string();

    if (const auto folder = UsbDeviceFolder(name, sysRoot)) {
        QStringList parts;
        const QString product = (Attribute(*folder, "manufacturer") + QLatin1Char(' ') + Attribute(*folder, "product")).trimmed();
        if (!product.isEmpty()) parts << product;
        parts << QStringLiteral("USB %1:%2").arg(Attribute(*folder, "idVendor"), Attribute(*folder, "idProduct"));
        const QString serial = Attribute(*folder, "serial");
        if (!serial.isEmpty()) parts << QStringLiteral("serijska številka ") + serial;
        return parts.join(QStringLiteral(", "));
    }
    if (name.rfind("ttyS", 0) == 0) return QStringLiteral("vgrajen serijski vmesnik");
    return QStringLiteral("serijska naprava");
}

QString ByIdName(const std::string& device, const std::string& devRoot) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(device, ec);
    if (ec) return {};
    for (const auto& entry : fs::directory_iterator(fs::path(devRoot) / "serial/by-id", ec)) {
        std::error_code linkError;
        if (fs::weakly_canonical(entry.path(), linkError) == real && !linkError)
            return QString::fromLocal8Bit(entry.path().filename().string());
    }
    return {};
}

std::vector<std::string> DevicesWithUsbSerial(const QString& serial, const std::string& sysRoot) {
    std::vector<std::string> devices;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(sysRoot) / "class/tty", ec)) {
        const std::string name = entry.path().filename().string();
        const auto folder = UsbDeviceFolder(name, sysRoot);
        if (folder && Attribute(*folder, "serial") == serial) devices.push_back("/dev/" + name);
    }
    std::sort(devices.begin(), devices.end());
    return devices;
}

}  // namespace kavlo::cli

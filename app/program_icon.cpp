// SPDX-License-Identifier: MIT
#include "app/program_icon.h"

#include <QFile>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPainter>

#include <optional>

namespace kavlo {

namespace {

QIcon LoadProgramIcon() {
    QIcon icon(QStringLiteral(":/icons/kavlo01.svg"));
    // Without Qt's SVG icon engine the drawn sizes give the window its picture.
    const QString svgEngine = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                              QStringLiteral("/iconengines/libqsvgicon.so");
    if (QFile::exists(svgEngine)) return icon;
    for (int size : {16, 32, 48, 64, 128}) {
        icon.addFile(QStringLiteral(":/icons/kavlo01-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

// Hands every request to the loaded icon, loading it at the first one.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine() = default;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // The picture is part of the program's resources, so there always is one.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("kavlo01-deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    DeferredIconEngine(const DeferredIconEngine&) = default;

    const QIcon& Icon() {
        if (!loaded_) loaded_ = LoadProgramIcon();
        return *loaded_;
    }

    std::optional<QIcon> loaded_;
};

}  // namespace

QIcon ProgramIcon() { return QIcon(new DeferredIconEngine); }

}  // namespace kavlo

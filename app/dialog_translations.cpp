// SPDX-License-Identifier: MIT
#include "app/dialog_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kavlo {
namespace {

// Runs each translation source through one helper: a loader fills a fresh QTranslator, which is
// installed on success and deleted otherwise, so a missing catalogue is no error and its texts
// fall to the other translator or stay as in the source.
template <typename Load>
void InstallIfLoaded(QCoreApplication& app, Load load) {
    auto* translator = new QTranslator(&app);
    if (load(*translator)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

void InstallDialogTranslations(QCoreApplication& app) {
    const QLocale slovenian(QLocale::Slovenian, QLocale::Slovenia);
    const QString systemPath = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    InstallIfLoaded(app, [&](QTranslator& t) {
        // The second catalogue is tried only when the first does not load.
        return t.load(slovenian, QStringLiteral("qtbase"), QStringLiteral("_"), systemPath) ||
               t.load(slovenian, QStringLiteral("qt"), QStringLiteral("_"), systemPath);
    });
    // Installed last, so asked first.
    InstallIfLoaded(app, [](QTranslator& t) { return t.load(QStringLiteral(":/i18n/kavlo01_sl.qm")); });
}

}  // namespace kavlo

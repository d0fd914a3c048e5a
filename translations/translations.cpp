#include "translations/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace translations {
namespace {

const QString kCatalogues = QStringLiteral(":/i18n");

// Qt's own catalogue for a language, the system's first: on Linux it is
// kept up to date with the Qt the program runs on; the copy compiled in
// serves a system without it (Windows).
bool loadQtCatalogue(QTranslator& qt, const QString& language) {
    const QString name = QStringLiteral("qtbase_") + language;
    return qt.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
           qt.load(name, kCatalogues);
}

}  // namespace

QString install(const QStringList& uiLanguages) {
    for (QString language : uiLanguages) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        // English is the source: a user who puts it before another language
        // gets it, with no catalogue at all.
        if (language == QLatin1String("en") || language.startsWith(QLatin1String("en_")) ||
            language == QLatin1String("C"))
            return {};
        auto* own = new QTranslator(QCoreApplication::instance());
        // Falls back from "de_AT" to "de" by itself.
        if (!own->load(QStringLiteral("quvex-skins_") + language, kCatalogues)) {
            delete own;
            continue;
        }
        const QString taken = own->language().section(QLatin1Char('_'), 0, 0);
        auto* qt = new QTranslator(QCoreApplication::instance());
        if (loadQtCatalogue(*qt, taken)) {
            QCoreApplication::installTranslator(qt);
        } else {
            delete qt;
        }
        QCoreApplication::installTranslator(own);
        return taken;
    }
    return {};
}

}  // namespace translations

// The user's language: the program's catalogue and Qt's own for the same
// language, both compiled in under ":/i18n". English is the source and the
// fallback, so an English user loads nothing.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace translations {

// Installs the catalogues of the first of the user's languages (most wanted
// first, as QLocale::uiLanguages() gives them) that the program speaks:
// "de-AT" finds "de". Qt's catalogue is taken only with the program's own,
// never alone, so a user the program cannot serve sees one language, not
// Qt's buttons in another. Returns the language taken ("de"), or an empty
// string for English. Needs the application object; call once.
QString install(const QStringList& uiLanguages = QLocale().uiLanguages());

}  // namespace translations

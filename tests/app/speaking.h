// The program's catalogues installed for one test, as at start-up, and
// taken out again so the next test speaks English.
#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include "translations/translations.h"

namespace qs_test {

class Speaking {
  public:
    // Numbers are written as the user's locale writes them, as under LANG.
    explicit Speaking(const QStringList& uiLanguages)
        : language_(translations::install(uiLanguages)) {
        QLocale::setDefault(QLocale(uiLanguages.value(0)));
    }
    ~Speaking() {
        QLocale::setDefault(QLocale::system());
        // A translator leaves the application as it is deleted.
        for (auto* t :
             QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
            delete t;
    }
    Speaking(const Speaking&) = delete;
    Speaking& operator=(const Speaking&) = delete;

    const QString& language() const { return language_; }

  private:
    QString language_;
};

}  // namespace qs_test

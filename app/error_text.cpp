/*
 * Builds one translated line by wrapping the text so far in up to three templates, so path, reason
 * and set-aside place follow in that order, each only when it is not empty.
 */
#include "app/error_text.h"

#include <QCoreApplication>

namespace app {

QString errorText(const platform::Error& error) {
    QString text = QCoreApplication::translate("platform::Error", platform::describe(error.kind));
    if (!error.path.empty()) {
        // Both values go into one arg() call, which fills them in a single pass, so a path
        // containing "%2" is not taken for a placeholder.
        text = QCoreApplication::translate("app::errorText", "%1: %2", "what failed: where")
                   .arg(text, QString::fromStdString(error.path));
    }
    if (!error.reason.empty()) {
        // A reason of ours is found whole; the host's own words come back as
        // they are.
        const QString reason =
            QCoreApplication::translate("platform::Reason", error.reason.c_str());
        text = QCoreApplication::translate("app::errorText", "%1 (%2)", "what failed (why)")
                   .arg(text, reason);
    }
    if (!error.aside.empty()) {
        text = QCoreApplication::translate("app::errorText", "%1; set aside in %2",
                                           "what failed; where the replaced files lie")
                   .arg(text, QString::fromStdString(error.aside));
    }
    return text;
}

}  // namespace app

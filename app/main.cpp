#include <cstdio>
#include <cstdlib>
#include <exception>

#include <QApplication>
#include <QMessageBox>

#include "app/chooser_window.h"
#include "app/display_start.h"
#include "app/error_text.h"
#include "app/last_resort.h"
#include "app/on_screen.h"
#include "platform/base/failure.h"
#include "translations/translations.h"

int main(int argc, char** argv) {
    app::endPlainlyOnTerminate();
    const auto application = app::openDisplay(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quvex-skins"));
    QApplication::setApplicationVersion(QStringLiteral("2.0.0.0"));
    // The menu entry's name: the window's class and the desktop's match it.
    QGuiApplication::setDesktopFileName(QStringLiteral("quvex-skins"));
    translations::install();

    // A failure nobody handles is said in plain words, then the program ends.
    platform::setFailureReporter([](const std::string& caption, const platform::Error& error) {
        QMessageBox::critical(nullptr, QString::fromStdString(caption), app::errorText(error));
    });

    try {
        const platform::System system = platform::System::fromProcess();
        app::ChooserWindow window(system);
        window.start();
        app::keepOnScreen(window);
        window.show();
        const int status = QApplication::exec();
        // Every job has ended and every file is closed and on the medium:
        // taking the window and the toolkit apart would only keep the user
        // waiting (5 to 10 ms).
        std::fflush(nullptr);
        std::_Exit(status);
    } catch (const std::exception& e) {
        platform::reportFailure(app::kCaption, {platform::ErrorKind::IoError, {}, e.what()});
    }
    return EXIT_FAILURE;
}

// untranslated (whole file): said before any catalogue is loaded, and with
// no display to show it on.
#include "app/display_start.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/chooser_window.h"
#include "platform/base/failure.h"

namespace app {
namespace {

QtMessageHandler gPrevious = nullptr;
// The platform plugin's first word on it, e.g. "could not connect to
// display :1"; Qt's own last words only suggest reinstalling.
std::string gPlatformSaid;

std::string displaySetting() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0' ? "DISPLAY=" + std::string(display)
                                                  : std::string("DISPLAY is not set");
}

void onStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        const std::string category = context.category != nullptr ? context.category : "";
        if (gPlatformSaid.empty() && category.starts_with("qt.qpa"))
            gPlatformSaid = text.toStdString();
        gPrevious(type, context, text);
        return;
    }
    const std::string said =
        gPlatformSaid.empty() ? text.section(QLatin1Char('\n'), 0, 0).toStdString() : gPlatformSaid;
    platform::reportFailure(kCaption,
                            {platform::ErrorKind::DeviceUnavailable,
                             {},
                             "no window can be shown (" + displaySetting() + "): " + said});
    std::fflush(stderr);
    // Returning would let Qt abort; nothing of ours is open yet.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

std::unique_ptr<QApplication> openDisplay(int& argc, char** argv) {
    gPrevious = qInstallMessageHandler(onStartMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(gPrevious);
    gPlatformSaid.clear();
    return application;
}

}  // namespace app

// What speaking German costs a start: translations::install() for de (the
// program's catalogue and Qt's, both compiled in), then every text the
// window and the About panel look up, against the same start in English,
// which loads nothing; in one process, each round with fresh translators.
//
// QS_BENCH_TRANSLATION_ROUNDS sets the rounds (default 200).
#include <QCoreApplication>
#include <QTranslator>
#include <cstdio>

#include "bench/bench_util.h"
#include "translations/translations.h"

namespace {

// The window's own texts, as the window asks for them at start-up.
const char* const kTexts[][2] = {
    {"app::ChooserWindow", "&OK"},
    {"app::ChooserWindow", "&Exit"},
    {"AboutPanel", "About..."},
    {"AboutPanel", "Skins for QUVEX"},
    {"AboutPanel", "Version 2"},
    {"AboutPanel", "By the quvex-skins developers"},
    {"AboutPanel", "QUVEX simulator by its authors"},
    {"Accessibility", "Drive"},
    {"Accessibility", "Folders"},
    {"Accessibility", "Skin preview"},
    {"Accessibility", "About"},
    {"Accessibility", "About QUVEX Skins"},
    {"Accessibility", "Close About"},
    {"Accessibility", "Portrait"},
    {"controls::DirModel", "parent folder"},
    {"controls::DirModel", "open folder"},
    {"controls::DirModel", "subfolder"},
};

double startInSeconds(const QStringList& languages) {
    const auto start = bench::Clock::now();
    translations::install(languages);
    std::size_t length = 0;
    for (const auto& t : kTexts) length += QCoreApplication::translate(t[0], t[1]).size();
    const double seconds = bench::secondsSince(start);
    for (auto* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) delete t;
    if (length == 0) std::abort();
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = bench::envCount("QS_BENCH_TRANSLATION_ROUNDS", 200);
    std::vector<double> german, english;
    for (int i = 0; i < rounds; ++i) {
        german.push_back(startInSeconds({QStringLiteral("de-DE")}));
        english.push_back(startInSeconds({QStringLiteral("en-US")}));
    }
    bench::describe("German: catalogues and the window's texts", german);
    bench::describe("English: the same, nothing to load", english);
    std::printf("German over English: %+.1f us (medians)\n",
                (bench::median(german) - bench::median(english)) * 1e6);
    return 0;
}

// Widget tests need one QApplication for the whole run. Without a display
// they run offscreen, also when started by hand. --qs-scale=N runs them at
// that scale (CTest passes it: an environment would need a second variable).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// Qt and fontconfig keep one-time allocations to the end of the process.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    constexpr const char* kScale = "--qs-scale=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kScale, std::strlen(kScale)) == 0)
            qputenv("QT_SCALE_FACTOR", argv[i] + std::strlen(kScale));
    }
    QApplication app(argc, argv);
#ifdef _WIN32
    // Under Wine neither is there: the fonts fontconfig gives them on Linux.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

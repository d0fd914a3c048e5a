// Proves the Windows toolchain end to end: static Qt shows a window and takes
// keys, libarchive and zlib are linked in, and the system's own profile lookup
// answers. Writes what it found to the report file its first argument names,
// then runs until Escape.
#include <windows.h>

#include <archive.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <string>

namespace {

std::string profileValue(const char* key, const char* ini) {
    char value[256] = {};
    GetPrivateProfileStringA("Directories", key, "(default)", value, sizeof value, ini);
    return value;
}

QStringList drives() {
    QStringList letters;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (mask & (1u << i)) letters << QString(QChar('A' + i)) + QStringLiteral(":");
    }
    return letters;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: probe REPORT INI\n");
        return 2;
    }
    const std::string archive = archive_version_details();
    std::FILE* report = std::fopen(argv[1], "wb");
    if (!report) return 3;
    std::fprintf(report, "archive: %s\nquvex: [%s]\nskins: [%s]\ndrives: %s\n", archive.c_str(),
                 profileValue("quvex", argv[2]).c_str(), profileValue("skins", argv[2]).c_str(),
                 drives().join(' ').toStdString().c_str());
    std::fclose(report);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Windows Probe"));
    auto* layout = new QVBoxLayout(&window);
    auto* volumes = new QComboBox;
    volumes->addItems(drives());
    auto* folders = new QListWidget;
    folders->addItems(QDir(QStringLiteral("C:/")).entryList(QDir::Dirs | QDir::NoDotAndDotDot));
    layout->addWidget(volumes);
    layout->addWidget(folders);
    layout->addWidget(new QLabel(QString::fromStdString(archive)));
    auto* quit = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    QObject::connect(quit, &QShortcut::activated, &window, &QWidget::close);
    window.resize(420, 300);
    window.show();
    return QApplication::exec();
}

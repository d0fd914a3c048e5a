// qs_artgen: draws every picture of quvex-skins and packs the skins.
//
//   qs_artgen resources <outdir>          face, icons (also icon.ico) and About pictures
//   qs_artgen skins <outdir>              one folder of bitmaps per skin
//   qs_artgen pack <skins-dir> <out.zip>  the skin pack
//
// Runs without a display (offscreen platform); exits 0 on success, 1 on a
// failure it names, 2 on a wrong command line.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "calculator_face.h"
#include "picture_files.h"
#include "skin_pack.h"
#include "skin_style.h"
#include "small_pictures.h"

namespace {

using artgen::Status;

Status makeFolder(const QString& path) {
    if (QDir().mkpath(path)) return Status::success();
    return Status::failure("cannot create folder " + path.toStdString());
}

Status writePng(const QImage& image, const QString& path) {
    if (image.save(path, "PNG")) return Status::success();
    return Status::failure("cannot write " + path.toStdString());
}

Status writeResources(const QString& outDir) {
    if (Status made = makeFolder(outDir); !made.ok()) return made;
    const std::pair<const char*, QImage> pictures[] = {
        {"face.bmp", artgen::drawFace(artgen::standardStyle())},
        {"icon-16.argb", artgen::drawProgramIcon(16)},
        {"icon-24.argb", artgen::drawProgramIcon(24)},
        {"icon-32.argb", artgen::drawProgramIcon(32)},
        {"icon-48.png", artgen::drawProgramIcon(48)},
        {"about-question.bmp", artgen::drawAboutQuestion()},
        {"about-close.bmp", artgen::drawAboutClose()},
        {"about-portrait.bmp", artgen::drawAboutPortrait()},
        {"folder-open.argb", artgen::drawFolderIcon(true)},
        {"folder-closed.argb", artgen::drawFolderIcon(false)},
        {"drive-ready.argb", artgen::drawDriveIcon(true)},
        {"drive-not-ready.argb", artgen::drawDriveIcon(false)},
    };
    for (const auto& [file, image] : pictures) {
        const QString name = QString::fromLatin1(file);
        const QString path = QDir(outDir).filePath(name);
        // The PNG is the menu entry's icon, installed beside the desktop file.
        const Status status = name.endsWith(".bmp")   ? artgen::writeBmp24(image, path)
                              : name.endsWith(".png") ? writePng(image, path)
                                                      : artgen::writeArgb(image, path);
        if (!status.ok()) return Status::failure(name.toStdString() + ": " + status.reason());
    }
    const std::vector<QImage> icons = {artgen::drawProgramIcon(32), artgen::drawProgramIcon(24),
                                       artgen::drawProgramIcon(16)};
    if (Status ico = artgen::writeIco(icons, QDir(outDir).filePath("icon.ico")); !ico.ok()) {
        return Status::failure("icon.ico: " + ico.reason());
    }
    return Status::success();
}

Status writeSkins(const QString& outDir) {
    if (Status made = makeFolder(outDir); !made.ok()) return made;
    return artgen::writeSkinFolders(outDir);
}

Status writePack(const QString& skinsDir, const QString& zipPath) {
    // The zip format keeps local time; one zone everywhere gives one pack.
    setenv("TZ", "UTC0", 1);
    tzset();
    return artgen::writeSkinPack(skinsDir, zipPath);
}

int usage() {
    std::fputs(
        "usage: qs_artgen resources <outdir>\n"
        "       qs_artgen skins <outdir>\n"
        "       qs_artgen pack <skins-dir> <out.zip>\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs fonts, not a screen: never try to reach a display server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    Status status = Status::success();
    if (args.size() == 3 && args[1] == "resources") {
        status = writeResources(args[2]);
    } else if (args.size() == 3 && args[1] == "skins") {
        status = writeSkins(args[2]);
    } else if (args.size() == 4 && args[1] == "pack") {
        status = writePack(args[2], args[3]);
    } else {
        return usage();
    }
    if (!status.ok()) {
        std::fprintf(stderr, "qs_artgen: %s\n", status.reason().c_str());
        return 1;
    }
    return 0;
}

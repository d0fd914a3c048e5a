#include "resources/pictures.h"

#include <QImageReader>
#include <QPixmap>

namespace resources {
namespace {

// Our icons are PNGs by construction. Naming the format and turning off
// detection keeps Qt from loading every image plugin to ask whether it reads
// them, and QIcon(fileName) from looking for icon engine plugins.
QPixmap png(const char* path) {
    QImageReader reader(QString::fromLatin1(path), "PNG");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon iconOf(const char* path) {
    QIcon icon;
    icon.addPixmap(png(path));
    return icon;
}

}  // namespace

QIcon programIcon() {
    QIcon icon;
    for (const char* path :
         {":/pictures/icon-16.png", ":/pictures/icon-24.png", ":/pictures/icon-32.png"}) {
        icon.addPixmap(png(path));
    }
    return icon;
}

QIcon folderIcon(bool open) {
    return iconOf(open ? kFolderOpen : kFolderClosed);
}

QIcon driveIcon(bool ready) {
    return iconOf(ready ? kDriveReady : kDriveNotReady);
}

}  // namespace resources

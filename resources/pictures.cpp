#include "resources/pictures.h"

namespace resources {

QIcon programIcon() {
    QIcon icon;
    for (const char* path :
         {":/pictures/icon-16.png", ":/pictures/icon-24.png", ":/pictures/icon-32.png"}) {
        icon.addFile(QString::fromLatin1(path));
    }
    return icon;
}

}  // namespace resources

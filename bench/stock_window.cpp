// The floor for a window that draws text and a picture: stock Qt widgets
// laid out as the chooser's are (a combo box, a list, two buttons, a label
// with a picture), filled as it fills them at start by Qt's own means, and
// closed on Alt+E at once (a button's mnemonic would hold it down 100 ms).
//
//   bench_stock_window <picture> <folder>
//
// The list shows the folder, its ancestors and its subfolders; the label
// the picture (read by Qt's reader) fitted into the preview's box.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Stock Window"));
    window.setFixedSize(469, 228);

    auto* drives = new QComboBox(&window);
    drives->addItem(QStringLiteral("c: [c]"));
    drives->setGeometry(27, 23, 161, 21);

    auto* list = new QListWidget(&window);
    list->setGeometry(27, 55, 161, 137);
    if (args.size() > 2) {
        QDir folder(args.at(2));
        QStringList rows;
        for (QDir up = folder; !up.isRoot() && rows.size() < 3; up.cdUp())
            rows.prepend(up.dirName());
        rows += folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        list->addItems(rows);
    }

    auto* ok = new QPushButton(QStringLiteral("&OK"), &window);
    ok->setGeometry(216, 56, 57, 33);
    ok->setEnabled(false);
    auto* exit = new QPushButton(QStringLiteral("Exit"), &window);
    exit->setGeometry(216, 112, 57, 33);
    QObject::connect(exit, &QPushButton::clicked, &window, &QWidget::close);
    auto* exitKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_E), &window);
    QObject::connect(exitKey, &QShortcut::activated, &window, &QWidget::close);

    auto* picture = new QLabel(&window);
    picture->setGeometry(333, 9, 100, 200);
    if (args.size() > 1) {
        picture->setPixmap(
            QPixmap(args.at(1))
                .scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    window.show();
    return QApplication::exec();
}

// The reference for the start-up benchmark: the least a Qt Widgets program
// does to show a window of the chooser's size and close it on Alt+E.
#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    window.setFixedSize(469, 228);
    auto* exit = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_E), &window);
    QObject::connect(exit, &QShortcut::activated, &window, &QWidget::close);
    window.show();
    return QApplication::exec();
}

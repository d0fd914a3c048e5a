/*
 * Gives the window's controls spoken names and replaces the accessible interface Qt would make for
 * the window itself. makeAccessible looks the controls up by object name, so they must exist
 * before it runs; it then records the window and registers a factory. When Qt next needs an
 * interface for that window, the factory answers with one that reports a window role and skips the
 * helper lists. Message box icons are named separately, once per box.
 */
#include "app/accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <iterator>

#include "app/readable_colours.h"

namespace app {
namespace {

struct Naming {
    const char* control;
    const char* name;
};

// The macro just marks the text for translation; makeAccessible translates it later, and its
// context must stay the same "Accessibility" or the lookup misses.
const Naming kNames[] = {
    {"Drive1", QT_TRANSLATE_NOOP("Accessibility", "Drive")},
    {"Dir1", QT_TRANSLATE_NOOP("Accessibility", "Folders")},
    {"Image1", QT_TRANSLATE_NOOP("Accessibility", "Skin preview")},
    {"Picture1", QT_TRANSLATE_NOOP("Accessibility", "About")},
    {"Frame1", QT_TRANSLATE_NOOP("Accessibility", "About QUVEX Skins")},
    {"Picture5", QT_TRANSLATE_NOOP("Accessibility", "Close About")},
    {"Picture22", QT_TRANSLATE_NOOP("Accessibility", "Portrait")},
};

// Lists the window only uses to read folders; nobody ever sees them.
const char* const kHelpers[] = {"File1", "Dir2"};

bool isHelper(const QObject* object) {
    return std::any_of(std::begin(kHelpers), std::end(kHelpers), [object](const char* name) {
        return object->objectName() == QLatin1String(name);
    });
}

// A top-level window (Qt makes a plain widget a "client" area) whose children
// leave out the helper lists.
class WindowAccessible : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = children();
        if (index < 0 || index >= shown.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }

    // A child without a widget casts to null, which the list never holds, so the answer is -1, as
    // for a helper.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        return static_cast<int>(children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

  private:
    // Built afresh on each call, because raising a widget reorders its parent's children. Count,
    // child and index all use it, so they agree: with Drive1, File1, Dir1 as children, Dir1 has
    // index 1. Dialogs parented to the window are left out, but a hidden About panel stays in.
    QList<QWidget*> children() const {
        QList<QWidget*> shown;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w != nullptr && !w->isWindow() && !isHelper(w)) shown.append(w);
        }
        return shown;
    }
};

// A QPointer, so it turns null by itself when the window is destroyed.
QPointer<QWidget>& theWindow() {
    static QPointer<QWidget> window;
    return window;
}

// Qt offers objects of every kind here; null means "not mine" and lets Qt go on to its own
// interfaces. The null check matters once the window is gone, when a null object would equal the
// stored pointer.
QAccessibleInterface* windowInterface(const QString&, QObject* object) {
    if (object == nullptr || object != theWindow().data()) return nullptr;
    return new WindowAccessible(theWindow().data());
}

void useWindowInterface(QWidget& window) {
    static const bool installed = [] {
        QAccessible::installFactory(&windowInterface);
        return true;
    }();
    (void)installed;
    // Set before the query below, or the factory would not recognise the window.
    theWindow() = &window;
    // Building the window may already have made Qt's plain interface for it
    // (a title change is announced); drop it so ours is made on next use.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&window);
    // Ours already reports Window and is kept, so a repeated call does no harm.
    if (made != nullptr && made->role() != QAccessible::Window)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void makeAccessible(QWidget& window) {
    for (const Naming& n : kNames) {
        // The search is recursive, so it also finds pictures inside the About panel; a name
        // without a control is skipped.
        if (auto* control = window.findChild<QWidget*>(QString::fromLatin1(n.control)))
            control->setAccessibleName(QCoreApplication::translate("Accessibility", n.name));
    }
    useWindowInterface(window);
    keepTextReadable(window);
}

void nameMessageIcon(QMessageBox& box) {
    QString kind;
    switch (box.icon()) {
        case QMessageBox::Warning:
            kind = QMessageBox::tr("Warning");
            break;
        case QMessageBox::Critical:
            kind = QMessageBox::tr("Error");
            break;
        case QMessageBox::Information:
            kind = QMessageBox::tr("Information");
            break;
        case QMessageBox::Question:
            kind = QMessageBox::tr("Question");
            break;
        case QMessageBox::NoIcon:
            return;
    }
    // The icon's label has a pixmap and no text, which tells it from the message labels. The icon
    // must therefore be set before this call.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text().isEmpty() && !label->pixmap().isNull()) label->setAccessibleName(kind);
    }
}

}  // namespace app

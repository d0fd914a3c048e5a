/*
 * Supplies Qt's accessibility layer with interfaces for our own controls. Once installed, the
 * factory gets a class name and an object from Qt and picks the interface: a subclass of its own
 * for pictures and the drive list, a plain QAccessibleWidget with a fitting role for panels and
 * image views. The interfaces keep no state of their own and read the widget at each call.
 */
#include "controls/accessible_controls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

#include "controls/drive_list.h"
#include "controls/image_view.h"
#include "controls/panel.h"
#include "controls/picture.h"

namespace controls {
namespace {

// A picture someone listens to is a button; one nobody clicks is an image.
class PictureAccessible : public QAccessibleWidget {
  public:
    // The role is settled here, when the interface is made, whereas the actions below ask
    // isClickable() at each call.
    explicit PictureAccessible(Picture* picture)
        : QAccessibleWidget(picture,
                            picture->isClickable() ? QAccessible::Button : QAccessible::Graphic) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Put first, ahead of the actions Qt gives every widget.
        if (picture()->isClickable()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override {
        // Checked again because a client may ask for an action that was not listed; a picture that
        // isn't clickable passes the request on to Qt.
        if (action == pressAction() && picture()->isClickable()) {
            picture()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    // The cast holds because the constructor accepts nothing but a Picture.
    Picture* picture() const { return static_cast<Picture*>(widget()); }
};

// Qt's own combo box interface names itself by its current text on Linux and
// ignores the accessible name; ours answers the name and keeps the text as
// its value. The popup list stays its only child, as in Qt's.
class DriveListAccessible : public QAccessibleWidget {
  public:
    explicit DriveListAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return box()->currentText();
        // Without an accessible name the current text serves as the name too, so the box is not
        // left nameless by this branch.
        if (t == QAccessible::Name && box()->accessibleName().isEmpty())
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return 1; }
    // Must agree with childCount() and indexOfChild(): index 0 is the popup's view, any other
    // index gives null.
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Compares the underlying objects rather than the interface pointers; a stranger or null
        // gives -1.
        return child != nullptr && child->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        // Both names lead to the same thing in doAction(): opening the popup list.
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

// Qt passes the class name from the meta-object, namespace included, and tries the base classes'
// names in turn, so a class derived from one of these is matched as well. The casts rely on that
// name. Qt owns the interface returned.
QAccessibleInterface* accessibleControl(const QString& key, QObject* object) {
    if (key == QLatin1String("controls::Picture"))
        return new PictureAccessible(static_cast<Picture*>(object));
    if (key == QLatin1String("controls::Panel"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
    if (key == QLatin1String("controls::ImageView"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (key == QLatin1String("controls::DriveList"))
        return new DriveListAccessible(static_cast<QComboBox*>(object));
    // Null means the class is not ours, and Qt goes on looking elsewhere.
    return nullptr;
}

}  // namespace

void installAccessibleControls() {
    // The initialiser of a local static runs once, on the first call, even with several threads;
    // later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleControl);
        return true;
    }();
    (void)installed;
}

}  // namespace controls

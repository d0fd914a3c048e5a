#include "controls/push_button.h"

#include <QKeyEvent>
#include <QShortcutEvent>

namespace controls {

PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PushButton::setBackground(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Button, colour);
    setPalette(p);
}

bool PushButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcutEvent = static_cast<QShortcutEvent*>(event);
        // Two buttons with one letter keep Qt's way: the focus moves between them.
        if (!shortcutEvent->isAmbiguous() && shortcutEvent->key() == shortcut()) {
            setFocus(Qt::ShortcutFocusReason);
            click();
            return true;
        }
    }
    return QPushButton::event(event);
}

// QPushButton only answers Enter when it is a default button; ours answers it
// when focused, which is the only way it ever gets the key.
void PushButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (!event->isAutoRepeat() && isEnabled()) click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace controls

// A push button that is never a window's default: Enter and Return press it
// only while it has the focus, Esc does nothing. An '&' in the caption
// underlines the next letter, and Alt with that letter presses the button at
// once (Qt would click only after a 100 ms press animation, so the next key
// could be handled first).
#pragma once

#include <QColor>
#include <QPushButton>

namespace controls {

class PushButton : public QPushButton {
    Q_OBJECT
  public:
    explicit PushButton(const QString& caption, QWidget* parent = nullptr);

    void setBackground(const QColor& colour);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace controls

// A panel: a container framed like a group box. Its children are placed
// relative to it, so they move and hide with it.
#pragma once

#include <QColor>
#include <QFrame>

namespace controls {

class Panel : public QFrame {
    Q_OBJECT
  public:
    explicit Panel(QWidget* parent = nullptr);

    void setBackground(const QColor& colour);
    void setTopTwips(int top);  // moves the panel, keeping its left
};

}  // namespace controls

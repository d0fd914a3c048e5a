// A clickable picture. It takes the keyboard focus (Tab and click) and, when
// focused, Space, Enter and Return click it, so it works without a mouse.
// Focused, it draws a dark dotted mark that reads on white under any style.
#pragma once

#include <QLabel>
#include <QPixmap>

namespace controls {

class Picture : public QLabel {
    Q_OBJECT
  public:
    explicit Picture(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    // With auto-size on, the control takes its picture's size.
    void setAutoSize(bool autoSize);
    bool autoSize() const { return autoSize_; }

    // Whether anyone listens to clicks: only then is it a button to
    // assistive technology.
    bool isClickable() const;
    // What a mouse click does, for assistive technology's Press.
    void click() { emit clicked(); }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void fit();

    bool autoSize_ = false;
    bool pressed_ = false;
};

}  // namespace controls

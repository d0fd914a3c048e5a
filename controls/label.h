// A label: plain text in a given font and colour, transparent (the parent
// shows through) unless filled,
// optionally sized to its text. It never takes the focus.
#pragma once

#include <QColor>
#include <QLabel>

namespace controls {

class Label : public QLabel {
    Q_OBJECT
  public:
    explicit Label(QWidget* parent = nullptr);

    // Sets the text and, with auto-size on, fits the box to it. (QLabel's own
    // setText() does not fit.)
    void setCaption(const QString& caption);
    void setFontSpec(const QString& family, double pointSize, bool bold);
    void setTextColour(const QColor& colour);
    void setFill(const QColor& colour);  // opaque, filled with the colour
    // With auto-size on, the box fits the text (and keeps its top-left). A
    // label nobody can see yet is fitted when it is first shown: measuring
    // text loads its font, which a hidden panel's labels should not cost at
    // start-up.
    void setAutoSize(bool autoSize);
    bool autoSize() const { return autoSize_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void fit();

    bool autoSize_ = false;
    bool fitPending_ = false;
};

}  // namespace controls

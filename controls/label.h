// A label: plain text in a given font and colour, transparent (the parent
// shows through) unless filled,
// optionally sized to its text. It never takes the focus. A text longer than
// its room (the box, or for a label sized to its text the room it is given)
// is drawn in a smaller font, never cut: a translation may be longer than
// the words the box was laid out for.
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
    // The widest a label sized to its text may grow; 0: as wide as its text.
    void setRoom(int pixels);
    // Where the text is drawn, in the parent's coordinates.
    QRect textRect() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit();
    void shrinkTo(int width);

    QFont font_;  // as set; the font drawn may be smaller
    bool autoSize_ = false;
    bool fitPending_ = false;
    int room_ = 0;
};

}  // namespace controls

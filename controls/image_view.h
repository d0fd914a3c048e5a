// An image view: shows one picture. With stretch on, the picture fills the
// box; with stretch off, the box takes the picture's size. Its accessible
// description is the source of the picture shown.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/windows/system.h"

namespace controls {

class ImageView : public QWidget {
    Q_OBJECT
  public:
    ImageView(const platform::System& system, QWidget* parent = nullptr);

    void setStretch(bool stretch);

    // Shows a picture that does not come from a file (a built-in one); source
    // is whatever names it for the caller.
    void setPicture(const QImage& picture, std::string source);

    // Loads a bitmap file. Any failure (missing, unreadable, not a bitmap,
    // truncated, too large) leaves the picture and source as they were.
    platform::Result<void> loadPicture(std::string_view windowsPath);

    // The full Windows path of the file shown (as resolved, not as typed), or
    // the source given to setPicture().
    const std::string& source() const { return source_; }
    // The picture as it is drawn: stretched to the box (in device pixels)
    // when stretch is on, else at its own size.
    QImage picture() const { return shown_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The size pictures are drawn at; empty for their own size.
    QSize drawnSize() const;
    // Brings the drawn picture to drawnSize() after the box or stretch changed.
    void refit();
    void adopt(QSize fullSize, std::string source);

    const platform::System& system_;
    // A picture given by setPicture(), kept to be fitted again; a file is
    // read again instead, so only the drawn copy of it is held.
    QImage given_;
    QImage shown_;
    // The state of the file shown when it was read: loading it again
    // unchanged, at the same size, need not decode it again.
    platform::FileStamp stamp_;
    QSize fullSize_;
    std::string source_;
    bool stretch_ = false;
};

}  // namespace controls

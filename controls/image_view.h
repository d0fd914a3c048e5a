// An image view: shows one picture. With stretch on, the picture fills the
// box; with stretch off, the box takes the picture's size.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/system.h"

namespace controls {

class ImageView : public QWidget {
    Q_OBJECT
  public:
    ImageView(const platform::System& system, QWidget* parent = nullptr);

    void setStretch(bool stretch);
    bool stretch() const { return stretch_; }

    // Shows a picture that does not come from a file (a built-in one); source
    // is whatever names it for the caller.
    void setPicture(const QImage& picture, std::string source);

    // Loads a bitmap file. Any failure (missing, unreadable, not a bitmap,
    // truncated, too large) leaves the picture and source as they were.
    platform::Result<void> loadPicture(std::string_view windowsPath);

    // The full Windows path of the file shown (as resolved, not as typed), or
    // the source given to setPicture().
    const std::string& source() const { return source_; }
    QImage picture() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void show(QSize size, std::string source);
    const QImage& decoded() const;
    const QPixmap& scaledPicture();

    const platform::System& system_;
    // The picture, or while undecoded_ holds a file not yet decoded, nothing.
    mutable QImage picture_;
    mutable std::vector<std::uint8_t> undecoded_;
    QSize size_;      // of the picture, decoded or not
    QPixmap scaled_;  // the picture stretched to the box, made on first paint
    std::string source_;
    bool stretch_ = false;
};

}  // namespace controls

/*
 * Paints the small pictures with QPainter and returns each as a QImage. The folder, drive,
 * question and portrait pictures share one path: a canvas four times too large, shapes in its
 * units, then a smooth reduction to the final size. The program icon and the close cross are
 * painted straight onto their final pixels instead. Only the program icon takes its colours from a
 * skin, the standard one, so editing that row changes the icon as well.
 */
#include "small_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "lettering.h"
#include "skin_style.h"

namespace artgen {
namespace {

// Tiny pictures are drawn four times larger and reduced, which gives smooth
// edges without relying on hinting.
constexpr int kOversample = 4;

// The conversion pins the pixel format, whatever format the scaling gives back.
QImage reduce(const QImage& large, int size) {
    return large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// The fill is needed because a new QImage starts with undefined pixels.
QImage canvas(int size, const QColor& fill) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// List icons keep their background transparent: the row behind them is the
// list's colour or the highlight.
QImage iconCanvas() {
    QImage image(16 * kOversample, 16 * kOversample, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Painting and scaling use premultiplied alpha, so transparent pixels do not darken the edges they
// are averaged with. The result is turned into straight alpha only at the end.
QImage reduceIcon(const QImage& large) {
    return large.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

const QColor kFolderEdge(0x8A, 0x6A, 0x12);
const QColor kFolderBack(0xE8, 0xC2, 0x4A);
const QColor kFolderFront(0xFA, 0xDC, 0x72);

// The back of a folder with its tab, in 64 x 64 units.
void drawFolderBack(QPainter& painter) {
    // Only the brush is set here: the outline uses the caller's pen, and the caller must choose a
    // new brush before drawing the flap.
    QPainterPath back;
    back.moveTo(4, 14);
    back.lineTo(22, 14);
    back.lineTo(28, 20);
    back.lineTo(58, 20);
    back.lineTo(58, 54);
    back.lineTo(4, 54);
    back.closeSubpath();
    painter.setBrush(kFolderBack);
    painter.drawPath(back);
}

}  // namespace

QImage drawFolderIcon(bool open) {
    QImage large = iconCanvas();
    QPainter painter(&large);
    painter.setRenderHint(QPainter::Antialiasing);
    // Four units become one pixel in the finished icon.
    painter.setPen(QPen(kFolderEdge, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    drawFolderBack(painter);
    painter.setBrush(kFolderFront);
    // Both flaps stand on y = 54, the lower edge of the back. The open one leans right to x = 62,
    // where half the pen's width just reaches the canvas edge at 64.
    if (open) {
        // The front flap falls forward, showing the inside.
        painter.drawPolygon(QPolygonF({{14, 30}, {62, 30}, {52, 54}, {4, 54}}));
    } else {
        painter.drawRect(QRectF(4, 26, 54, 28));
    }
    // Painting has to be finished before `large` is read for scaling.
    painter.end();
    return reduceIcon(large);
}

QImage drawDriveIcon(bool ready) {
    QImage large = iconCanvas();
    QPainter painter(&large);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x4A, 0x4A, 0x50), 4));
    painter.setBrush(QColor(0xC8, 0xC8, 0xCE));
    painter.drawRoundedRect(QRectF(4, 18, 56, 30), 5, 5);
    painter.setPen(QPen(QColor(0x6A, 0x6A, 0x72), 3));
    painter.drawLine(QPointF(12, 40), QPointF(38, 40));  // the slot
    // The lamp: lit green when the drive answers, dark red when it does not.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ready ? QColor(0x22, 0xC0, 0x3A) : QColor(0x7A, 0x1C, 0x16));
    // Ten units across, so the lamp ends up two and a half pixels wide.
    painter.drawEllipse(QPointF(50, 40), 5, 5);
    painter.end();
    return reduceIcon(large);
}

// The layout is whole-number arithmetic on `size`. At 16 the inset is 2 and the body 12 wide; the
// display starts at (4, 2) and measures 8 by 3, and the keys are 2 by 1 pixels.
QImage drawProgramIcon(int size) {
    const SkinStyle& style = standardStyle();
    QImage image = canvas(size, Qt::white);
    QPainter painter(&image);
    const int inset = size / 8;
    const QRect body(inset, 0, size - 2 * inset, size);
    painter.fillRect(body, style.caseEdge);
    painter.fillRect(body.adjusted(1, 1, -1, -1), style.caseBody);
    const int pad = size >= 24 ? 2 : 1;
    const QRect display(body.left() + 1 + pad, 1 + pad, body.width() - 2 - 2 * pad, size / 5);
    painter.fillRect(display, style.glass);
    // The lit strip is the middle third of the display's height: one row at size 16, two at 32.
    painter.fillRect(display.adjusted(1, display.height() / 3, -1, -display.height() / 3),
                     style.segmentOn);
    const int columns = 3;
    const int rows = 4;
    // QRect::bottom() is the last row inside the rectangle, so adding 2 leaves one row of case
    // between display and keys.
    const int keysTop = display.bottom() + 2;
    // The added 1 stands for a gap after the last key that is not needed. At size 16, (8 + 1) / 3
    // gives cells of 3: keys of 2 with gaps of 1 fill the 8 pixels exactly.
    const int cellW = (display.width() + 1) / columns;
    const int cellH = (size - 1 - keysTop) / rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const KeyColours& key = row == 0 ? style.user : style.digit;
            const QRect cell(display.left() + column * cellW, keysTop + row * cellH, cellW - 1,
                             cellH - 1);
            // The top row has the user keys' colour; below it the right-hand column takes the
            // shift colour and the rest the digit colour.
            painter.fillRect(cell, column == columns - 1 && row > 0 ? style.shift.cap : key.cap);
        }
    }
    return image;
}

QImage drawAboutQuestion() {
    constexpr int kSize = 20 * kOversample;
    QImage large = canvas(kSize, Qt::white);
    QPainter painter(&large);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(4, 4, 72, 54), 16, 16);
    QPainterPath tail;
    tail.addPolygon(QPolygonF({{18, 50}, {34, 50}, {12, 76}}));
    // Joining the shapes leaves a single outline. Drawn apart, the tail, which starts inside the
    // bubble, would show a line across the join.
    bubble = bubble.united(tail);
    painter.setPen(QPen(QColor(0x1F, 0x4E, 0xA8), 5));
    painter.setBrush(QColor(0xFF, 0xF6, 0xC8));
    painter.drawPath(bubble);
    painter.setPen(QColor(0x1F, 0x4E, 0xA8));
    drawLegend(painter, QRectF(4, 6, 72, 52), "?", sansFont(48, true));
    painter.end();
    return reduce(large, 20);
}

QImage drawAboutClose() {
    // At 13 pixels every pixel counts: drawn on the pixel grid, no smoothing.
    QImage image = canvas(13, QColor(0xD8, 0x24, 0x1C));
    QPainter painter(&image);
    painter.setPen(QColor(0x8E, 0x12, 0x0C));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, 12, 12);
    painter.setPen(QPen(Qt::white, 1));
    // The first pass draws the two diagonals, the second their neighbours on either side, for
    // strokes three pixels thick. Shortened ends keep the cross within 3 to 9, centred in the 13
    // pixels.
    for (int offset = 0; offset <= 1; ++offset) {
        painter.drawLine(3 + offset, 3, 9, 9 - offset);
        painter.drawLine(3, 3 + offset, 9 - offset, 9);
        painter.drawLine(9 - offset, 3, 3, 9 - offset);
        painter.drawLine(9, 3 + offset, 3 + offset, 9);
    }
    return image;
}

QImage drawAboutPortrait() {
    constexpr int kSize = 48 * kOversample;
    QImage large = canvas(kSize, QColor(0xBF, 0xDD, 0xF2));
    QPainter painter(&large);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3C, 0x6E, 0xB4));  // shirt
    // The ellipse runs down to y = 250 on a canvas of 192, so only its top shows, as shoulders.
    // Later shapes cover earlier ones, so the order of drawing matters.
    painter.drawEllipse(QRectF(24, 140, 144, 110));
    painter.setBrush(QColor(0xF1, 0xC2, 0x9A));  // neck and face
    painter.drawRect(QRectF(82, 118, 28, 30));
    painter.drawEllipse(QRectF(52, 34, 88, 100));
    painter.setBrush(QColor(0x6B, 0x43, 0x24));  // hair
    QPainterPath hair;
    hair.moveTo(50, 82);
    // The first curve goes over the top of the head, the second comes back lower down as the
    // fringe; the fill lies between them.
    hair.cubicTo(44, 20, 148, 14, 142, 82);
    hair.cubicTo(130, 56, 98, 50, 50, 82);
    painter.drawPath(hair);
    painter.setBrush(QColor(0x2A, 0x2A, 0x2A));  // eyes
    painter.drawEllipse(QPointF(80, 88), 6, 7);
    painter.drawEllipse(QPointF(112, 88), 6, 7);
    painter.setPen(QPen(QColor(0xA2, 0x3C, 0x2C), 5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock: from 200 to 340
    // degrees the arc passes through the bottom.
    painter.drawArc(QRectF(76, 92, 40, 26), 200 * 16, 140 * 16);  // smile
    painter.setPen(QPen(QColor(0x5A, 0x5A, 0x5A), 3));
    // Half the pen's width is 1.5, so this inset puts the frame's outer side exactly on the canvas
    // edge.
    painter.drawRect(QRectF(1.5, 1.5, kSize - 3, kSize - 3));
    painter.end();
    return reduce(large, 48);
}

}  // namespace artgen

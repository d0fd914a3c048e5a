/*
 * Draws the calculator's pictures by painting layers into a QImage, with colours taken from one
 * SkinStyle. The face is built from back to front: case, faceplate, display, maker's strip, card
 * slot and keypad, each helper painting over what is already there. The helpers share one QPainter
 * and leave their pen and brush behind, so each sets what it needs before drawing. The pressed
 * keypad and the display glyphs reuse the keypad and segment code of the face, which keeps the
 * separate pictures in step with it. Positions are fixed pixel numbers, so a change of size means
 * moving the neighbours too.
 */
#include "calculator_face.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "keypad.h"
#include "lettering.h"
#include "seven_segment.h"

namespace artgen {
namespace {

// The keypad fills the rest of the face exactly: 184 + 592 = 776, the face height.
constexpr int kKeypadTop = 184;
constexpr int kDisplayCells = 12;

// A new QImage holds undefined pixels, so the fill has to come before any painting. Format_RGB32
// has no transparency, and translucent colours blend into this fill.
QImage blankImage(QSize size, const QColor& fill) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void drawCase(QPainter& painter, const SkinStyle& style) {
    // Inset by 3 pixels on each side, which leaves room for the 2-pixel edge line centred on the
    // outline and shows the background around it.
    const QRectF body(3, 3, kFaceSize.width() - 6, kFaceSize.height() - 6);
    QLinearGradient shade(body.topLeft(), body.topRight());
    // Light falls from the left: Qt's lighter(115) raises the brightness to 115 percent, and
    // darker(115) divides it by 1.15.
    shade.setColorAt(0, style.caseBody.lighter(115));
    shade.setColorAt(0.5, style.caseBody);
    shade.setColorAt(1, style.caseBody.darker(115));
    painter.setPen(QPen(style.caseEdge, 2));
    painter.setBrush(shade);
    painter.drawRoundedRect(body, 22, 22);
}

// Fine horizontal streaks give the top band its brushed-aluminium look; a
// fixed generator keeps every build's pixels the same.
void drawBrushedStreaks(QPainter& painter, const QRectF& area) {
    // Unsigned arithmetic wraps round on overflow by definition, so the sequence repeats exactly.
    // Changing the seed or the step changes the pixels of every face.
    unsigned seed = 12345;
    for (qreal y = area.top() + 1; y < area.bottom() - 1; y += 1.5) {
        seed = seed * 1103515245U + 12345U;
        // Gives an alpha from 10 to 31 out of 255, faint enough for the metal gradient to show
        // through.
        const int alpha = 10 + static_cast<int>((seed >> 16) % 22);
        const QColor streak =
            (seed >> 8) & 1U ? QColor(255, 255, 255, alpha) : QColor(0, 0, 0, alpha);
        // Each end is pulled in by 0 to 59 pixels, so on the 378-pixel plate a streak is at least
        // 260 long.
        const qreal start = area.left() + static_cast<qreal>((seed >> 4) % 60);
        const qreal end = area.right() - static_cast<qreal>((seed >> 10) % 60);
        painter.setPen(QPen(streak, 1));
        painter.drawLine(QPointF(start, y), QPointF(end, y));
    }
}

void drawFaceplate(QPainter& painter, const SkinStyle& style) {
    const QRectF plate(14, 14, 378, 150);
    QLinearGradient metal(plate.topLeft(), plate.bottomLeft());
    metal.setColorAt(0, style.faceplateTop);
    metal.setColorAt(1, style.faceplateBottom);
    painter.setPen(QPen(style.caseEdge, 1));
    painter.setBrush(metal);
    painter.drawRoundedRect(plate, 10, 10);
    QPainterPath clip;
    clip.addRoundedRect(plate, 10, 10);
    // The clip keeps the streaks inside the rounded corners. Without the restore it would stay
    // active and cut off the card slot and keypad, which lie below the plate.
    painter.save();
    painter.setClipPath(clip);
    drawBrushedStreaks(painter, plate);
    painter.restore();
}

void drawGlass(QPainter& painter, const QRectF& glass, const SkinStyle& style) {
    QLinearGradient depth(glass.topLeft(), glass.bottomLeft());
    depth.setColorAt(0, style.glass.lighter(130));
    depth.setColorAt(1, style.glass);
    painter.setPen(Qt::NoPen);
    painter.setBrush(depth);
    painter.drawRoundedRect(glass, 3, 3);
}

void drawDisplay(QPainter& painter, const SkinStyle& style) {
    const QRectF bezel(28, 26, 350, 74);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.bezel);
    painter.drawRoundedRect(bezel, 6, 6);
    // The glass measures 334 by 58 and the digit area inside it 320 by 48, so each of the 12 cells
    // is about 26.7 pixels wide.
    const QRectF glass = bezel.adjusted(8, 8, -8, -8);
    drawGlass(painter, glass, style);
    // The point shares the cell of the 3, so the text takes ten cells and the first two stay
    // unlit.
    drawSevenSegmentText(painter, glass.adjusted(8, 5, -6, -5), kDisplayCells, "3.141592654",
                         {style.segmentOn, style.segmentOff});
    // A soft reflection across the upper glass.
    QPolygonF glare({glass.topLeft(),
                     {glass.left() + 120, glass.top()},
                     {glass.left() + 70, glass.bottom()},
                     glass.bottomLeft()});
    // Alpha 18 is about 7 percent white. The digits restore the painter, so the pen is still off
    // and the glare gets no outline.
    painter.setBrush(QColor(255, 255, 255, 18));
    painter.drawPolygon(glare);
}

void drawMakerStrip(QPainter& painter, const SkinStyle& style) {
    // The fading is done on a copy, since the lettering below uses the same colour at its full
    // strength.
    QColor rule = style.maker;
    rule.setAlpha(110);
    painter.setPen(QPen(rule, 1));
    painter.drawLine(QPointF(30, 110), QPointF(376, 110));
    painter.setPen(style.maker);
    drawSpaced(painter, QPointF(30, 145), "QUVEX", sansFont(26, true), 5);
    const QFont model = sansFont(18, true);
    const QFont kind = sansFont(9, false);
    painter.setFont(model);
    // Both text boxes end at x = 376, in line with the right end of the rule above.
    painter.drawText(QRectF(200, 118, 176, 22), Qt::AlignRight | Qt::AlignVCenter, "QX-77");
    painter.setFont(kind);
    painter.drawText(QRectF(200, 140, 176, 12), Qt::AlignRight | Qt::AlignVCenter,
                     "P R O G R A M M A B L E");
}

void drawCardSlot(QPainter& painter, const SkinStyle& style) {
    const QRectF slot(40, 170, 326, 7);
    painter.setPen(Qt::NoPen);
    // A lighter copy 1.5 pixels lower goes down first; the dark slot then covers all but its lower
    // rim, which reads as a lit edge.
    painter.setBrush(style.caseBody.lighter(140));
    painter.drawRoundedRect(slot.translated(0, 1.5), 3, 3);
    painter.setBrush(style.caseBody.darker(300));
    painter.drawRoundedRect(slot, 3, 3);
    painter.setBrush(style.secondLabel);
    // The two arrowheads point inwards at the slot, their tips 6 pixels from its ends and level
    // with its middle at y = 173.5.
    painter.drawPolygon(QPolygonF({{28, 170}, {34, 173.5}, {28, 177}}));
    painter.drawPolygon(QPolygonF({{378, 170}, {372, 173.5}, {378, 177}}));
}

}  // namespace

QImage drawFace(const SkinStyle& style) {
    QImage image = blankImage(kFaceSize, style.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawCase(painter, style);
    drawFaceplate(painter, style);
    drawDisplay(painter, style);
    drawMakerStrip(painter, style);
    drawCardSlot(painter, style);
    // The keypad paints no background, so the case shading shows between the keys.
    drawKeypad(painter, QPoint(0, kKeypadTop), style, false);
    return image;
}

// With the origin at 0, a key at height y here sits at y + 184 on the face, in the same column.
// The ground is the flat case colour, not the gradient.
QImage drawPressedKeypad(const SkinStyle& style) {
    QImage image = blankImage(QSize(kKeypadWidth, kKeypadHeight), style.caseBody);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawKeypad(painter, QPoint(0, 0), style, true);
    return image;
}

QImage drawDisplayGlyphs(const SkinStyle& style) {
    constexpr const char* kGlyphs = "0123456789-E. ";
    constexpr int kCell = 24;
    // Fourteen cells of 24 pixels make a strip of 336 by 40; the size and the loop both depend on
    // the length of kGlyphs.
    QImage image = blankImage(QSize(14 * kCell, 40), style.glass);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 14; ++i) {
        const char glyph = kGlyphs[i];
        const QRectF cell(i * kCell, 0, kCell, 40);
        // The point is not a glyph of its own: its cell gets a blank with the point lit, and the
        // unlit segments still show.
        drawSevenSegment(painter, cell, glyph == '.' ? ' ' : glyph, glyph == '.',
                         {style.segmentOn, style.segmentOff});
    }
    return image;
}

QImage drawProgramCard(const SkinStyle& style) {
    QImage image = blankImage(QSize(330, 60), style.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style.cardStripe, 1));
    painter.setBrush(style.cardFace);
    painter.drawRoundedRect(QRectF(1, 1, 328, 58), 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.cardStripe);
    painter.drawRect(QRectF(1, 44, 328, 12));
    painter.setPen(style.cardStripe);
    for (int field = 0; field < 5; ++field) {
        // The five boxes start at x = 8, 72, 136, 200 and 264; the last ends at 322, inside the
        // card, and their lower edge at 40 stays clear of the stripe at 44.
        const QRectF box(8 + field * 64, 6, 58, 34);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        // Counts up from 'A', so field 0 is A and field 4 is E. The letter takes the stripe
        // colour, because the pen is still set from above.
        drawLegend(painter, QRectF(box.left(), box.top(), 12, 12), QString(QChar('A' + field)),
                   sansFont(9, true));
    }
    return image;
}

}  // namespace artgen

/*
 * Draws LED digits as seven pointed bars and a decimal point. A glyph is turned into a bit mask,
 * and the mask decides for each bar whether it is painted in the lit or the unlit colour. The text
 * function sorts a string into cells, right-aligned, and hands each cell to the single-digit
 * function. Sizes are fractions of the cell, so the same code serves the face and the separate
 * glyph strip.
 */
#include "seven_segment.h"

#include <QPolygonF>
#include <array>
#include <vector>

namespace artgen {
namespace {

// Bit order a b c d e f g, clockwise from the top, g in the middle.
unsigned segmentsOf(char glyph) {
    // The highest of the seven bits is a, so '1' sets b and c, the two bars on the right. A
    // character without a pattern lights nothing, which is how a space becomes blank.
    switch (glyph) {
        case '0':
            return 0b1111110;
        case '1':
            return 0b0110000;
        case '2':
            return 0b1101101;
        case '3':
            return 0b1111001;
        case '4':
            return 0b0110011;
        case '5':
            return 0b1011011;
        case '6':
            return 0b1011111;
        case '7':
            return 0b1110000;
        case '8':
            return 0b1111111;
        case '9':
            return 0b1111011;
        case '-':
            return 0b0000001;
        case 'E':
            return 0b1001111;
        case 'r':
            return 0b0000101;
        case 'o':
            return 0b0011101;
        case 'P':
            return 0b1100111;
        case 'C':
            return 0b1001110;
        default:
            return 0;
    }
}

// A bar between two points with pointed ends, the classic LED segment.
QPolygonF bar(QPointF from, QPointF to, qreal thickness) {
    const qreal half = thickness / 2;
    // An exact comparison is enough, as both ends of a horizontal bar are given the same y value.
    // The points assume left to right here and top to bottom below; swapped ends would fold the
    // shape.
    if (from.y() == to.y()) {
        return QPolygonF({from,
                          {from.x() + half, from.y() - half},
                          {to.x() - half, to.y() - half},
                          to,
                          {to.x() - half, to.y() + half},
                          {from.x() + half, from.y() + half}});
    }
    return QPolygonF({from,
                      {from.x() + half, from.y() + half},
                      {to.x() + half, to.y() - half},
                      to,
                      {to.x() - half, to.y() - half},
                      {from.x() - half, from.y() + half}});
}

}  // namespace

void drawSevenSegment(QPainter& painter, const QRectF& cell, char glyph, bool point,
                      const SegmentColours& colours) {
    // For a cell 24 wide, the bars are 3.12 thick and their centre lines run from 4.44 to 16.2.
    // The point then ends near 23.1, still inside the cell before the lean.
    const qreal w = cell.width() * 0.62;
    const qreal t = cell.width() * 0.13;
    const qreal gap = t * 0.25;
    const qreal l = cell.left() + cell.width() * 0.12 + t / 2;
    const qreal r = l + w - t;
    const qreal top = cell.top() + cell.height() * 0.08 + t / 2;
    const qreal bottom = cell.bottom() - cell.height() * 0.08 - t / 2;
    const qreal mid = (top + bottom) / 2;
    // Listed in the order a to g, which must match the bits of segmentsOf. The gap shortens each
    // bar at both ends so neighbours don't touch.
    const std::array<std::pair<QPointF, QPointF>, 7> ends{{
        {{l + gap, top}, {r - gap, top}},
        {{r, top + gap}, {r, mid - gap}},
        {{r, mid + gap}, {r, bottom - gap}},
        {{l + gap, bottom}, {r - gap, bottom}},
        {{l, mid + gap}, {l, bottom - gap}},
        {{l, top + gap}, {l, mid - gap}},
        {{l + gap, mid}, {r - gap, mid}},
    }};
    const unsigned lit = segmentsOf(glyph);
    painter.save();
    painter.setPen(Qt::NoPen);
    // A slight forward lean, as the bubble-lens displays had.
    painter.translate(cell.center());
    // The shear works around the cell's centre because of the shifts before and after it. In a
    // cell 40 high the top edge moves 1.6 pixels right and the bottom 1.6 left.
    painter.shear(-0.08, 0);
    painter.translate(-cell.center());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        // Bar 0 reads bit 6, which is a, and bar 6 reads bit 0, which is g.
        const bool on = (lit >> (6 - i)) & 1U;
        painter.setBrush(on ? colours.on : colours.off);
        painter.drawPolygon(bar(ends[i].first, ends[i].second, t));
    }
    // The point is painted even when it is off, like the unlit bars.
    painter.setBrush(point ? colours.on : colours.off);
    painter.drawEllipse(QPointF(r + t * 1.6, bottom), t * 0.6, t * 0.6);
    painter.restore();
}

void drawSevenSegmentText(QPainter& painter, const QRectF& area, int cells, const char* text,
                          const SegmentColours& colours) {
    struct Cell {
        char glyph;
        bool point;
    };
    std::vector<Cell> glyphs;
    for (const char* c = text; *c != '\0'; ++c) {
        // A point after a character lights up in that character's cell and takes none of its own,
        // so "3.14" needs three cells.
        if (*c == '.' && !glyphs.empty()) {
            glyphs.back().point = true;
        } else {
            glyphs.push_back({*c, false});
        }
    }
    const qreal width = area.width() / cells;
    // The number of blank cells on the left: 12 cells and 10 glyphs give 2. If the text is too
    // long this is negative and the leading glyphs are dropped; 5 glyphs in 3 cells show the last
    // three.
    const int first = cells - static_cast<int>(glyphs.size());
    for (int i = 0; i < cells; ++i) {
        const QRectF cell(area.left() + i * width, area.top(), width, area.height());
        const int index = i - first;
        // Cells before the text get a blank, which still draws its unlit bars, so the whole
        // display looks populated.
        const Cell shown = index >= 0 ? glyphs[static_cast<std::size_t>(index)] : Cell{' ', false};
        drawSevenSegment(painter, cell, shown.glyph, shown.point, colours);
    }
}

}  // namespace artgen

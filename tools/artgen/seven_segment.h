// LED-style seven-segment digits, drawn as shapes so the display never depends
// on which fonts the build machine has.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace artgen {

struct SegmentColours {
    QColor on;
    QColor off;  // unlit segments, faintly visible through the glass
};

// One character cell: '0'-'9', '-', 'E', 'r', 'o', 'P', 'C' or ' ', with an
// optional decimal point in the cell's lower right corner.
void drawSevenSegment(QPainter& painter, const QRectF& cell, char glyph, bool point,
                      const SegmentColours& colours);

// Right-aligned number text ("3.1415") in `cells` equal cells across `area`.
void drawSevenSegmentText(QPainter& painter, const QRectF& area, int cells, const char* text,
                          const SegmentColours& colours);

}  // namespace artgen

// Text on the pictures. Families are listed with fallbacks so a machine
// without DejaVu still gets a sans-serif rather than Qt's last resort.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace artgen {

QFont sansFont(int pixelSize, bool bold);

// Centres `text` in `box`. A '^' starts a superscript that runs to the end,
// so "y^x" prints y with a raised x, as key legends do.
void drawLegend(QPainter& painter, const QRectF& box, const QString& text, const QFont& font);

// Letter-spaced text starting at `origin` (baseline), for the maker's name.
void drawSpaced(QPainter& painter, QPointF origin, const QString& text, const QFont& font,
                qreal spacing);

}  // namespace artgen

/*
 * Chooses the font and places text by measuring it with QFontMetricsF. Legends are centred from
 * their measured width and height, while spaced text advances letter by letter from a baseline
 * point. Both drawing functions change the painter's font and use its current pen, so the caller
 * sets the colour first.
 */
#include "lettering.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>

namespace artgen {

QFont sansFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies(
        {"DejaVu Sans", "Liberation Sans", "Noto Sans", "Nimbus Sans", "FreeSans", "Arial"});
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    // Unhinted outlines in pixel sizes keep the letters' proportions and don't depend on the
    // screen's resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void drawLegend(QPainter& painter, const QRectF& box, const QString& text, const QFont& font) {
    // "y^x" splits into "y" and "x". Without a caret the raised part is empty and adds no width.
    const qsizetype caret = text.indexOf('^');
    const QString base = caret < 0 ? text : text.left(caret);
    const QString raised = caret < 0 ? QString() : text.mid(caret + 1);
    QFont small = font;
    // Integer arithmetic: 16 gives 10 and 12 gives 8, with 6 as the smallest size.
    small.setPixelSize(std::max(6, font.pixelSize() * 2 / 3));
    const QFontMetricsF baseMetrics(font);
    const QFontMetricsF smallMetrics(small);
    const qreal width =
        baseMetrics.horizontalAdvance(base) + smallMetrics.horizontalAdvance(raised);
    // drawText wants the baseline, not the middle. With an ascent of 15 and a descent of 4 it lies
    // 5.5 pixels below the centre of the box.
    const qreal baseline = box.center().y() + (baseMetrics.ascent() - baseMetrics.descent()) / 2;
    const qreal left = box.center().x() - width / 2;
    painter.setFont(font);
    painter.drawText(QPointF(left, baseline), base);
    if (!raised.isEmpty()) {
        painter.setFont(small);
        painter.drawText(QPointF(left + baseMetrics.horizontalAdvance(base),
                                 baseline - baseMetrics.ascent() * 0.45),
                         raised);
    }
}

void drawSpaced(QPainter& painter, QPointF origin, const QString& text, const QFont& font,
                qreal spacing) {
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    QPointF at = origin;
    for (const QChar c : text) {
        painter.drawText(at, QString(c));
        // Moves on by the letter's own width plus the extra spacing, so wide and narrow letters
        // get equal gaps.
        at.rx() += metrics.horizontalAdvance(c) + spacing;
    }
}

}  // namespace artgen

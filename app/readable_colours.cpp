/*
 * Measures how well text reads against its background and rewrites palette entries where a pair
 * fails. keepTextReadable runs fixPairs on the window and then on descendants that carry their own
 * palette. For each pair, fixPairs takes the background from the palette, or from a trial painting
 * for buttons, and changes either the text or the fill. The work is done on a copy of the palette,
 * which is set once at the end.
 */
#include "app/readable_colours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <cmath>

namespace app {
namespace {

constexpr double kTextContrast = 4.5;

double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The two ratios always multiply to 21, so the larger is at least about 4.58 and the replacement
// clears kTextContrast on any opaque background. On 0xC0C0FF black gives about 12.2 and white
// about 1.7, so black is chosen.
QColor readableOn(const QColor& back) {
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(black, back) >= contrastRatio(white, back) ? black : white;
}

struct Pair {
    QPalette::ColorRole back, text;
};
constexpr Pair kPairs[] = {{QPalette::Base, QPalette::Text},
                           {QPalette::Window, QPalette::WindowText},
                           {QPalette::Button, QPalette::ButtonText},
                           // Fusion's own selection is white on mid blue, 3.7:1.
                           {QPalette::Highlight, QPalette::HighlightedText}};
// Disabled text is meant to read faintly; it is left to the theme.
constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive};

// Some styles (Adwaita) paint buttons in their own colours whatever the
// palette says; the text must read on what is painted, so the style is asked.
QColor paintedButtonFace(QWidget& button, QPalette::ColorGroup group) {
    QImage face(button.size(), QImage::Format_ARGB32_Premultiplied);
    face.fill(button.palette().color(group, QPalette::Button));
    QPainter painter(&face);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.palette.setCurrentColorGroup(group);
    if (group == QPalette::Inactive) option.state &= ~QStyle::State_Active;
    button.style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &button);
    painter.end();
    // Only the bevel was drawn, without a label, so the centre pixel is face colour and not text.
    return face.pixelColor(face.rect().center());
}

QColor background(QWidget& w, QPalette::ColorGroup group, QPalette::ColorRole role) {
    // A button without an area cannot be painted into an image, so its palette colour is used
    // instead.
    if (role == QPalette::Button && qobject_cast<QAbstractButton*>(&w) != nullptr &&
        !w.size().isEmpty())
        return paintedButtonFace(w, group);
    return w.palette().color(group, role);
}

void fixPairs(QWidget& w) {
    const QPalette theme = QApplication::palette();
    QPalette p = w.palette();
    bool changed = false;
    for (const QPalette::ColorGroup g : kGroups) {
        for (const Pair& pair : kPairs) {
            const QColor back = background(w, g, pair.back), text = p.color(g, pair.text);
            // Text equal to the application palette's colour counts as the theme's own and may be
            // replaced; any other colour is kept, and only its fill may change.
            const bool themeText = text == theme.color(g, pair.text);
            if (themeText && contrastRatio(text, back) < kTextContrast) {
                p.setColor(g, pair.text, readableOn(back));
                changed = true;
            } else if (!themeText && pair.back == QPalette::Window && w.autoFillBackground() &&
                       w.parentWidget() != nullptr && readableOn(back) == QColor(Qt::white)) {
                p.setColor(g, pair.back, w.parentWidget()->palette().color(g, pair.back));
                changed = true;
            }
        }
    }
    if (changed) w.setPalette(p);
}

}  // namespace

// The order of the arguments does not matter: equal colours give 1, black and white give 1.05 /
// 0.05 = 21.
double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void keepTextReadable(QWidget& window) {
    // Parents first: a child that inherits a fixed colour sees it repaired.
    fixPairs(window);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->testAttribute(Qt::WA_SetPalette)) fixPairs(*w);
    }
}

}  // namespace app

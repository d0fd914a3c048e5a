/*
 * Draws the keys from a table of legends in reading order, placing each by its row and column on a
 * fixed grid. For each grid position it prints the second-function name, then paints the key below
 * it as stacked rounded shapes with the legend on top. Released and pressed keys go through the
 * same code and differ in offset, shade and shadow, so either picture lines up with the other. Key
 * colours are looked up in the style by the key's kind.
 */
#include "keypad.h"

#include <QLinearGradient>
#include <array>

#include "lettering.h"

namespace artgen {
namespace {

// One key of the table. Both texts are decoded as UTF-8, a '^' in them starts a superscript, and
// an empty second name prints nothing.
struct KeyDef {
    const char* legend;
    const char* second;
    KeyKind kind;
};

using K = KeyKind;

// Our own keyboard: the usual vocabulary of a keystroke-programmable of the
// late seventies, with user keys A-E on top for stored programs.
const std::array<KeyDef, kKeyColumns * kKeyRows> kKeys{{
    {"A", "A'", K::User},           {"B", "B'", K::User},
    {"C", "C'", K::User},           {"D", "D'", K::User},
    {"E", "E'", K::User},           {"2nd", "", K::Shift},
    {"INV", "", K::Function},       {"ln x", "log", K::Function},
    {"CE", "CP", K::Function},      {"CLR", "CMs", K::Function},
    {"LRN", "Pgm", K::Function},    {"x\u2194t", "P\u2192R", K::Function},
    {"x^2", "sin", K::Function},    {"\u221Ax", "cos", K::Function},
    {"1/x", "tan", K::Function},    {"SST", "Ins", K::Function},
    {"STO", "Exc", K::Function},    {"RCL", "Prd", K::Function},
    {"SUM", "Ind", K::Function},    {"y^x", "\u03C0", K::Function},
    {"BST", "Del", K::Function},    {"EE", "Eng", K::Function},
    {"(", "Fix", K::Function},      {")", "Int", K::Function},
    {"\u00F7", "|x|", K::Operator}, {"GTO", "Pause", K::Function},
    {"7", "x=t", K::Digit},         {"8", "Nop", K::Digit},
    {"9", "Op", K::Digit},          {"\u00D7", "Deg", K::Operator},
    {"SBR", "Lbl", K::Function},    {"4", "x\u2265t", K::Digit},
    {"5", "\u03A3+", K::Digit},     {"6", "Mean", K::Digit},
    {"\u2212", "Rad", K::Operator}, {"RST", "St flg", K::Function},
    {"1", "If flg", K::Digit},      {"2", "D.MS", K::Digit},
    {"3", "Stat", K::Digit},        {"+", "Grad", K::Operator},
    {"R/S", "Write", K::Function},  {"0", "Dsz", K::Digit},
    {".", "Adv", K::Digit},         {"+/\u2212", "Prt", K::Digit},
    {"=", "List", K::Operator},
}};

// The columns span 18 + 5 * 74 = 388 pixels, which leaves the same margin of 18 on the right of
// the 406-pixel keypad. The rows end at 6 + 9 * 64 = 582, within its height of 592.
constexpr int kPitchX = 74;
constexpr int kPitchY = 64;
constexpr int kLeft = 18;
constexpr int kTop = 6;
constexpr int kKeyWidth = 56;
constexpr int kKeyHeight = 34;
// Label band, a gap of 2 and the key take 15 + 2 + 34 = 51 of the 64-pixel row; the rest separates
// it from the next label and leaves room for the shadow.
constexpr int kLabelBand = 15;

void drawKey(QPainter& painter, const QRectF& box, const KeyDef& key, const SkinStyle& style,
             bool pressed) {
    const KeyColours& colours = style.keyColours(key.kind);
    // A pressed key drops by 2 pixels and loses its shadow, which a released key shows 3 pixels
    // below itself.
    const QRectF body = pressed ? box.translated(0, 2) : box;
    painter.setPen(Qt::NoPen);
    if (!pressed) {
        painter.setBrush(style.caseBody.darker(220));
        painter.drawRoundedRect(box.translated(0, 3), 5, 5);
    }
    const QColor cap = pressed ? colours.cap.darker(125) : colours.cap;
    painter.setBrush(cap.darker(150));
    painter.drawRoundedRect(body, 5, 5);
    // The darker body stays visible as a rim around this top surface. Its lower lip shrinks from 5
    // pixels to 2 when pressed, so the key seems to sink.
    const QRectF top = body.adjusted(2, 1, -2, pressed ? -2 : -5);
    QLinearGradient shine(top.topLeft(), top.bottomLeft());
    shine.setColorAt(0, cap.lighter(118));
    shine.setColorAt(1, cap);
    painter.setBrush(shine);
    painter.drawRoundedRect(top, 4, 4);
    painter.setPen(colours.label);
    // Digits and operators are short and get 16 pixels; the other keys get 12, so that words such
    // as "CLR" fit the 56-pixel key.
    const bool digit = key.kind == KeyKind::Digit || key.kind == KeyKind::Operator;
    drawLegend(painter, top, QString::fromUtf8(key.legend), sansFont(digit ? 16 : 12, true));
}

}  // namespace

void drawKeypad(QPainter& painter, QPoint origin, const SkinStyle& style, bool pressed) {
    // Undoes the shift on return, and also the pen, brush and font that the keys change.
    painter.save();
    painter.translate(origin);
    const QFont secondFont = sansFont(10, false);
    for (int row = 0; row < kKeyRows; ++row) {
        for (int column = 0; column < kKeyColumns; ++column) {
            // The table runs row by row: row 5, column 1 is entry 5 * 5 + 1 = 26, the "7" key.
            const KeyDef& key = kKeys[static_cast<std::size_t>(row * kKeyColumns + column)];
            // Centres the key in its column with 9 pixels on each side, so the "7" starts at x =
            // 18 + 74 + 9 = 101.
            const qreal x = kLeft + column * kPitchX + (kPitchX - kKeyWidth) / 2.0;
            const qreal y = kTop + row * kPitchY;
            // Must be set again for each key, because drawKey leaves the pen in the legend's
            // colour.
            painter.setPen(style.secondLabel);
            // The label may run 8 pixels past the key on either side; at 72 pixels it still fits
            // the 74-pixel column and stays off its neighbour.
            drawLegend(painter, QRectF(x - 8, y, kKeyWidth + 16, kLabelBand),
                       QString::fromUtf8(key.second), secondFont);
            drawKey(painter, QRectF(x, y + kLabelBand + 2, kKeyWidth, kKeyHeight), key, style,
                    pressed);
        }
    }
    painter.restore();
}

}  // namespace artgen

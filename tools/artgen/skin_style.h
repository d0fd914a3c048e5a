// The colours that make one skin. Every picture of a skin is drawn from one of
// these, so a new skin is a new row in skinStyles() and nothing else.
#pragma once

#include <QColor>
#include <span>

namespace artgen {

// What a key does decides its colour, as on the real machines of the era.
enum class KeyKind { User, Shift, Function, Digit, Operator };

struct KeyColours {
    QColor cap;    // top face of the key
    QColor label;  // text printed on it
};

struct SkinStyle {
    const char* name;   // folder name in the skin pack
    QColor background;  // around the case, in the picture's corners
    QColor caseBody;
    QColor caseEdge;
    QColor faceplateTop;  // brushed metal band behind the display
    QColor faceplateBottom;
    QColor bezel;
    QColor glass;
    QColor segmentOn;
    QColor segmentOff;   // faint unlit segments seen through the glass
    QColor maker;        // "QUVEX" and the model name
    QColor secondLabel;  // the printed second-function names above keys
    KeyColours user;
    KeyColours shift;
    KeyColours function;
    KeyColours digit;
    KeyColours op;
    QColor cardStripe;
    QColor cardFace;

    const KeyColours& keyColours(KeyKind kind) const;
};

// All skins of the pack; the first is the standard look, also built into the
// program as its default face.
std::span<const SkinStyle> skinStyles();
const SkinStyle& standardStyle();

}  // namespace artgen

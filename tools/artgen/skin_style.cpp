/*
 * Keeps the colours of the skins in one constant table and gives callers read-only views of it.
 * Each row is filled by position in the order of SkinStyle's members, so a member added or moved
 * there shifts the colours after it unless the rows change too. The small helpers turn hexadecimal
 * numbers into colours while the table is built.
 */
#include "skin_style.h"

#include <array>

namespace artgen {

// The result refers into this style, so it must not outlive it.
const KeyColours& SkinStyle::keyColours(KeyKind kind) const {
    switch (kind) {
        case KeyKind::User:
            return user;
        case KeyKind::Shift:
            return shift;
        case KeyKind::Function:
            return function;
        case KeyKind::Digit:
            return digit;
        case KeyKind::Operator:
            return op;
    }
    // Reached only by a value outside the enumeration. With no default case, the compiler can warn
    // when a new KeyKind is left out.
    return function;
}

namespace {

// Takes 0xRRGGBB: 0xE6B83C gives red 230, green 184 and blue 60. Higher bits are masked away, and
// the colour is opaque.
QColor rgb(unsigned value) {
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// Cap first, then label; both are plain numbers, so swapping them still compiles.
KeyColours key(unsigned cap, unsigned label) {
    return {rgb(cap), rgb(label)};
}

// Order matters only for the first row: it is the standard face.
const std::array<SkinStyle, 6> kStyles{{
    {"quvex", rgb(0x1A1410), rgb(0x3B2E25), rgb(0x211913), rgb(0xD8D8D2), rgb(0x9C9C96),
     rgb(0x161616), rgb(0x2A0806), rgb(0xFF3A22), rgb(0x4A140E), rgb(0x2B2B2B), rgb(0xE3C67A),
     key(0xE9E4D6, 0x2B2B2B), key(0xE6B83C, 0x2B2118), key(0x2C2420, 0xF4F0E6),
     key(0x5E4A3C, 0xFFFFFF), key(0x4E4642, 0xFFFFFF), rgb(0x4A3A30), rgb(0xF2EEE2)},
    {"classic-dark", rgb(0x0A0A0A), rgb(0x161718), rgb(0x050505), rgb(0x55585C), rgb(0x2E3033),
     rgb(0x080808), rgb(0x200505), rgb(0xFF4A2E), rgb(0x3A0E0A), rgb(0xF0F0F0), rgb(0xFF9A3C),
     key(0x8E9296, 0x101010), key(0xFF8A1E, 0x101010), key(0x141414, 0xE8E8E8),
     key(0x6A6E72, 0xFFFFFF), key(0xC8641E, 0xFFFFFF), rgb(0x1C1C1C), rgb(0xB8BCC0)},
    {"ivory", rgb(0xCFC6B0), rgb(0xF1E9D4), rgb(0xC9BE9F), rgb(0xEFE6CC), rgb(0xD6CBAE),
     rgb(0x6E6552), rgb(0xA9AE93), rgb(0x2A2C22), rgb(0x9BA086), rgb(0x5C4126), rgb(0x8A5A2B),
     key(0xFBF7EC, 0x5C4126), key(0xC8742C, 0xFFFFFF), key(0xD9CDB0, 0x4A3520),
     key(0xFFFDF6, 0x3A2A18), key(0xB49A72, 0xFFFFFF), rgb(0x7A5A38), rgb(0xFFFBEF)},
    {"blue", rgb(0x0B1A33), rgb(0x1F3C6E), rgb(0x132848), rgb(0xC9D8EE), rgb(0x7F9CC6),
     rgb(0x0A1326), rgb(0x04202A), rgb(0x5CE6FF), rgb(0x0E3A46), rgb(0x0B1A33), rgb(0x9FD3FF),
     key(0xDDEBFF, 0x13294F), key(0xF2D14B, 0x13294F), key(0x163462, 0xE6F0FF),
     key(0x5B86C4, 0xFFFFFF), key(0x2D5A9A, 0xFFFFFF), rgb(0x1F3C6E), rgb(0xEAF2FF)},
    {"green-display", rgb(0x101A16), rgb(0x2A4A3C), rgb(0x18302A), rgb(0x8F9992), rgb(0x59625C),
     rgb(0x0B0E0C), rgb(0x02140E), rgb(0x46FFB4), rgb(0x0C3324), rgb(0xE8F5EC), rgb(0x7FE0B0),
     key(0xC7D3CB, 0x1C2420), key(0x3FC48A, 0x0C1A13), key(0x1C3329, 0xDFF5E8),
     key(0x5F7A6C, 0xFFFFFF), key(0x3D8A68, 0xFFFFFF), rgb(0x26302A), rgb(0xE4F0E8)},
    {"high-contrast", rgb(0x000000), rgb(0x000000), rgb(0xFFFFFF), rgb(0x000000), rgb(0x000000),
     rgb(0xFFFFFF), rgb(0xFFE500), rgb(0x000000), rgb(0xF2DC00), rgb(0xFFFFFF), rgb(0xFFE500),
     key(0xFFE500, 0x000000), key(0x00E5FF, 0x000000), key(0xFFFFFF, 0x000000),
     key(0xFFFFFF, 0x000000), key(0xFF4040, 0xFFFFFF), rgb(0x000000), rgb(0xFFFFFF)},
}};

}  // namespace

// The table is filled by ordinary function calls at start-up, so initialisers of globals in other
// files must not rely on it. After that the span stays valid until the program ends.
std::span<const SkinStyle> skinStyles() {
    return kStyles;
}

const SkinStyle& standardStyle() {
    return kStyles.front();
}

}  // namespace artgen

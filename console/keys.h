// Key values as readKeyValue gives them: an ordinary key's code, or an extended
// key's scan code * 256.
#pragma once

#include <array>
#include <cstdint>

namespace tulka {

using KeyValue = std::uint16_t;

inline constexpr KeyValue kKeyNone = 0;
inline constexpr KeyValue kKeyCtrlA = 1;
inline constexpr KeyValue kKeyCtrlB = 2;
inline constexpr KeyValue kKeyBackspace = 8;
inline constexpr KeyValue kKeyEnter = 13;
inline constexpr KeyValue kKeyCtrlN = 14;
inline constexpr KeyValue kKeyCtrlO = 15;
inline constexpr KeyValue kKeyCtrlS = 19;
inline constexpr KeyValue kKeyEsc = 27;
inline constexpr KeyValue kKeySpace = 32;
inline constexpr KeyValue kKeyQuestion = '?';
inline constexpr KeyValue kKeyHint = 'h';
inline constexpr KeyValue kKeyNewGame = 'n';
inline constexpr KeyValue kKeyColours = 'c';
inline constexpr KeyValue kKeyViews = 'v';
inline constexpr KeyValue kKeyMoveTime = 't';
inline constexpr KeyValue kKeyDigit1 = '1';
inline constexpr KeyValue kKeyDigit9 = '9';

inline constexpr KeyValue kKeyF1 = 0x3B00;
inline constexpr KeyValue kKeyF2 = 0x3C00;
inline constexpr KeyValue kKeyF3 = 0x3D00;
inline constexpr KeyValue kKeyHome = 0x4700;
inline constexpr KeyValue kKeyUp = 0x4800;
inline constexpr KeyValue kKeyPgUp = 0x4900;
inline constexpr KeyValue kKeyLeft = 0x4B00;
inline constexpr KeyValue kKeyRight = 0x4D00;
inline constexpr KeyValue kKeyEnd = 0x4F00;
inline constexpr KeyValue kKeyDown = 0x5000;
inline constexpr KeyValue kKeyPgDn = 0x5100;
inline constexpr KeyValue kKeyIns = 0x5200;
inline constexpr KeyValue kKeyDel = 0x5300;
inline constexpr KeyValue kKeyCtrlLeft = 0x7300;
inline constexpr KeyValue kKeyCtrlRight = 0x7400;
inline constexpr KeyValue kKeyCtrlPgDn = 0x7600;
inline constexpr KeyValue kKeyCtrlPgUp = 0x8400;
// A left click, given as a key no keyboard sends; lastClick tells where it was.
inline constexpr KeyValue kKeyClick = 0xFE00;
// A key pressed that the game has no use for (F12, Alt-a, ...): every key table rejects it.
inline constexpr KeyValue kKeyUnknown = 0xFF00;

struct CursorKey {
    KeyValue key;
    int offset;  // board offset the cursor moves by
};

// The cursor keys and the hexagon direction of each.
inline constexpr std::array<CursorKey, 8> kCursorKeys = {{
    {kKeyHome, -11},  // up-left
    {kKeyUp, -10},    // up-right
    {kKeyPgUp, -10},  // up-right
    {kKeyLeft, -1},
    {kKeyRight, +1},
    {kKeyEnd, +10},   // down-left
    {kKeyDown, +10},  // down-left
    {kKeyPgDn, +11},  // down-right
}};

// Returns the board offset of a cursor key, or 0 for any other key.
constexpr int cursorOffsetOf(KeyValue key) {
    for (const CursorKey& entry : kCursorKeys)
        if (entry.key == key) return entry.offset;
    return 0;
}

}  // namespace tulka

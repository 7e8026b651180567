// Helpers for the TIA's tests: stores through the bus, a line drawn the way the frame driver
// draws it, and sets of pixels to compare.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "core/machine/bus.h"
#include "core/tia/tia.h"

namespace vexmor::test {

// Draws one line into Line the way the frame driver does, without running instructions: the
// buffers are cleared, the copy schedule starts from the positions, and each pixel gets its
// playfield block, the objects that start there and its resolved colour. `atPixel` runs first at
// every pixel, where an instruction would, so a test can change registers in the middle of a line.
inline void DrawLine(const std::function<void(int)>& atPixel = {}) {
    const uint8_t* space = AddressSpace;
    for (int i = 0; i < 160; ++i) {
        Line.objectMask[static_cast<std::size_t>(i)] = 0;
        Line.playfieldColours[static_cast<std::size_t>(i)] = 0;
    }
    Copies.copyStart = {Tia.position[Player0], Tia.position[Missile0], Tia.position[Player1],
                        Tia.position[Missile1]};
    Copies.copiesDrawn = {};
    for (int i = 0; i < 160; ++i) {
        if (atPixel) atPixel(i);
        if (i % 4 == 0) DrawPlayfieldBlock(i);
        const uint8_t enable = (space[VDELBL] & 1) ? Tia.delayedEnabl : space[ENABL];
        if (i == Tia.position[Ball] && (enable & 2)) DrawBall(i);
        if ((space[GRP0] || space[VDELP0]) && i == Copies.copyStart[CopyPlayer0]) {
            DrawPlayerCopy(0, i);
        }
        if (!(space[RESMP0] & 2) && (space[ENAM0] & 2) && i == Copies.copyStart[CopyMissile0]) {
            DrawMissileCopy(0, i);
        }
        if ((space[GRP1] || space[VDELP1]) && i == Copies.copyStart[CopyPlayer1]) {
            DrawPlayerCopy(1, i);
        }
        if (!(space[RESMP1] & 2) && (space[ENAM1] & 2) && i == Copies.copyStart[CopyMissile1]) {
            DrawMissileCopy(1, i);
        }
        ResolvePixel(i);
    }
}

// The visible pixels whose ObjectMask contains any of `objects`.
inline std::set<int> PixelsWith(ObjectMask objects) {
    std::set<int> found;
    for (int i = 0; i < 160; ++i) {
        if (Line.objectMask[static_cast<std::size_t>(i)] & objects) found.insert(i);
    }
    return found;
}

// The set {first, first + 1, ..., last}.
inline std::set<int> Span(int first, int last) {
    std::set<int> run;
    for (int i = first; i <= last; ++i) run.insert(i);
    return run;
}

inline std::set<int> Join(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Stores through the bus, as an instruction's store would.
inline void Store(unsigned reg, uint8_t value) { BusWrite(AddressSpace, reg, value); }

inline std::string Hex(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", v);
    return text;
}

}  // namespace vexmor::test

// Helpers for the TIA's tests: stores through the bus, a line drawn by the frame driver's own
// drawing, and sets of pixels to compare.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "core/machine/bus.h"
#include "core/tia/tia.h"
#include "core/tia/tia_internal.h"

namespace vexmor::test {

// Draws one line into Line through the frame driver's own drawing, without running
// instructions: the line's drawing begins (no copy begun yet, taking over what the line before
// drew past its right edge), it is drawn in spans, and the parts of copies past the edge are
// drawn into the room there. `change`, if given, runs at pixel `at` as an instruction's register
// stores act there: the line is drawn up to that pixel first, as the driver brings the picture up
// to the beam before a store.
inline void DrawLine(int at = 0, const std::function<void()>& change = {}) {
    const uint8_t* space = AddressSpace;
    EndLineCopies();
    BeginLineDrawing();
    DrawSpan(space, 0, at);
    if (change) change();
    DrawSpan(space, at, kVisiblePixels);
    KeepCopiesPastEdge();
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

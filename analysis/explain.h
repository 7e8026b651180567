// Why an object is or is not drawn at the probed pixel, in the words a 2600 developer uses, from
// the rules the drawing itself follows (core/tia/drawing_rules.h): the enables, the copy
// schedule, the sizes, the players' graphics under VDELP and REFP, the playfield bits, and the
// priority that decides which drawn object shows.
//
// The registers are taken as they stood when the probe fired (PageZeroMirror and the TIA state
// in ProbeCapture), and the copies as the line's positions schedule them. Copies that a line
// draws past the right edge show at the start of the next line; the explanation does not follow
// them there.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vexmor {

struct ObjectExplanation {
    const char* object =
        "";                // "Playfield", "Ball", "Player 0", "Missile 0", "Player 1", "Missile 1"
    bool drawn = false;    // the object covers the pixel
    bool visible = false;  // and its colour is the one the pixel shows
    std::string reason;    // what decided it, or what covered it
    // The object's horizontal position counter as the beam passed the pixel (0-159, 0 where its
    // main copy's decode lies); -1 for the playfield, which has none.
    int32_t counter = -1;
};

// The six objects in the order of the window's check boxes. Meaningful once the probe has fired.
std::array<ObjectExplanation, 6> ExplainProbedPixel();

}  // namespace vexmor

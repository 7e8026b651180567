// The beam probe and the views around it, as the window's picture sees them: the picture is
// 320 x 300 control pixels, each emulated pixel two of them wide and each scan line one high;
// picture row y shows the frame driver's line 299 - y.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/machine/machine.h"

namespace vexmor {

// Arms the probe at picture pixel (x, y): the driver captures when its line counter reaches
// 299 - y and its pixel loop reaches x / 2. Row 299 arms line 0, which no frame reaches.
void ArmProbe(BeamProbe& probe, int x, int y);

// "Cursor Position: X 100, Y 37" for picture pixel (x, y): x in emulated pixels, y in lines.
std::string CursorPositionText(int x, int y);

// The object check boxes in order, each ticked when its bit of the captured ObjectMask is set.
inline constexpr std::array<const char*, 6> ObjectCaptions = {
    "Playfield", "Ball", "Player 0", "Missile 0", "Player 1", "Missile 1",
};
constexpr bool ObjectCaptured(uint8_t capturedObjects, std::size_t box) {
    return ((static_cast<unsigned>(capturedObjects) >> box) & 1u) != 0;
}

// The magnifier enlarges the 19 x 19 picture pixels around the mouse into 80 x 80, with the
// pixel under the mouse at offset 9 and a crosshair through the middle of the square.
inline constexpr int kMagnifierSize = 80;
inline constexpr int kMagnifierReach = 9;
inline constexpr int kCrosshair = 40;

struct PictureSquare {
    int left;
    int top;
    int right;   // exclusive
    int bottom;  // exclusive
};
constexpr PictureSquare MagnifierSource(int x, int y) {
    return {x - kMagnifierReach, y - kMagnifierReach, x + kMagnifierReach + 1,
            y + kMagnifierReach + 1};
}

}  // namespace vexmor

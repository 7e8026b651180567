// The frame picture as the window shows it: 320 x 300 palette indices, top row first, with the
// bottom-up row table that the frame driver writes through. Entry r of the table is picture row
// 299 - r, so rows[BeamLine] is where the driver writes line BeamLine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/frame/frame.h"

namespace vexmor {

struct Picture {
    std::vector<uint8_t> pixels =
        std::vector<uint8_t>(static_cast<std::size_t>(kPictureWidth * kPictureHeight), 0);
    std::array<uint8_t*, kPictureHeight> rows{};

    Picture();
    // A copy's row table points into its own pixels.
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);

    // Picture row y (0-299), kPictureWidth palette indices.
    const uint8_t* Row(int y) const { return &pixels[static_cast<std::size_t>(y * kPictureWidth)]; }
    // The palette index of emulated pixel x (0-159) on picture row y (0-299).
    uint8_t At(int x, int y) const { return Row(y)[2 * x]; }
};

}  // namespace vexmor

// The frames of a run: the picture they are drawn into, how each of them ended, and the
// picture as the PNG that --png and a script's png write.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/frame/frame.h"
#include "core/machine/machine.h"

namespace vexmor {

// The window's FrameBitmap: picture rows top to bottom, and the row table that the driver
// writes through, bottom-up, so that rows[BeamLine] is picture row 299 - BeamLine.
struct FrameBitmap {
    std::vector<uint8_t> pixels =
        std::vector<uint8_t>(static_cast<std::size_t>(kPictureWidth * kPictureHeight), 0);
    std::array<uint8_t*, kPictureHeight> rows{};

    FrameBitmap();
    FrameBitmap(const FrameBitmap&) = delete;
    FrameBitmap& operator=(const FrameBitmap&) = delete;
    const uint8_t* PictureRow(int y) const {
        return &pixels[static_cast<std::size_t>(y) * kPictureWidth];
    }
    // The colour byte at picture pixel (x, y).
    uint8_t At(int x, int y) const { return PictureRow(y)[x]; }
};

// How each frame of the run ended, and the lines it took.
struct FrameLog {
    std::vector<RunStatus> statuses;
    std::vector<int> lines;
    FrameListener* listener = nullptr;  // set: told of every instruction (the --trace record)
};

// Runs one frame into the bitmap and logs it.
RunStatus RunLoggedFrame(FrameBitmap& bitmap, FrameLog& log);

// Writes the picture as a 320x300 PNG of 8-bit palette indices, each the colour byte, with
// palette entry n the NTSC colour n/2. True when the write succeeded; otherwise says why.
bool WritePng(const FrameBitmap& bitmap, const std::string& path, std::string& reason);

// Reads back a PNG as WritePng writes it: its 320x300 palette indices, row by row. False,
// with the reason, for a file that cannot be read or is no such picture.
bool ReadPng(const std::string& path, std::vector<uint8_t>& pixels, std::string& reason);

}  // namespace vexmor

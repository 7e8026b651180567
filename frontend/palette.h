// The NTSC colours of the TIA, as the window's palette and the runner's PNG files show them.
#pragma once

#include <array>
#include <cstdint>

namespace vexmor {

// 128 colours as 0xRRGGBB, indexed by a TIA colour byte shifted right once: hue (D7-D4) times
// 8 plus luminance (D3-D1). D0 of a colour byte selects nothing, so 0Eh and 0Fh look alike.
extern const std::array<uint32_t, 128> NtscPalette;

// The colour (0xRRGGBB) that a frame-bitmap palette index shows. The bitmap holds colour bytes
// as the game wrote them, so a 256-entry palette repeats every NTSC colour twice.
inline uint32_t PaletteIndexColour(uint8_t index) { return NtscPalette[index >> 1]; }

}  // namespace vexmor

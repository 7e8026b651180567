// The NTSC colours of the TIA, as the window's palette and the runner's PNG files show them:
// the analyzer's own table (its colour 00h a dark grey, so that black stands out), the console's
// as measured, or a palette file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "frontend/palette_file.h"

namespace vexmor {

// 128 colours as 0xRRGGBB, indexed by a TIA colour byte shifted right once: hue (D7-D4) times
// 8 plus luminance (D3-D1). D0 of a colour byte selects nothing, so 0Eh and 0Fh look alike.
extern const std::array<uint32_t, 128> NtscPalette;

// The colour (0xRRGGBB) that a frame-bitmap palette index shows. The bitmap holds colour bytes
// as the game wrote them, so a 256-entry palette repeats every NTSC colour twice.
inline uint32_t PaletteIndexColour(uint8_t index) { return NtscPalette[index >> 1]; }

// The console's own colours (hue 4 a red, hue A a blue), measured as palette.cpp says.
extern const std::array<uint32_t, 128> ConsoleNtscPalette;

// The 256 colours (0xRRGGBB) of a picture's palette, entry n for colour byte n.
using PaletteEntries = std::array<uint32_t, 256>;
// Each of 128 colours twice, as a colour byte's D0 selects nothing.
PaletteEntries EntriesOf(const std::array<uint32_t, 128>& colours);
// The 256 entries of a palette file, each red, green, blue and a spare byte.
PaletteEntries EntriesOf(const PaletteFileData& file);

// The names of the built-in palettes, as the runner's --palette and the settings take them.
inline constexpr const char* kAnalyzerPalette = "analyzer";
inline constexpr const char* kConsolePalette = "ntsc";
// The palette of a choice: "analyzer" (or nothing), "ntsc", or the name of a palette file, read
// as the picture control reads one (a short file leaves the rest black). False, with the reason,
// when the file cannot be opened.
bool ChoosePalette(const std::string& choice, PaletteEntries& entries, std::string& reason);

}  // namespace vexmor

// The scan-line and frame driver: it runs the 6507 line by line against the TIA's beam, with
// the RIOT's timer counting every cycle, and serves the beam probe.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"
#include "core/tia/tia.h"

namespace vexmor {

inline constexpr int kFrameLines = 299;  // BeamLine counts 299 down to 1
inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 300;

extern int32_t BeamLine;
extern int32_t NextInstructionPixel;
extern bool WsyncHalt;

// Runs the machine for one frame, writing each finished line through rows[BeamLine] (300 rows
// of 320 palette indices). Returns 0 after 299 lines, or the StatusBrk, StatusBadOpcode or
// StatusVsync that ended the frame early.
RunStatus RunFrame(uint8_t* space, uint8_t* const* rows);

// The lines that the frame RunFrame ran last took: the lines it finished. A frame that ends
// in a line leaves the rest of that line to the next frame, so the part lines at both ends
// of a frame make one line between them, and a program whose frames are 262 lines long
// counts 262 for each.
inline int FrameLinesTaken() { return kFrameLines - BeamLine; }

RunStatus RunScanLine(uint8_t* space);
RunStatus RunHorizontalBlank(uint8_t* space);

// Puts the driver's own variables back to program start.
void PowerOnDriver();

}  // namespace vexmor

// The scan-line and frame driver: it interleaves the 6507 with the TIA's beam.
//
// A line is 76 processor cycles: 68 colour clocks of horizontal blank (22 2/3 cycles) and 160
// pixels, three colour clocks per cycle. Each instruction is executed whole at the pixel where
// it ends, 3e - 69 for an instruction ending at cycle e of the line, so that its register
// writes take effect at their place in the picture; an instruction ending before cycle 23 runs
// in the horizontal blank. Between instructions the beam draws the playfield four pixels at a
// time, each movable object whole at its start pixel, serves the beam probe, and resolves every
// pixel's collisions and colour.
//
// The pixels are not drawn one by one as the beam passes them but in spans, when something
// needs them: a store to a TIA register that the drawing reads, a read of a collision latch, a
// store into the array's register images (see CatchUpWithBeam in bus.h), the beam probe's
// pixel (its snapshot must show page zero as it stood there), a frame that ends in the middle
// of the line, and the end of the line. Until then nothing that the drawing reads can have
// changed, so a span drawn late is drawn as the walk would have drawn it pixel by pixel, and an
// instruction that leaves the TIA alone costs the beam nothing.
#include <cstddef>
#include <cstring>

#include "core/frame/frame.h"
#include "core/frame/frame_internal.h"
#include "core/machine/bus.h"
#include "core/tia/tia_internal.h"

namespace vexmor {

int32_t BeamLine = 0;
int32_t NextInstructionPixel = 0;
bool WsyncHalt = false;
int32_t BeamPixel = 0;
int32_t PixelsDrawn = 0;

namespace {

// The line being drawn: its address space, and the probe's pixel in it while the probe waits
// there (kNoProbePixel otherwise).
constexpr int32_t kNoProbePixel = kVisiblePixels;
uint8_t* lineSpace = nullptr;
int32_t probePixel = kNoProbePixel;

// The pixels from PixelsDrawn up to `end` (at most 160), the probe served on the way: its pixel's
// mask is complete once the span that holds it is drawn, and page zero is as it stood there.
void DrawUpTo(int32_t end) {
    if (probePixel >= PixelsDrawn && probePixel < end) {
        const int32_t pixel = probePixel;
        DrawSpan(lineSpace, PixelsDrawn, pixel + 1);
        Probe.capturedObjects = Line.objectMask[static_cast<std::size_t>(pixel)] & 0x3F;
        Probe.probeColumn = kProbeDisarmed;
        std::memcpy(PageZeroMirror, lineSpace, sizeof PageZeroMirror);
        probePixel = kNoProbePixel;
        PixelsDrawn = pixel + 1;
    }
    DrawSpan(lineSpace, PixelsDrawn, end);
    PixelsDrawn = end;
}

// The walk begins: buffers cleared, copies scheduled from the positions, the probe looked up.
void StartVisiblePart(uint8_t* space) {
    BeginLineDrawing();
    lineSpace = space;
    PixelsDrawn = 0;
    const bool probeHere =
        Probe.probeLine == BeamLine && Probe.probeColumn >= 0 && Probe.probeColumn < kVisiblePixels;
    probePixel = probeHere ? Probe.probeColumn : kNoProbePixel;
}

// The line is drawn up to `end`, and the beam leaves the visible part.
void FinishVisiblePart(int32_t end) {
    if (PixelsDrawn < end) DrawUpTo(end);
    BeamPixel = kBeamInBlank;
}

}  // namespace

RunStatus RunHorizontalBlank(uint8_t* space) {
    BeamPixel = kBeamInBlank;
    RunStatus status = 0;
    for (int executed = 1;; ++executed) {
        status = Execute(space);
        if (status & kCpuHaltingStatus) break;
        // Unsigned, so that a count left negative by RSYNC ends the blank too, with a pixel
        // below 0 at which nothing runs.
        const int32_t e = PredictedEnd(space);
        if (static_cast<uint32_t>(e) >= static_cast<uint32_t>(kFirstVisibleCycle)) {
            NextInstructionPixel = PixelOfCycle(e);
            return 0;
        }
        if (executed == kMostBlankInstructions) {
            NextInstructionPixel = -1;
            return 0;
        }
    }
    if (status & StatusWsync) HaltUntilLineEnd();
    return status;
}

RunStatus RunScanLine(uint8_t* space) {
    WsyncHalt = false;
    const RunStatus blankStatus = RunHorizontalBlank(space);
    if (blankStatus & kFrameEndingStatus) return blankStatus;

    StartVisiblePart(space);
    // The instructions run at rising pixels; a prediction at or before the pixel just served
    // (after RSYNC, or for an opcode of 0 table cycles) is not reached in this line. A WSYNC
    // halt leaves NextInstructionPixel at -1.
    for (int32_t served = -1;
         NextInstructionPixel > served && NextInstructionPixel < kVisiblePixels;) {
        const int32_t pixel = NextInstructionPixel;
        // The probe's pixel lies before this instruction: its snapshot is taken now, with page
        // zero as the instructions before it left it.
        if (probePixel < pixel) DrawUpTo(probePixel + 1);
        BeamPixel = pixel;
        const RunStatus status = Execute(space);
        if (status & kFrameEndingStatus) {
            // The line is abandoned here, drawn up to the pixel before this instruction.
            FinishVisiblePart(pixel);
            return status;
        }
        if (status & StatusWsync) {
            HaltUntilLineEnd();
        } else {
            NextInstructionPixel = PixelOfCycle(PredictedEnd(space));
        }
        served = pixel;
    }
    FinishVisiblePart(kVisiblePixels);
    DrawPastEdge(space);
    return WsyncHalt ? StatusWsync : 0;
}

RunStatus RunFrame(uint8_t* space, uint8_t* const* rows) {
    return RunFrameOfLines<&RunScanLine>(space, rows);
}

void DrawUpToBeam() { DrawUpTo(BeamPixel); }

void PowerOnDriver() {
    BeamLine = 0;
    NextInstructionPixel = 0;
    WsyncHalt = false;
    BeamPixel = kBeamInBlank;
    PixelsDrawn = 0;
    lineSpace = nullptr;
    probePixel = kNoProbePixel;
}

}  // namespace vexmor

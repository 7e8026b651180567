// The driver's line drawn as a walk: every pixel of the line in turn, drawn as a span of its own
// right after the instruction that acts there, if any. The timing, the frame loop and the rules
// of what is drawn are the core's own; what this walk checks is the way the core's driver draws
// a line in long spans, late and word by word, and carries copies and blocks across them.
#include "tests/perf/reference_driver.h"

#include <cstddef>
#include <cstring>

#include "core/frame/frame.h"
#include "core/frame/frame_internal.h"
#include "core/machine/bus.h"
#include "core/tia/drawing_rules.h"
#include "core/tia/tia_internal.h"

namespace vexmor::reference {
namespace {

RunStatus RunScanLine(uint8_t* space) {
    WsyncHalt = false;
    BeginLineTiming();
    const RunStatus blankStatus = RunHorizontalBlank(space);
    if (blankStatus & kFrameEndingStatus) return blankStatus;

    EndOfBlank();
    BeginLineDrawing();
    DriverLine.space = space;
    // A playfield store draws ahead of the beam through the driver, which then serves the probe
    // if its pixel lies there; the walk serves it otherwise.
    const bool probeHere =
        Probe.probeLine == BeamLine && Probe.probeColumn >= 0 && Probe.probeColumn < kVisiblePixels;
    DriverLine.probePixel = probeHere ? Probe.probeColumn : kVisiblePixels;
    PixelsDrawn = 0;
    // An instruction ending at cycle 76 acts at pixel 160, after the last pixel.
    for (int i = 0; i <= kVisiblePixels; ++i) {
        if (i == NextInstructionPixel) {
            // Every pixel before this one is drawn: nothing for a register store to catch up.
            BeamPixel = i;
            const RunStatus status = Execute(space);
            if (status & kFrameEndingStatus) return status;
            if (status & StatusWsync) {
                HaltUntilLineEnd();
            } else {
                NextInstructionPixel = PixelOfCycle(PredictedEnd(space));
            }
        }
        if (i == kVisiblePixels) break;
        // A playfield store draws a little ahead of the beam: those pixels are done.
        if (PixelsDrawn <= i) {
            DrawSpan(space, i, i + 1);
            PixelsDrawn = i + 1;
        }
        if (i == Probe.probeColumn && BeamLine == Probe.probeLine) {
            DriverLine.probePixel = kVisiblePixels;
            Probe.capturedObjects = Line.objectMask[static_cast<std::size_t>(i)] & 0x3F;
            Probe.probeColumn = kProbeDisarmed;
            std::memcpy(PageZeroMirror, space, sizeof PageZeroMirror);
        }
    }
    BeamPixel = kBeamInBlank;
    DrawPastEdge(space);
    return WsyncHalt ? StatusWsync : 0;
}

}  // namespace

RunStatus RunFrame(uint8_t* space, uint8_t* const* rows) {
    return RunFrameOfLines<&RunScanLine>(space, rows);
}

}  // namespace vexmor::reference

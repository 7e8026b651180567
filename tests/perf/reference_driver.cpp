// The driver's line drawn as a walk: every pixel of the line in turn, drawn as a span of its own
// once the beam has passed it and no instruction to come can still store there. The timing, the
// frame loop and the rules of what is drawn are the core's own; what this walk checks is the way
// the core's driver draws a line in long spans, late and word by word, and carries copies and
// blocks across them.
#include "tests/perf/reference_driver.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/frame/frame.h"
#include "core/frame/frame_internal.h"
#include "core/machine/bus.h"
#include "core/tia/drawing_rules.h"
#include "core/tia/tia_internal.h"

namespace vexmor::reference {
namespace {

// Draws the pixels from PixelsDrawn up to `end` one by one, serving the probe at its pixel
// unless a store's catch-up through the driver already did.
void WalkTo(uint8_t* space, int32_t end) {
    for (; PixelsDrawn < end; ++PixelsDrawn) {
        const int32_t i = PixelsDrawn;
        DrawSpan(space, i, i + 1);
        if (i == DriverLine.probePixel) {
            DriverLine.probePixel = kVisiblePixels;
            DriverLine.probePageZeroTaken = false;
            Probe.capturedObjects = Line.objectMask[static_cast<std::size_t>(i)] & 0x3F;
            Probe.probeColumn = kProbeDisarmed;
        }
    }
}

RunStatus RunScanLine(uint8_t* space) {
    WsyncHalt = false;
    BeginLineTiming();
    const RunStatus blankStatus = RunHorizontalBlank(space);
    if (blankStatus & kFrameEndingStatus) return blankStatus;

    EndOfBlank();
    BeginLineDrawing();
    DriverLine.space = space;
    // A store's catch-up through the driver draws the pixels before it and serves the probe if
    // its pixel lies there; the walk serves it otherwise.
    const bool probeHere =
        Probe.probeLine == BeamLine && Probe.probeColumn >= 0 && Probe.probeColumn < kVisiblePixels;
    DriverLine.probePixel = probeHere ? Probe.probeColumn : kVisiblePixels;
    DriverLine.probePageZeroTaken = false;
    PixelsDrawn = 0;
    // An instruction ending at cycle 76 acts at pixel 160, after the last pixel.
    for (int32_t i = 0; i <= kVisiblePixels; ++i) {
        if (i == NextInstructionPixel) {
            BeamPixel = i;
            const RunStatus status = Execute(space);
            if (status & kFrameEndingStatus) {
                WalkTo(space, i);
                return status;
            }
            if (status & StatusWsync) {
                HaltUntilLineEnd();
            } else {
                NextInstructionPixel = PixelOfCycle(PredictedEnd(space));
            }
        }
        if (i == kVisiblePixels) break;
        // Page zero as the beam passes the probe's pixel, before the next instruction runs.
        if (i == DriverLine.probePixel) {
            std::memcpy(PageZeroMirror, space, sizeof PageZeroMirror);
            DriverLine.probePageZeroTaken = true;
        }
        // Each pixel once the beam has passed it, but none of the last three before the next
        // instruction (its read-modify-write may store there first): they wait for it. A
        // playfield store draws a little ahead of the beam: those pixels are done.
        const int32_t next = NextInstructionPixel > i ? NextInstructionPixel : kVisiblePixels * 2;
        WalkTo(space, std::min(i + 1, next - kEarlyStoreLead));
    }
    WalkTo(space, kVisiblePixels);
    BeamPixel = kBeamInBlank;
    KeepCopiesPastEdge();
    return WsyncHalt ? StatusWsync : 0;
}

}  // namespace

RunStatus RunFrame(uint8_t* space, uint8_t* const* rows) {
    return RunFrameOfLines<&RunScanLine>(space, rows);
}

}  // namespace vexmor::reference

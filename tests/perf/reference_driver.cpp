// The driver's line as first written: every pixel of the line in turn, each condition tested at
// each pixel, the playfield drawn at every fourth pixel, an object drawn whole, pixel by pixel,
// at its start pixel, and every pixel's collisions and colour resolved by itself. The timing,
// the frame loop and the rules of what is drawn (drawing_rules.h) are the core's own; what this
// walk checks is the way the core's driver draws a line in spans, late and word by word.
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

inline std::size_t At(int i) { return static_cast<std::size_t>(i); }

uint8_t& LayerOf(unsigned side, std::size_t at) {
    return side == 0 ? Line.player0Colours[at] : Line.player1Colours[at];
}

void Paint(unsigned side, std::size_t at, ObjectMask object) {
    LayerOf(side, at) = SideColour(side);
    Line.objectMask[at] = static_cast<uint8_t>(Line.objectMask[at] | object);
}

void DrawPlayer(const uint8_t* space, unsigned side, int i) {
    const uint8_t bits = PlayerPatternOf(space, side).bits;
    const unsigned bitWidth = PlayerBitWidth(side);
    NoteObjectEnd(static_cast<unsigned>(i) + 8 * bitWidth);
    for (unsigned k = 0; k < 8 * bitWidth; ++k) {
        if (PlayerPixelOn(bits, bitWidth, k))
            Paint(side, At(i) + k, side == 0 ? MaskPlayer0 : MaskPlayer1);
    }
    NextCopy(side == 0 ? CopyPlayer0 : CopyPlayer1);
}

void DrawMissile(unsigned side, int i) {
    NoteObjectEnd(static_cast<unsigned>(i) + MissileWidth(side));
    for (unsigned k = 0; k < MissileWidth(side); ++k)
        Paint(side, At(i) + k, side == 0 ? MaskMissile0 : MaskMissile1);
    NextCopy(side == 0 ? CopyMissile0 : CopyMissile1);
}

void DrawBall(int i) {
    NoteObjectEnd(static_cast<unsigned>(i) + BallWidth());
    for (unsigned k = 0; k < BallWidth(); ++k) {
        const std::size_t at = At(i) + k;
        Line.playfieldColours[at] = Tia.playfieldColour;
        Line.objectMask[at] = static_cast<uint8_t>(Line.objectMask[at] | MaskBall);
    }
}

// A block fills only the entries of the playfield layer that are still 0, so that a ball drawn
// before it stays.
void DrawPlayfieldBlock(int i) {
    const auto pixel = static_cast<unsigned>(i);
    const bool on = PlayfieldBlockOn(PlayfieldGroups(), pixel);
    const uint8_t colour = on ? PlayfieldColourAt(pixel) : Tia.backgroundColour;
    for (unsigned k = 0; k < 4; ++k) {
        const std::size_t at = pixel + k;
        if (on) Line.objectMask[at] = static_cast<uint8_t>(Line.objectMask[at] | MaskPlayfield);
        if (Line.playfieldColours[at] == 0) Line.playfieldColours[at] = colour;
    }
}

void ResolvePixel(int i) {
    const std::size_t at = At(i);
    const uint8_t m = Line.objectMask[at];
    Tia.collisionWord = static_cast<uint16_t>(Tia.collisionWord | CollisionPairs[m]);
    switch ((*Tia.priorityTable)[m]) {
        case kLayerBackground:
        case kLayerPlayfield: Line.pixels[at] = Line.playfieldColours[at]; break;
        case kLayerPlayer1: Line.pixels[at] = Line.player1Colours[at]; break;
        case kLayerPlayer0: Line.pixels[at] = Line.player0Colours[at]; break;
        default: break;
    }
}

// Everything that starts at pixel i, in the walk's order.
void DrawObjectsAt(const uint8_t* space, int i) {
    if (i == Tia.position[Ball] && BallGate(space) == ObjectGate::Drawn) DrawBall(i);
    for (unsigned side = 0; side < 2; ++side) {
        const CopiedObject player = side == 0 ? CopyPlayer0 : CopyPlayer1;
        const CopiedObject missile = side == 0 ? CopyMissile0 : CopyMissile1;
        if (i == Copies.copyStart[player] && PlayerGate(space, side) == ObjectGate::Drawn)
            DrawPlayer(space, side, i);
        if (i == Copies.copyStart[missile] && MissileGate(space, side) == ObjectGate::Drawn)
            DrawMissile(side, i);
    }
}

RunStatus RunScanLine(uint8_t* space) {
    WsyncHalt = false;
    const RunStatus blankStatus = RunHorizontalBlank(space);
    if (blankStatus & kFrameEndingStatus) return blankStatus;

    BeginLineDrawing();
    for (int i = 0; i < kVisiblePixels; ++i) {
        if (i == NextInstructionPixel) {
            // Every pixel before this one is drawn: nothing for a register store to catch up.
            BeamPixel = PixelsDrawn = i;
            const RunStatus status = Execute(space);
            if (status & kFrameEndingStatus) return status;
            if (status & StatusWsync) {
                HaltUntilLineEnd();
            } else {
                NextInstructionPixel = PixelOfCycle(PredictedEnd(space));
            }
        }
        if ((i & 3) == 0) DrawPlayfieldBlock(i);
        DrawObjectsAt(space, i);
        if (i == Probe.probeColumn && BeamLine == Probe.probeLine) {
            Probe.capturedObjects = Line.objectMask[At(i)] & 0x3F;
            Probe.probeColumn = kProbeDisarmed;
            std::memcpy(PageZeroMirror, space, sizeof PageZeroMirror);
        }
        ResolvePixel(i);
    }
    // The objects' counters run on past the right edge: what starts there is drawn now.
    for (int i = kVisiblePixels; i < kRoomEnd; ++i) DrawObjectsAt(space, i);
    return WsyncHalt ? StatusWsync : 0;
}

}  // namespace

RunStatus RunFrame(uint8_t* space, uint8_t* const* rows) {
    return RunFrameOfLines<&RunScanLine>(space, rows);
}

}  // namespace vexmor::reference

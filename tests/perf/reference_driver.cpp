// The driver as first written: every pixel of a line in turn, each condition tested at each
// pixel, the playfield drawn at every fourth pixel, an object drawn whole at its start pixel,
// and every pixel's collisions and colour resolved by itself.
#include "tests/perf/reference_driver.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/riot/riot.h"

namespace vexmor::reference {
namespace {

constexpr int32_t kCyclesPerLine = 76;
constexpr int32_t kFirstVisibleCycle = 23;
constexpr int kVisiblePixels = 160;
constexpr int kMostBlankInstructions = 1024;
constexpr int32_t kCountBound = 1 << 24;

// ---- Drawing ----

constexpr uint8_t kLayerBackground = 0;
constexpr uint8_t kLayerPlayfield = 1;
constexpr uint8_t kLayerPlayer1 = 2;
constexpr uint8_t kLayerPlayer0 = 3;

inline std::size_t At(int i) { return static_cast<std::size_t>(i); }

void NextCopy(CopiedObject object, int32_t spacing) {
    const uint8_t drawn = ++Copies.copiesDrawn[object];
    if (Tia.copyCount[object] > drawn) Copies.copyStart[object] += spacing;
}

struct SideRegisters {
    TiaRegister grp, refp, vdelp;
    CopiedObject playerCopy, missileCopy;
    ObjectMask playerMask, missileMask;
};
constexpr std::array<SideRegisters, 2> kSides = {{
    {GRP0, REFP0, VDELP0, CopyPlayer0, CopyMissile0, MaskPlayer0, MaskMissile0},
    {GRP1, REFP1, VDELP1, CopyPlayer1, CopyMissile1, MaskPlayer1, MaskMissile1},
}};

uint8_t& LayerOf(int n, std::size_t at) {
    return n == 0 ? Line.player0Colours[at] : Line.player1Colours[at];
}

void DrawPlayer(int n, int i) {
    const SideRegisters& s = kSides[At(n)];
    const uint8_t* const space = AddressSpace;
    const uint8_t delayed = n == 0 ? Tia.delayedGrp0 : Tia.delayedGrp1;
    unsigned graphics = (space[s.vdelp] & 0x01) ? delayed : space[s.grp];
    if (space[s.refp] & 0x08) graphics = ReverseBits[graphics];
    const unsigned width = n == 0 ? Tia.player0BitWidth : Tia.player1BitWidth;
    const unsigned shift = width >> 1;
    const uint8_t colour = n == 0 ? Tia.player0Colour : Tia.player1Colour;
    for (unsigned k = 0; k < 8 * width; ++k) {
        const std::size_t at = At(i) + k;
        const unsigned on = (graphics << (k >> shift)) & 0x80u;
        if (on) {
            Line.objectMask[at] = static_cast<uint8_t>(Line.objectMask[at] | s.playerMask);
            LayerOf(n, at) = colour;
        }
    }
    NextCopy(s.playerCopy, n == 0 ? Tia.copySpacing0 : Tia.copySpacing1);
}

void DrawMissile(int n, int i) {
    const SideRegisters& s = kSides[At(n)];
    const uint8_t colour = n == 0 ? Tia.player0Colour : Tia.player1Colour;
    const unsigned width = n == 0 ? Tia.missile0Width : Tia.missile1Width;
    for (unsigned k = 0; k < width; ++k) {
        const std::size_t at = At(i) + k;
        LayerOf(n, at) = colour;
        Line.objectMask[at] = static_cast<uint8_t>(Line.objectMask[at] | s.missileMask);
    }
    NextCopy(s.missileCopy, n == 0 ? Tia.copySpacing0 : Tia.copySpacing1);
}

void DrawBall(int i) {
    for (unsigned k = 0; k < Tia.ballWidth; ++k) {
        const std::size_t at = At(i) + k;
        Line.playfieldColours[at] = Tia.playfieldColour;
        Line.objectMask[at] = static_cast<uint8_t>(Line.objectMask[at] | MaskBall);
    }
}

// A block fills only the entries of the playfield layer that are still 0, so that a ball drawn
// before it stays.
void DrawPlayfieldBlock(int i) {
    const unsigned pixel = static_cast<unsigned>(i);
    const unsigned blocks = Tia.PlayfieldBlocks[Tia.playfieldWindow + (pixel >> 4)];
    const unsigned on = (blocks >> ((pixel >> 2) & 3u)) & 1u;
    const uint8_t fieldColour =
        Tia.scoreMode ? (pixel < 80 ? Tia.player0Colour : Tia.player1Colour) : Tia.playfieldColour;
    const uint8_t colour = on ? fieldColour : Tia.backgroundColour;
    for (unsigned k = 0; k < 4; ++k) {
        const std::size_t at = pixel + k;
        Line.objectMask[at] = static_cast<uint8_t>(Line.objectMask[at] | on);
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

// ---- The walk ----

void KeepCountInRange() {
    const int32_t residue = LineCycleCount & 0xFF;
    if (LineCycleCount < -kCountBound) {
        LineCycleCount = -kCountBound - 0x100 + residue;
    } else if (LineCycleCount > kCountBound) {
        LineCycleCount = kCountBound + residue;
    }
}

int32_t PredictedEnd(const uint8_t* space) {
    return LineCycleCount + BaseCycleTable[space[Cpu.PC & kAddressMask]];
}

constexpr int32_t PixelOfCycle(int32_t e) { return 3 * e - 68 - 1; }

RunStatus Execute(uint8_t* space) {
    const RunStatus status = ExecuteInstruction(space);
    AdvanceTimer(static_cast<uint8_t>(InstructionCycles));
    return status;
}

void HaltUntilLineEnd() {
    WsyncHalt = true;
    NextInstructionPixel = -1;
}

bool BallEnabled(const uint8_t* space) {
    const uint8_t enable = (space[VDELBL] & 0x01) ? Tia.delayedEnabl : space[ENABL];
    return (enable & 0x02) != 0;
}

RunStatus RunHorizontalBlank(uint8_t* space) {
    RunStatus status = 0;
    for (int executed = 1;; ++executed) {
        status = Execute(space);
        if (status & kCpuHaltingStatus) break;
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

    for (int i = 0; i < kVisiblePixels; ++i) {
        Line.objectMask[At(i)] = 0;
        Line.playfieldColours[At(i)] = 0;
    }
    Copies.copyStart = {Tia.position[Player0], Tia.position[Missile0], Tia.position[Player1],
                        Tia.position[Missile1]};
    Copies.copiesDrawn.fill(0);

    for (int i = 0; i < kVisiblePixels; ++i) {
        if (i == NextInstructionPixel) {
            const RunStatus status = Execute(space);
            if (status & kFrameEndingStatus) return status;
            if (status & StatusWsync) {
                HaltUntilLineEnd();
            } else {
                NextInstructionPixel = PixelOfCycle(PredictedEnd(space));
            }
        }
        if ((i & 3) == 0) DrawPlayfieldBlock(i);
        if (i == Tia.position[Ball] && BallEnabled(space)) DrawBall(i);
        if (i == Copies.copyStart[CopyPlayer0] && (space[GRP0] | space[VDELP0]) != 0)
            DrawPlayer(0, i);
        if (i == Copies.copyStart[CopyMissile0] && !(space[RESMP0] & 0x02) && (space[ENAM0] & 0x02))
            DrawMissile(0, i);
        if (i == Copies.copyStart[CopyPlayer1] && (space[GRP1] | space[VDELP1]) != 0)
            DrawPlayer(1, i);
        if (i == Copies.copyStart[CopyMissile1] && !(space[RESMP1] & 0x02) && (space[ENAM1] & 0x02))
            DrawMissile(1, i);
        if (i == Probe.probeColumn && BeamLine == Probe.probeLine) {
            Probe.capturedObjects = Line.objectMask[At(i)] & 0x3F;
            Probe.probeColumn = kProbeDisarmed;
            std::memcpy(PageZeroMirror, space, sizeof PageZeroMirror);
        }
        ResolvePixel(i);
    }
    return WsyncHalt ? StatusWsync : 0;
}

}  // namespace

RunStatus RunFrame(uint8_t* space, uint8_t* const* rows) {
    BeamLine = kFrameLines;
    space[kJoystickImage] = Controllers.joystick;
    space[kFireImage] = Controllers.fireButton;
    space[kSwitchesImage] = Controllers.consoleSwitches;
    KeepCountInRange();
    for (;;) {
        const RunStatus status = RunScanLine(space);
        if (status & kFrameEndingStatus) return status;

        uint8_t* const row = rows[BeamLine];
        for (int i = 0; i < kVisiblePixels; ++i) {
            const uint8_t colour = VblankOn ? uint8_t{0} : Line.pixels[At(i)];
            row[2 * At(i)] = colour;
            row[2 * At(i) + 1] = colour;
        }

        if (WsyncHalt) {
            const int32_t left = kCyclesPerLine - LineCycleCount;
            AdvanceTimer(left > 0 ? static_cast<uint8_t>(left) : uint8_t{0});
            LineCycleCount = 0;
        } else {
            LineCycleCount -= kCyclesPerLine;
        }
        if (--BeamLine == 0) return 0;
    }
}

}  // namespace vexmor::reference

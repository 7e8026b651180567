// The scan-line and frame driver: it interleaves the 6507 with the TIA's beam.
//
// A line is 76 processor cycles: 68 colour clocks of horizontal blank (22 2/3 cycles) and 160
// pixels, three colour clocks per cycle. Each instruction is executed whole at the pixel where
// it ends, 3e - 69 for an instruction ending at cycle e of the line, so that its register
// writes take effect at their place in the picture; an instruction ending before cycle 23 runs
// in the horizontal blank. Between instructions the walk over the line draws the playfield four
// pixels at a time, each movable object whole at its start pixel, serves the beam probe, and
// resolves every pixel's collisions and colour.
#include <algorithm>
#include <cstring>

#include "core/cpu/cpu.h"
#include "core/riot/riot.h"
#include "core/tia/tia.h"

namespace vexmor {

int32_t BeamLine = 0;
int32_t NextInstructionPixel = 0;
bool WsyncHalt = false;

namespace {

constexpr int32_t kCyclesPerLine = 76;
constexpr int32_t kFirstVisibleCycle = 23;  // an instruction ending here acts at pixel 0
constexpr int kVisiblePixels = 160;

// A line whose instructions keep storing to RSYNC in the horizontal blank never reaches the
// visible part. No real line runs more than a few dozen instructions before it, so one that
// has run this many is ended there, its visible part drawn without an instruction.
constexpr int kMostBlankInstructions = 1024;

// After an RSYNC in the visible part that no WSYNC follows, the count falls by some 70 cycles
// a line for as long as the program runs. Far below zero every count means the same (one
// instruction a line, in the horizontal blank), so at each frame start a count beyond this
// bound is held just beyond it, keeping its value modulo 256, which is all that the WSYNC
// top-up gives the timer. A frame moves the count by less than 2^15, so no arithmetic on it
// (nor 3e - 69) leaves the 32-bit range. Counts above the bound need a program that ends
// millions of frames by VSYNC, each without finishing a line.
constexpr int32_t kCountBound = 1 << 24;

void KeepCountInRange() {
    const int32_t residue = LineCycleCount & 0xFF;
    if (LineCycleCount < -kCountBound) {
        LineCycleCount = -kCountBound - 0x100 + residue;
    } else if (LineCycleCount > kCountBound) {
        LineCycleCount = kCountBound + residue;
    }
}

// The cycle at which the instruction now at PC would end, by the table cycles of its opcode.
inline int32_t PredictedEnd(const uint8_t* space) {
    return LineCycleCount + BaseCycleTable[space[Cpu.PC & kAddressMask]];
}

// The pixel at which an instruction ending at cycle e acts; the 1 is the TIA's fixed delay.
constexpr int32_t PixelOfCycle(int32_t e) { return 3 * e - 68 - 1; }

inline RunStatus Execute(uint8_t* space) {
    const RunStatus status = ExecuteInstruction(space);
    AdvanceTimer(static_cast<uint8_t>(InstructionCycles));
    return status;
}

inline void HaltUntilLineEnd() {
    WsyncHalt = true;
    NextInstructionPixel = -1;
}

// The ball draws from ENABL, or from the copy that the last GRP1 write latched while VDELBL D0
// is set.
inline bool BallEnabled(const uint8_t* space) {
    const uint8_t enable = (space[VDELBL] & 0x01) ? Tia.delayedEnabl : space[ENABL];
    return (enable & 0x02) != 0;
}

inline void CaptureProbe(const uint8_t* space, int i) {
    Probe.capturedObjects = Line.objectMask[static_cast<std::size_t>(i)] & 0x3F;
    Probe.probeColumn = kProbeDisarmed;
    std::memcpy(PageZeroMirror, space, sizeof PageZeroMirror);
}

// The cycles of the line that a WSYNC halt left unused, for the timer. A line that began past
// cycle 76 (a frame that VSYNC ended late in a line, continued with a WSYNC) has none left.
inline uint8_t CyclesLeftInLine() {
    const int32_t left = kCyclesPerLine - LineCycleCount;
    return left > 0 ? static_cast<uint8_t>(left) : uint8_t{0};
}

}  // namespace

RunStatus RunHorizontalBlank(uint8_t* space) {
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

    // The player layers need no clearing: they are read only where objectMask shows a player
    // or missile drawn in this line.
    std::fill_n(Line.objectMask.begin(), kVisiblePixels, uint8_t{0});
    std::fill_n(Line.playfieldColours.begin(), kVisiblePixels, uint8_t{0});
    Copies.copyStart = {Tia.position[Player0], Tia.position[Missile0], Tia.position[Player1],
                        Tia.position[Missile1]};
    Copies.copiesDrawn.fill(0);

    for (int i = 0; i < kVisiblePixels; ++i) {
        // A WSYNC halt leaves NextInstructionPixel at -1, so one comparison covers both.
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
            DrawPlayerCopy(0, i);
        if (i == Copies.copyStart[CopyMissile0] && !(space[RESMP0] & 0x02) && (space[ENAM0] & 0x02))
            DrawMissileCopy(0, i);
        if (i == Copies.copyStart[CopyPlayer1] && (space[GRP1] | space[VDELP1]) != 0)
            DrawPlayerCopy(1, i);
        if (i == Copies.copyStart[CopyMissile1] && !(space[RESMP1] & 0x02) && (space[ENAM1] & 0x02))
            DrawMissileCopy(1, i);
        if (i == Probe.probeColumn && BeamLine == Probe.probeLine) CaptureProbe(space, i);
        ResolvePixel(i);
    }
    return WsyncHalt ? StatusWsync : 0;
}

RunStatus RunFrame(uint8_t* space, uint8_t* const* rows) {
    BeamLine = kFrameLines;
    space[kJoystickImage] = Controllers.joystick;
    space[kFireImage] = Controllers.fireButton;
    space[kSwitchesImage] = Controllers.consoleSwitches;
    KeepCountInRange();
    for (;;) {
        const RunStatus status = RunScanLine(space);
        // The line is abandoned: its row keeps what it held, and the count what it reached.
        if (status & kFrameEndingStatus) return status;

        uint8_t* const row = rows[BeamLine];
        if (VblankOn) {
            std::memset(row, 0, kPictureWidth);
        } else {
            for (std::size_t i = 0; i < std::size_t{kVisiblePixels}; ++i)
                row[2 * i] = row[2 * i + 1] = Line.pixels[i];
        }

        // The timer sees all 76 cycles of a line, also those a WSYNC halt left unused.
        if (WsyncHalt) {
            AdvanceTimer(CyclesLeftInLine());
            LineCycleCount = 0;
        } else {
            LineCycleCount -= kCyclesPerLine;
        }
        if (--BeamLine == 0) return 0;
    }
}

void PowerOnDriver() {
    BeamLine = 0;
    NextInstructionPixel = 0;
    WsyncHalt = false;
}

}  // namespace vexmor

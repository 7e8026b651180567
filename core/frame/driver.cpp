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
#include <array>
#include <cstring>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "core/riot/riot.h"
#include "core/tia/tia_internal.h"

namespace vexmor {

int32_t BeamLine = 0;
int32_t NextInstructionPixel = 0;
bool WsyncHalt = false;
int32_t BeamPixel = 0;
int32_t PixelsDrawn = 0;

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

// Buffers and rows are cleared by copying these: compilers turn the copy into a few wide
// stores, where a fill of the same size may become a string instruction that takes longer to
// start than to clear.
constexpr std::array<uint8_t, kPictureWidth> kZeros{};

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
    // The player layers need no clearing: they are read only where objectMask shows a player
    // or missile drawn in this line.
    std::memcpy(Line.objectMask.data(), kZeros.data(), kVisiblePixels);
    std::memcpy(Line.playfieldColours.data(), kZeros.data(), kVisiblePixels);
    Copies.copyStart = {Tia.position[Player0], Tia.position[Missile0], Tia.position[Player1],
                        Tia.position[Missile1]};
    Copies.copiesDrawn.fill(0);
    lineSpace = space;
    PixelsDrawn = 0;
    const bool probeHere =
        Probe.probeLine == BeamLine && Probe.probeColumn >= 0 && Probe.probeColumn < kVisiblePixels;
    probePixel = probeHere ? Probe.probeColumn : kNoProbePixel;
}

// The line is drawn up to `end`, and the beam leaves the visible part.
void FinishVisiblePart(int32_t end) {
    if (PixelsDrawn < end) DrawUpTo(end);
    BeamPixel = 0;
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
            std::memcpy(row, kZeros.data(), kPictureWidth);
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

void DrawUpToBeam() { DrawUpTo(BeamPixel); }

void PowerOnDriver() {
    BeamLine = 0;
    NextInstructionPixel = 0;
    WsyncHalt = false;
    BeamPixel = 0;
    PixelsDrawn = 0;
    lineSpace = nullptr;
    probePixel = kNoProbePixel;
}

}  // namespace vexmor

// What the frame driver's timing and its frame loop are made of, used only by the driver and its
// tests: when an instruction acts, how a line ends, and how a frame runs its lines. The frame
// loop is a template over the function that produces one line, so that a line produced another
// way (a test's plain pixel walk) runs in exactly the same frames.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/riot/riot.h"
#include "core/tia/tia.h"

namespace vexmor {

inline constexpr int32_t kCyclesPerLine = 76;
inline constexpr int32_t kFirstVisibleCycle = 23;  // an instruction ending here acts at pixel 1

// After an RSYNC in the visible part that no WSYNC follows, the count falls by some 70 cycles
// a line for as long as the program runs. Far below zero every count means the same (one
// instruction a line, in the horizontal blank), so at each frame start a count beyond this
// bound is held just beyond it, keeping its value modulo 256, which is all that the WSYNC
// top-up gives the timer. A frame moves the count by less than 2^15, so no arithmetic on it
// (nor 3e - 69) leaves the 32-bit range. Counts above the bound need a program that ends
// millions of frames by VSYNC, each without finishing a line.
inline constexpr int32_t kCountBound = 1 << 24;

inline void KeepCountInRange() {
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

// The pixel at which an instruction ending at cycle e acts: its store falls in its last cycle,
// clocks 3e - 3 to 3e - 1, and the TIA takes it up from the next clock, 3e (pixel 3e - 68).
constexpr int32_t PixelOfCycle(int32_t e) { return 3 * e - 68; }

// One instruction, its cycles counted off the timer.
inline RunStatus Execute(uint8_t* space) {
    const RunStatus status = ExecuteInstruction(space);
    AdvanceTimer(space, static_cast<uint8_t>(InstructionCycles));
    return status;
}

inline void HaltUntilLineEnd() {
    WsyncHalt = true;
    NextInstructionPixel = -1;
}

// The cycles of the line that a WSYNC halt left unused, for the timer. A line that began past
// cycle 76 (a frame that VSYNC ended late in a line, continued with a WSYNC) has none left.
inline uint8_t CyclesLeftInLine() {
    const int32_t left = kCyclesPerLine - LineCycleCount;
    return left > 0 ? static_cast<uint8_t>(left) : uint8_t{0};
}

// A row is blanked by copying this: compilers turn the copy into a few wide stores, where a fill
// of the same size may become a string instruction that takes longer to start than to clear.
inline constexpr std::array<uint8_t, kPictureWidth> kBlankRow{};

// The pixels that an HMOVE in the horizontal blank blacks out, as bytes of a row.
inline constexpr std::size_t kHmoveBarBytes = 2 * 8;

// A finished line into its row of the picture, every pixel twice, or zeros while VBLANK is on;
// the HMOVE bar blacks out its first 8 pixels. Only the picture changes: the line's drawing, its
// collisions and the probe saw the pixels as drawn.
inline void WriteRow(uint8_t* row) {
    if (VblankOn) {
        std::memcpy(row, kBlankRow.data(), kPictureWidth);
        return;
    }
    for (std::size_t i = 0; i < std::size_t{kVisiblePixels}; ++i)
        row[2 * i] = row[2 * i + 1] = Line.pixels[i];
    if (Line.hmoveBar) std::memcpy(row, kBlankRow.data(), kHmoveBarBytes);
}

// A frame begins: counted, at line 299, the controller bytes copied into the address space.
// A frame that a listener paused (frame.h) is given up.
inline void BeginFrame(uint8_t* space) {
    Paused.point = PausePoint::None;
    ++FrameNumber;
    BeamLine = kFrameLines;
    space[kJoystickImage] = Controllers.joystick;
    space[kFireImage] = Controllers.fireButton;
    space[kFire2Image] = Controllers.fireButton2;
    space[kSwitchesImage] = Controllers.consoleSwitches;
    KeepCountInRange();
}

// A finished line goes into its row and the beam to the next line; true when that was line 1,
// the last of the frame.
inline bool FinishLine(uint8_t* space, uint8_t* const* rows) {
    WriteRow(rows[BeamLine]);
    Line.hmoveBar = false;
    // The timer sees all 76 cycles of a line, also those a WSYNC halt left unused.
    if (WsyncHalt) {
        AdvanceTimer(space, CyclesLeftInLine());
        LineCycleCount = 0;
    } else {
        LineCycleCount -= kCyclesPerLine;
    }
    return --BeamLine == 0;
}

// The frame: lines from 299 down, each produced by ScanLine (which returns as RunScanLine does),
// until a line ends the frame or line 1 is done.
template <RunStatus (*ScanLine)(uint8_t*)>
RunStatus RunFrameOfLines(uint8_t* space, uint8_t* const* rows) {
    BeginFrame(space);
    for (;;) {
        const RunStatus status = ScanLine(space);
        // The line is abandoned: its row keeps what it held, and the count what it reached.
        if (status & kFrameEndingStatus) return status;
        if (FinishLine(space, rows)) return 0;
    }
}

}  // namespace vexmor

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

// A line whose instructions keep storing to RSYNC in the horizontal blank never reaches the
// visible part. No real line runs more than a few dozen instructions before it, so one that
// has run this many is ended there, its visible part drawn without an instruction.
inline constexpr int kMostBlankInstructions = 1024;
// The most instructions one frame can execute: every line its most in the horizontal blank and
// one at every third pixel of its visible part.
inline constexpr int kMostFrameInstructions = kFrameLines * (kMostBlankInstructions + 54);

extern int32_t BeamLine;
extern int32_t NextInstructionPixel;
extern bool WsyncHalt;
// Frames begun since power-on; the first frame is frame 1.
extern uint64_t FrameNumber;

// Runs the machine for one frame, writing each finished line through rows[BeamLine] (300 rows
// of 320 palette indices). Returns 0 after 299 lines, or the StatusBrk, StatusBadOpcode or
// StatusVsync that ended the frame early. A frame that a listener paused is abandoned: this
// starts a new one.
RunStatus RunFrame(uint8_t* space, uint8_t* const* rows);

// The lines that the frame RunFrame ran last took: the lines it finished. A frame that ends
// in a line leaves the rest of that line to the next frame, so the part lines at both ends
// of a frame make one line between them, and a program whose frames are 262 lines long
// counts 262 for each.
inline int FrameLinesTaken() { return kFrameLines - BeamLine; }

RunStatus RunScanLine(uint8_t* space);
RunStatus RunHorizontalBlank(uint8_t* space);

// ---- Listening to a frame ----

// What RunFrame with a listener returns when the listener paused the frame.
inline constexpr RunStatus StatusPaused = 0x40;

// Told of every instruction that a frame executes, in order. The frame without a listener is
// a separate instantiation of the driver and pays nothing for this.
class FrameListener {
  public:
    virtual ~FrameListener() = default;
    // A new frame begins (not when a paused one continues).
    virtual void FrameStarting() {}
    // Before the instruction at PC runs.
    virtual void BeforeInstruction(const uint8_t* space) = 0;
    // Right after it ran and the timer counted its cycles: the registers, LineCycleCount (the
    // cycle at which it ended) and BeamLine are as it left them. `pixel` is the pixel of the
    // line at which it acted, or -1 in the horizontal blank; `status` its RunStatus (an
    // unimplemented opcode is reported too, with StatusBadOpcode, though nothing ran). Returning
    // true pauses the frame right here: RunFrame returns StatusPaused, and the next RunFrame with
    // a listener continues the frame exactly where it stopped.
    virtual bool AfterInstruction(const uint8_t* space, int32_t pixel, RunStatus status) = 0;
};

// RunFrame, telling `listener` of every instruction. When a listener paused the previous frame,
// this continues that frame instead of starting a new one. Returns what RunFrame returns, or
// StatusPaused.
RunStatus RunFrame(uint8_t* space, uint8_t* const* rows, FrameListener& listener);

// Where a paused frame continues; a machine snapshot keeps it with the rest.
enum class PausePoint : uint8_t {
    None,               // no frame is paused
    InBlank,            // in the horizontal blank, after `blankInstructions` instructions
    BeforeVisiblePart,  // the horizontal blank is over, the visible part not begun
    InVisiblePart,      // in the visible part, after the instruction at pixel `served`
};
struct PausedFrame {
    bool operator==(const PausedFrame&) const = default;
    PausePoint point = PausePoint::None;
    int32_t blankInstructions = 0;
    int32_t served = -1;
};
extern PausedFrame Paused;

// The driver's own state within a line: the address space being drawn, the probe's pixel in it
// while the probe waits there (160 otherwise), and whether PageZeroMirror already holds page zero
// as it stood at that pixel (taken when the beam passed it, before the pixel could be drawn).
// Only a snapshot needs them.
struct DriverLineState {
    bool operator==(const DriverLineState&) const = default;
    uint8_t* space = nullptr;
    int32_t probePixel = 160;
    bool probePageZeroTaken = false;
};
extern DriverLineState DriverLine;

// ---- What the probe keeps besides its objects and page zero ----

// Taken when the probe fires, with PageZeroMirror: who wrote each TIA register last, the TIA's
// derived state, the line's copy schedule at that pixel, and the frame and line it fired in.
struct ProbeRecord {
    bool operator==(const ProbeRecord&) const = default;
    TiaWriteLog writers{};
    TiaState tia{};
    CopySchedule copies{};
    uint64_t frame = 0;
    int32_t line = 0;    // BeamLine
    int32_t column = 0;  // the probed pixel
    bool vblankOn = false;
    bool hmoveBar = false;  // the line's first 8 pixels blacked out by an HMOVE in its blank
};
extern ProbeRecord ProbeCapture;

}  // namespace vexmor

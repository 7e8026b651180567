// The scan-line and frame driver: it interleaves the 6507 with the TIA's beam.
//
// A line is 76 processor cycles: 68 colour clocks of horizontal blank (22 2/3 cycles) and 160
// pixels, three colour clocks per cycle. Each instruction is executed whole at the pixel where
// its store takes effect, 3e - 68 for an instruction ending at cycle e of the line (the colour
// clock after its last cycle), so that its register writes act at their place in the picture;
// an instruction ending before cycle 23 runs in the horizontal blank. Between instructions the
// beam draws the playfield block by block and the movable objects as their position counters
// start their copies, serves the beam probe, and resolves every pixel's collisions and colour.
//
// The pixels are not drawn one by one as the beam passes them but in spans, when something
// needs them: a store to a TIA register that the drawing reads, a read of a collision latch, a
// store into the array's register images (see CatchUpWithBeam in bus.h), the beam probe's
// pixel (its snapshot must show page zero as it stood there), a frame that ends in the middle
// of the line, and the end of the line. Until then nothing that the drawing reads can have
// changed, so a span drawn late is drawn as the walk would have drawn it pixel by pixel, and an
// instruction that leaves the TIA alone costs the beam nothing.
#include <algorithm>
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
uint64_t FrameNumber = 0;
PausedFrame Paused;
DriverLineState DriverLine;
ProbeRecord ProbeCapture;

namespace {

// The line being drawn: its address space, and the probe's pixel in it while the probe waits
// there (kNoProbePixel otherwise).
constexpr int32_t kNoProbePixel = kVisiblePixels;
uint8_t*& lineSpace = DriverLine.space;
int32_t& probePixel = DriverLine.probePixel;

// The pixels from PixelsDrawn up to `end` (at most 160), the probe served on the way: its pixel's
// mask is complete once the span that holds it is drawn, and page zero is as it stood there.
void DrawUpTo(int32_t end) {
    if (probePixel >= PixelsDrawn && probePixel < end) {
        const int32_t pixel = probePixel;
        DrawSpan(lineSpace, PixelsDrawn, pixel + 1);
        Probe.capturedObjects = Line.objectMask[static_cast<std::size_t>(pixel)] & 0x3F;
        Probe.probeColumn = kProbeDisarmed;
        if (!DriverLine.probePageZeroTaken) {
            std::memcpy(PageZeroMirror, lineSpace, sizeof PageZeroMirror);
        }
        DriverLine.probePageZeroTaken = false;
        ProbeCapture.writers = TiaWriters;
        ProbeCapture.tia = Tia;
        ProbeCapture.copies = Copies;
        ProbeCapture.frame = FrameNumber;
        ProbeCapture.line = BeamLine;
        ProbeCapture.column = pixel;
        ProbeCapture.vblankOn = VblankOn;
        ProbeCapture.hmoveBar = Line.hmoveBar;
        probePixel = kNoProbePixel;
        PixelsDrawn = pixel + 1;
    }
    DrawSpan(lineSpace, PixelsDrawn, end);
    PixelsDrawn = end;
}

// The walk begins: buffers cleared, copies scheduled from the positions, the probe looked up.
void StartVisiblePart(uint8_t* space) {
    EndOfBlank();
    BeginLineDrawing();
    lineSpace = space;
    PixelsDrawn = 0;
    const bool probeHere =
        Probe.probeLine == BeamLine && Probe.probeColumn >= 0 && Probe.probeColumn < kVisiblePixels;
    probePixel = probeHere ? Probe.probeColumn : kNoProbePixel;
    DriverLine.probePageZeroTaken = false;
}

// The instruction acting at `pixel` is next, and the probe's pixel lies before it. Its snapshot
// shows page zero as the instructions before left it; its pixel is drawn now, unless the
// instruction may still store to a register there (a read-modify-write's first store), and
// then once it is drawn.
void ServeProbeBefore(int32_t pixel) {
    if (probePixel < pixel - kEarlyStoreLead) {
        DrawUpTo(probePixel + 1);
    } else if (!DriverLine.probePageZeroTaken) {
        std::memcpy(PageZeroMirror, lineSpace, sizeof PageZeroMirror);
        DriverLine.probePageZeroTaken = true;
    }
}

// The line is drawn up to `end`, and the beam leaves the visible part.
void FinishVisiblePart(int32_t end) {
    if (PixelsDrawn < end) DrawUpTo(end);
    BeamPixel = kBeamInBlank;
}

// The two kinds of frame: without a listener, where everything below compiles to the plain
// driver, and with one, which is told of every instruction and may pause the frame.
struct NoListener {
    static constexpr bool kMayPause = false;
    void Starting() {}
    void Before(const uint8_t*) {}
    bool After(const uint8_t*, int32_t, RunStatus) { return false; }
};

struct Listening {
    static constexpr bool kMayPause = true;
    FrameListener& listener;
    void Starting() { listener.FrameStarting(); }
    void Before(const uint8_t* space) { listener.BeforeInstruction(space); }
    bool After(const uint8_t* space, int32_t pixel, RunStatus status) {
        return listener.AfterInstruction(space, pixel, status);
    }
};

constexpr int32_t kBlankPixel = -1;

// Executes the instruction at PC and counts its cycles off the timer; `pause` says whether the
// listener wants the frame paused after it.
template <class L>
inline RunStatus Execute(uint8_t* space, L& listener, int32_t pixel, bool& pause) {
    listener.Before(space);
    const RunStatus status = ExecuteInstruction(space);
    AdvanceTimer(space, static_cast<uint8_t>(InstructionCycles));
    pause = listener.After(space, pixel, status);
    return status;
}

// What the blank returns when it is over and the visible part comes next: 0, or StatusPaused
// when the listener asked for a pause after the last instruction.
template <class L>
inline RunStatus BlankOver(bool pause) {
    if constexpr (L::kMayPause) {
        if (pause) {
            Paused.point = PausePoint::BeforeVisiblePart;
            return StatusPaused;
        }
    }
    return 0;
}

// The line and the frame, in two instantiations each. With a listener, a frame can pause after
// any instruction and continue from there: Paused says where.
template <class L>
RunStatus RunHorizontalBlankWith(uint8_t* space, L& listener) {
    BeamPixel = kBeamInBlank;
    int32_t executed = 0;
    if constexpr (L::kMayPause) {
        if (Paused.point == PausePoint::InBlank) executed = Paused.blankInstructions;
        Paused = PausedFrame{};
    }
    RunStatus status = 0;
    bool pause = false;
    for (;;) {
        status = Execute(space, listener, kBlankPixel, pause);
        ++executed;
        if (status & kCpuHaltingStatus) break;
        // Unsigned, so that a count left negative by RSYNC ends the blank too, with a pixel
        // below 0 at which nothing runs.
        const int32_t e = PredictedEnd(space);
        if (static_cast<uint32_t>(e) >= static_cast<uint32_t>(kFirstVisibleCycle)) {
            NextInstructionPixel = PixelOfCycle(e);
            return BlankOver<L>(pause);
        }
        if (executed == kMostBlankInstructions) {
            NextInstructionPixel = -1;
            return BlankOver<L>(pause);
        }
        if constexpr (L::kMayPause) {
            if (pause) {
                Paused = {PausePoint::InBlank, executed, -1};
                return StatusPaused;
            }
        }
    }
    if (status & StatusWsync) HaltUntilLineEnd();
    if (!(status & kFrameEndingStatus)) {
        if (const RunStatus paused = BlankOver<L>(pause)) return paused;
    }
    return status;
}

template <class L>
RunStatus RunScanLineWith(uint8_t* space, L& listener) {
    PausePoint resume = PausePoint::None;
    if constexpr (L::kMayPause) resume = Paused.point;
    int32_t served = -1;
    if (resume == PausePoint::None || resume == PausePoint::InBlank) {
        if (resume == PausePoint::None) {
            WsyncHalt = false;
            BeginLineTiming();
        }
        const RunStatus blankStatus = RunHorizontalBlankWith(space, listener);
        if (blankStatus & (kFrameEndingStatus | StatusPaused)) return blankStatus;
    }
    if (resume == PausePoint::InVisiblePart) {
        served = Paused.served;
    } else {
        StartVisiblePart(space);
    }
    if constexpr (L::kMayPause) Paused = PausedFrame{};
    // The instructions run at rising pixels; a prediction at or before the pixel just served
    // (after RSYNC, or for an opcode of 0 table cycles) is not reached in this line. A WSYNC
    // halt leaves NextInstructionPixel at -1.
    // An instruction ending at cycle 76 stores in the line's last cycle: it runs in this line,
    // at pixel 160, after every pixel is drawn.
    while (NextInstructionPixel > served && NextInstructionPixel <= kVisiblePixels) {
        const int32_t pixel = NextInstructionPixel;
        if (probePixel < pixel) ServeProbeBefore(pixel);
        BeamPixel = pixel;
        bool pause = false;
        const RunStatus status = Execute(space, listener, pixel, pause);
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
        if constexpr (L::kMayPause) {
            if (pause) {
                Paused = {PausePoint::InVisiblePart, 0, served};
                return StatusPaused;
            }
        }
    }
    FinishVisiblePart(kVisiblePixels);
    KeepCopiesPastEdge();
    return WsyncHalt ? StatusWsync : 0;
}

// A frame with a listener, which continues a paused frame where it stopped.
RunStatus RunListenedFrame(uint8_t* space, uint8_t* const* rows, Listening& listener) {
    const bool continuing = Paused.point != PausePoint::None;
    if (!continuing) {
        listener.Starting();
        BeginFrame(space);
    }
    for (;;) {
        const RunStatus status = RunScanLineWith(space, listener);
        // The line is abandoned: its row keeps what it held, and the count what it reached.
        if (status & kFrameEndingStatus) return status;
        if (status & StatusPaused) return StatusPaused;
        if (FinishLine(space, rows)) return 0;
    }
}

}  // namespace

RunStatus RunHorizontalBlank(uint8_t* space) {
    NoListener none;
    return RunHorizontalBlankWith(space, none);
}

RunStatus RunScanLine(uint8_t* space) {
    NoListener none;
    return RunScanLineWith(space, none);
}

RunStatus RunFrame(uint8_t* space, uint8_t* const* rows) {
    return RunFrameOfLines<&RunScanLine>(space, rows);
}

RunStatus RunFrame(uint8_t* space, uint8_t* const* rows, FrameListener& listener) {
    Listening listening{listener};
    return RunListenedFrame(space, rows, listening);
}

void DrawUpToBeam() { DrawUpTo(BeamPixel); }

void DrawUpToBeamAhead(int32_t ahead) { DrawUpTo(std::min(BeamPixel + ahead, kVisiblePixels)); }

}  // namespace vexmor

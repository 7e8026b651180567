// The live debugger: breakpoints that stop the running machine right after the instruction that
// meets them, in the middle of a frame; steps by instruction, line and frame; edits of the
// registers, RAM and chip registers while stopped; and the frames kept for going back in time.
//
// It drives the one machine (core/machine) through RunFrame. A frame stopped mid-way stays
// paused in the driver (Paused, frame.h) until the debugger continues it; a plain RunFrame
// called meanwhile would abandon it, so while a debugger is in use every frame goes through it.
// With no breakpoint on, no listener and no step, a frame runs as the plain RunFrame (its own
// instantiation, paying nothing for the debugger).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/conditions.h"
#include "analysis/snapshot.h"
#include "analysis/trace.h"
#include "core/frame/frame.h"

namespace vexmor {

struct Breakpoint {
    std::string text;      // as the user wrote it
    ConditionTerms terms;  // all must hold after the same instruction
    bool enabled = true;
};

// Why a run or step came back.
enum class StopReason : uint8_t {
    FramesDone,  // the frames asked for ended; the machine stands between two frames
    Breakpoint,  // an enabled breakpoint held after an instruction
    Step,        // the step reached where it goes
    BadOpcode,   // a frame ended on an unimplemented opcode
    Nothing,     // nothing to do: no kept frame to go back to
};

// Where a run or step stopped. The beam: BeamLine, LineCycleCount and the pixel at which the
// last instruction acted (last.pixel, -1 in the horizontal blank).
struct DebugStop {
    StopReason reason = StopReason::Nothing;
    bool midFrame = false;        // the frame is paused after `last`; else between frames
    int breakpoint = -1;          // the index of the breakpoint that held, or -1
    uint32_t framesEnded = 0;     // frames that ended during the call
    RunStatus frameStatus = 0;    // how the last of them ended (as RunFrame returns)
    TracedInstruction last;       // the last instruction run: line, cycle, pixel, pc, registers
    std::size_t instruction = 0;  // instructions of the current frame run so far
};

// Stopped mid-frame, the lines above the beam are in the rows and the lines below still hold the
// frame before; the beam's line is drawn up to the stop (PixelsDrawn pixels of Line.pixels).
// This writes that part into its row (black while VBLANK is on), as the line's end will.
void DrawLineSoFar(uint8_t* const* rows);

// The memory one kept frame takes: its snapshot, with the cartridge RAM the scheme has.
std::size_t KeptFrameBytes(const MachineSnapshot& start);

class Debugger {
  public:
    static constexpr std::size_t kKeptFrames = 600;  // 10 seconds at 60 frames a second

    Debugger();
    ~Debugger();
    Debugger(const Debugger&) = delete;
    Debugger& operator=(const Debugger&) = delete;

    // ---- Breakpoints ----
    // Adds a breakpoint from its text (ParseConditionText); its index, or the error in words.
    std::optional<std::size_t> AddBreakpoint(std::string_view text, const SymbolTable* symbols,
                                             std::string& error);
    void RemoveBreakpoint(std::size_t index);
    void EnableBreakpoint(std::size_t index, bool on);
    const std::vector<Breakpoint>& Breakpoints() const { return breakpoints_; }

    // Also told of every instruction run through the debugger (the trace), or null. Given one,
    // every frame runs with a listener.
    void SetListener(FrameListener* listener) { listener_ = listener; }

    // ---- Running and stepping (the lines drawn go through rows, as in RunFrame) ----
    // Runs until `frames` frames have ended (a paused frame's end counts as one) or an enabled
    // breakpoint holds, or a frame ends on a bad opcode.
    DebugStop Run(uint32_t frames, uint8_t* const* rows);
    // Runs until the condition holds (as a breakpoint would) within `frames` frame ends; the
    // breakpoints stay out of it.
    DebugStop RunUntil(const ConditionTerms& terms, uint32_t frames, uint8_t* const* rows);
    // One instruction; if it ends the frame, the machine stands between frames.
    DebugStop StepInstruction(uint8_t* const* rows);
    // To the first instruction of the next line (or the frame's end); breakpoints stop it early.
    DebugStop StepLine(uint8_t* const* rows);
    // To the next frame's start; breakpoints stop it early.
    DebugStop StepFrame(uint8_t* const* rows);
    // True while a frame is paused after an instruction.
    bool MidFrame() const;
    // The last stop, as the last call returned it.
    const DebugStop& LastStop() const { return stop_; }

    // ---- Edits while stopped (or between frames) ----
    // Each sets Edited and drops the kept frames after the current one: a new timeline.
    // A, X, Y, S or P (letters in either case); false for another letter.
    bool SetCpuRegister(char which, uint8_t value);
    void SetFlag(uint8_t flag, bool on);  // a bit of P: FlagC ... FlagN
    void SetPc(uint16_t pc);
    // A RAM byte, 80h-FFh; false elsewhere.
    bool SetRam(unsigned address, uint8_t value);
    // A TIA write register (00h-2Ch) or RIOT register (280h-29Fh) written through the bus at the
    // stop's beam position, as a store by the program ending there would (RESP0 places player 0
    // there). WSYNC and RSYNC, which halt or restart the processor's line, are refused: false.
    bool WriteChipRegister(unsigned address, uint8_t value);
    // True after any edit, until ForgetMachine.
    bool Edited() const { return edited_; }

    // ---- Going back in time ----
    // Keeping on: the machine at the start of each frame that begins (with the controller input
    // it sees) goes into a ring of the last kKeptFrames.
    void KeepFrames(bool on);
    std::size_t KeptCount() const { return size_; }
    // The kept frame start k (0 the oldest), or null.
    const MachineSnapshot* KeptFrame(std::size_t k) const;
    // The kept frame that the machine is in (mid-frame) or ended last; -1 for none.
    std::ptrdiff_t CurrentKept() const { return next_ - 1; }
    // Back to the start of the frame the machine is in, or (between frames) of the one that ended
    // last; the picture is that of the frame before it, replayed.
    DebugStop StepBackFrame(uint8_t* const* rows);
    // Back to right after the first instruction of the line before the stop's line (of the frame
    // before, when the stop is on its frame's first line).
    DebugStop StepBackLine(uint8_t* const* rows);
    // Back to right after the instruction before the stop's.
    DebugStop StepBackInstruction(uint8_t* const* rows);
    // Runs kept frame k from its start to its end (its picture through rows); the machine then
    // stands after it, and running on from there with its next kept input gives the kept frames.
    DebugStop ShowKeptFrame(std::size_t k, uint8_t* const* rows);
    // Sets Controllers to the input the next kept frame saw; false at the newest frame.
    bool UseKeptInput();

    // A new cartridge or reset: the kept frames, the edited flag and any paused frame go; the
    // breakpoints stay.
    void ForgetMachine();

  private:
    class Watch;
    struct Kept;
    enum class Mode : uint8_t { Run, Instruction, ToNextLine, ToFrameEnd, Replay };
    DebugStop Go(Mode mode, uint32_t frames, const ConditionTerms* until, uint8_t* const* rows);
    void FrameBegins();
    void FrameEnded(std::size_t instructions);
    Kept& Slot(std::size_t k) const;
    void DropAfterCurrent();
    void NoteEdit();
    DebugStop ReplayStop(std::size_t k, std::size_t index, uint8_t* const* rows);
    DebugStop BetweenFrames(std::size_t k);
    std::vector<int32_t> LinesOf(std::size_t k, std::size_t count, uint8_t* const* rows);
    std::size_t InstructionsOf(std::size_t k, uint8_t* const* rows);

    std::vector<Breakpoint> breakpoints_;
    FrameListener* listener_ = nullptr;
    std::unique_ptr<Watch> watch_;
    DebugStop stop_;
    bool edited_ = false;
    bool keeping_ = false;
    std::vector<std::unique_ptr<Kept>> ring_;
    std::size_t head_ = 0;      // the ring's slot of kept frame 0
    std::size_t size_ = 0;      // kept frames
    std::ptrdiff_t next_ = 0;   // the kept index the next frame to begin takes
    std::size_t executed_ = 0;  // instructions of the current frame run so far
};

}  // namespace vexmor

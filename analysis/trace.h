// The frame's instruction trace: every instruction a frame executes, in order, with where the
// beam was, the registers it left and the register or RAM byte it stored or read.
//
// The trace is a FrameListener: RunFrame(space, rows, trace) records into it. The frame without
// a trace is a separate instantiation of the driver and pays nothing for it; the bus's notes of
// register accesses (bus.h) are the only help the trace needs from the plain frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/labels.h"
#include "core/frame/frame.h"
#include "core/machine/bus.h"

namespace vexmor {

enum class TracedAccess : uint8_t {
    None,
    Store,  // a store to a TIA or RIOT register, to RAM or to a TIA register's image
    Read,   // a load from a TIA read register (collision latch, input) or a RIOT register
};

struct TracedInstruction {
    int32_t line = 0;    // BeamLine
    int32_t cycle = 0;   // LineCycleCount when it ended
    int32_t pixel = -1;  // the pixel of the line at which it acted; -1 in the horizontal blank
    uint16_t pc = 0;     // its address as the 6507 held it
    // The bank the cartridge showed at pc when the instruction was fetched (for E0 the slice,
    // for 3F the 2 KB bank, kRamBank plus the page in cartridge RAM; see ShownBank); kNoBank
    // for a 2K or 4K image and below 1000h.
    int16_t bank = kNoBank;
    std::array<uint8_t, 3> bytes{};             // opcode and operand bytes; length from the opcode
    uint8_t A = 0, X = 0, Y = 0, S = 0, P = 0;  // as it left them
    TracedAccess access = TracedAccess::None;
    uint16_t address = 0;  // of the access: 13 bits as the instruction formed it
    uint8_t value = 0;     // the byte stored or read
    RunStatus status = 0;  // its RunStatus: StatusWsync, StatusVsync, StatusBrk, StatusBadOpcode...
};

// Records one instruction as the frame runs it: Before takes its address, bank and bytes before
// it runs, After the beam, registers and access it left. Shared by the trace and the debugger.
// The bus's notes of the last register access are as the plain frame leaves them.
class InstructionRecorder {
  public:
    void Before(const uint8_t* space);
    // The instruction that just ran, complete.
    const TracedInstruction& After(const uint8_t* space, int32_t pixel, RunStatus status);
    const TracedInstruction& Last() const { return next_; }

  private:
    TracedInstruction next_;
    unsigned operandAddress_ = 0;
    RegisterAccess lastRead_;
    RegisterAccess lastWrite_;
};

class InstructionTrace : public FrameListener {
  public:
    // Room for `capacity` instructions, taken now: recording never allocates. The default holds
    // the largest frame the driver allows.
    explicit InstructionTrace(std::size_t capacity = kMostFrameInstructions);

    // The instructions of the last frame (or of the frame so far, while it is paused).
    const std::vector<TracedInstruction>& Instructions() const { return entries_; }
    // True when the frame executed more instructions than the capacity: recording stopped there.
    bool Full() const { return full_; }
    std::size_t Capacity() const { return capacity_; }

    void FrameStarting() override;
    void BeforeInstruction(const uint8_t* space) override;
    bool AfterInstruction(const uint8_t* space, int32_t pixel, RunStatus status) override;

  private:
    std::vector<TracedInstruction> entries_;
    std::size_t capacity_;
    bool full_ = false;
    InstructionRecorder recorder_;
};

// The header line of the trace's text, and one instruction as a line of it: line, cycle, pixel
// (or -), address, bytes, the instruction, A=xx X=xx Y=xx S=xx P=xx, and the store or read
// (COLUBK<-2E, INTIM->2C, 0085<-01) if any, separated by spaces. An instruction fetched from a
// bank has the bank before its address, in decimal (1:F123), one from cartridge RAM the page
// after an R (R3:F123); the header of a bank-switched cartridge's trace leaves room for one
// digit. Given labels, the address is written as the program writes it and the instruction with
// the labels of its bank.
std::string TraceHeader(bool banked = false);
std::string FormatTracedInstruction(const TracedInstruction& entry,
                                    const Labels* symbols = nullptr);
// The instruction's address alone, with its bank as the trace's line shows it (F123, 1:F123):
// with labels as the program writes it (Labels::Shown), else as the 6507 held it.
std::string TracedAddressText(const TracedInstruction& entry, const Labels* symbols = nullptr);
// The store or read alone, as the trace's line ends with it; empty for an instruction with none.
std::string TracedAccessText(const TracedInstruction& entry, const Labels* symbols = nullptr);

}  // namespace vexmor

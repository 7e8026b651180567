// The 6507: the documented 6502 instruction set plus the two-byte no-op 83h, run one whole
// instruction at a time through a 256-entry handler table, with cycle accounting. On request
// the stable undocumented opcodes of the NMOS chip run too.
#pragma once

#include <array>
#include <cstdint>

#include "core/machine/machine.h"

namespace vexmor {

// Cycles charged by the instruction being executed. A handler adds its base cycles before
// anything else, so a TIA or RIOT register reached during the instruction sees the full count.
extern int32_t InstructionCycles;

// A handler runs the instruction whose opcode stands at address a (PC AND 1FFFh).
using OpcodeHandler = void (*)(uint8_t* space, unsigned a);

// The tables in use, filled from the one opcode map for the choice below. They are plain
// arrays rather than pointers to one of two tables, so dispatch and prediction cost the same
// whichever is chosen; only SetUndocumentedOpcodes writes them.
extern std::array<OpcodeHandler, 256> OpcodeHandlerTable;
// Base cycles of every opcode, without page-crossing and branch extras; 0 when undefined.
extern std::array<uint8_t, 256> BaseCycleTable;

// The handler of the opcode values that this processor does not implement: all 104 outside
// the documented set and 83h by default, the twelve that halt the NMOS chip (02h, 12h, ...
// F2h) always.
void UndefinedOpcode(uint8_t* space, unsigned a);

// What an undocumented opcode does. Stop (the default) reports it as a bad opcode, which tells
// a developer that the program leans on behaviour outside the datasheet; 83h then is the
// two-byte no-op. Run executes the stable undocumented opcodes as the NMOS chip does, 83h
// included (SAX (zp,X)). The choice belongs to the front end, like the cartridge it loads:
// PowerOnState leaves it as it is.
enum class UndocumentedOpcodes : uint8_t { Stop, Run };
void SetUndocumentedOpcodes(UndocumentedOpcodes choice);
UndocumentedOpcodes UndocumentedOpcodeChoice();

// Executes the one instruction at PC and adds its cycles to LineCycleCount.
inline RunStatus ExecuteInstruction(uint8_t* space) {
    InstructionStatus = 0;
    InstructionCycles = 0;
    const unsigned a = Cpu.PC & kAddressMask;
    OpcodeHandlerTable[space[a]](space, a);
    LineCycleCount += InstructionCycles;
    return InstructionStatus;
}

// Puts the CPU's own state (registers, cycle count) back to its program-start values.
void PowerOnCpu();

}  // namespace vexmor

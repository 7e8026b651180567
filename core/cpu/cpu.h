// The 6507: the documented 6502 instruction set plus the two-byte no-op 83h, run one whole
// instruction at a time through a 256-entry handler table, with cycle accounting.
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

extern const std::array<OpcodeHandler, 256> OpcodeHandlerTable;
// Base cycles of every opcode, without page-crossing and branch extras; 0 when undefined.
extern const std::array<uint8_t, 256> BaseCycleTable;

// The handler of the 104 opcode values that this processor does not implement.
void UndefinedOpcode(uint8_t* space, unsigned a);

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

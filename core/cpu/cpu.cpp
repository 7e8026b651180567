// Placeholder until the instruction set lands: every opcode is undefined.
#include "core/cpu/cpu.h"

namespace vexmor {

int32_t InstructionCycles = 0;

void UndefinedOpcode(uint8_t*, unsigned) { InstructionStatus = StatusBadOpcode; }

const std::array<OpcodeHandler, 256> OpcodeHandlerTable = [] {
    std::array<OpcodeHandler, 256> table{};
    table.fill(&UndefinedOpcode);
    return table;
}();
const std::array<uint8_t, 256> BaseCycleTable{};

void PowerOnCpu() {
    Cpu = CpuRegisters{};
    InstructionCycles = 0;
}

}  // namespace vexmor

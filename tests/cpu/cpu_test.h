// Runs instructions placed straight into the address space, one at a time.
#pragma once

#include <vector>

#include "core/cpu/cpu.h"
#include "tests/support/test_support.h"

namespace vexmor::test {

// The bits of P by their letters, as the cases write them.
inline constexpr uint8_t N = FlagN, V = FlagV, B = FlagB, D = FlagD, I = FlagI, Z = FlagZ,
                         C = FlagC;

class CpuTest : public MachineTest {
  protected:
    // Puts the bytes at `at`, points PC there and executes one instruction.
    static RunStatus RunAt(unsigned at, const std::vector<uint8_t>& bytes) {
        Cpu.PC = static_cast<uint16_t>(at);
        for (const uint8_t byte : bytes) AddressSpace[at++ & kAddressMask] = byte;
        return ExecuteInstruction(AddressSpace);
    }
};

}  // namespace vexmor::test

// Branches, jumps, subroutine calls and returns, BRK and RTI, the stack in page zero, the flag
// instructions and the two no-operations.
#include <array>
#include <cstring>

#include "tests/cpu/cpu_test.h"

namespace vexmor::test {
namespace {

using ControlFlow = CpuTest;

TEST_F(ControlFlow, EachBranchTestsItsOwnFlag) {
    const struct {
        uint8_t opcode;
        uint8_t flag;
        bool takenWhenSet;
    } branches[] = {
        {0x10, FlagN, false}, {0x30, FlagN, true},  // BPL, BMI
        {0x50, FlagV, false}, {0x70, FlagV, true},  // BVC, BVS
        {0x90, FlagC, false}, {0xB0, FlagC, true},  // BCC, BCS
        {0xD0, FlagZ, false}, {0xF0, FlagZ, true},  // BNE, BEQ
    };
    for (const auto& branch : branches) {
        // Only the branch's own flag set, then every flag but that one.
        for (const bool flagSet : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "opcode " << std::hex << int{branch.opcode}
                                              << (flagSet ? " flag set" : " flag clear"));
            Cpu.P = flagSet ? branch.flag : static_cast<uint8_t>(~branch.flag);
            RunAt(0x10F0, {branch.opcode, 0x08});
            const bool taken = flagSet == branch.takenWhenSet;
            EXPECT_EQ(Cpu.PC, taken ? 0x10FA : 0x10F2);
            EXPECT_EQ(InstructionCycles, taken ? 3 : 2);
        }
    }
}

TEST_F(ControlFlow, ATakenBranchPaysOneMoreCycleForAnotherPage) {
    const struct {
        const char* name;
        unsigned at;
        uint8_t offset;
        uint16_t wantPC;
        int32_t wantCycles;
    } cases[] = {
        {"forward into the next page", 0x10F0, 0x20, 0x1112, 4},
        {"backward into the previous page", 0x1105, 0xF0, 0x10F7, 4},
        {"to itself", 0x1000, 0xFE, 0x1000, 3},
        {"from the end of a page into the page of the next instruction", 0x10FE, 0x00, 0x1100, 3},
        {"below 0000h: stored unreduced", 0x0000, 0xFC, 0xFFFE, 4},
        {"past 1FFFh: stored unreduced", 0x1FFE, 0x10, 0x2010, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cpu.P = 0;
        RunAt(c.at, {0xD0, c.offset});  // BNE
        EXPECT_EQ(Cpu.PC, c.wantPC);
        EXPECT_EQ(InstructionCycles, c.wantCycles);
    }
}

TEST_F(ControlFlow, AnUnreducedTargetFetchesFromItsLow13Bits) {
    Poke(0x1FFE, {0xA9, 0x77});   // LDA #77h
    RunAt(0x0000, {0xD0, 0xFC});  // BNE to FFFEh
    ExecuteInstruction(AddressSpace);
    EXPECT_EQ(Cpu.A, 0x77);
    EXPECT_EQ(Cpu.PC, 0x0000);  // FFFEh + 2, modulo 10000h
}

TEST_F(ControlFlow, JumpsStoreThirteenBitAddresses) {
    RunAt(0x1000, {0x4C, 0x34, 0xF2});  // JMP F234h
    EXPECT_EQ(Cpu.PC, 0x1234);
    EXPECT_EQ(InstructionCycles, 3);

    Poke(0x10FF, {0x78, 0xF6});
    RunAt(0x1000, {0x6C, 0xFF, 0xF0});  // JMP (F0FFh), the pointer at 10FFh
    EXPECT_EQ(Cpu.PC, 0x1678);
    EXPECT_EQ(InstructionCycles, 5);
}

TEST_F(ControlFlow, JsrPushesItsLastByteAndRtsReturnsPastIt) {
    Cpu.S = 0xFF;
    RunAt(0x1234, {0x20, 0x00, 0xF5});  // JSR F500h
    EXPECT_EQ(AddressSpace[0xFF], 0x12);
    EXPECT_EQ(AddressSpace[0xFE], 0x36);
    EXPECT_EQ(Cpu.S, 0xFD);
    EXPECT_EQ(Cpu.PC, 0x1500);
    EXPECT_EQ(InstructionCycles, 6);

    RunAt(0x1500, {0x60});  // RTS
    EXPECT_EQ(Cpu.PC, 0x1237);
    EXPECT_EQ(Cpu.S, 0xFF);
    EXPECT_EQ(InstructionCycles, 6);
}

TEST_F(ControlFlow, TheStackWrapsWithinPageZero) {
    Cpu.S = 0x00;
    RunAt(0x1234, {0x20, 0x00, 0x15});  // JSR 1500h
    EXPECT_EQ(AddressSpace[0x00], 0x12);
    EXPECT_EQ(AddressSpace[0xFF], 0x36);
    EXPECT_EQ(Cpu.S, 0xFE);
    RunAt(0x1500, {0x60});  // RTS
    EXPECT_EQ(Cpu.PC, 0x1237);
    EXPECT_EQ(Cpu.S, 0x00);

    Cpu.S = 0xFF;
    AddressSpace[0x00] = 0x00;
    RunAt(0x1000, {0x68});  // PLA
    EXPECT_EQ(Cpu.S, 0x00);
    EXPECT_EQ(Cpu.P, FlagZ);
}

TEST_F(ControlFlow, ReturnsStoreThirteenBitAddresses) {
    Cpu.S = 0xFD;
    Poke(0xFE, {0xFF, 0xF4});
    RunAt(0x1000, {0x60});  // RTS to F4FFh + 1
    EXPECT_EQ(Cpu.PC, 0x1500);
    EXPECT_EQ(Cpu.S, 0xFF);

    Cpu.S = 0xFC;
    Poke(0xFD, {0x24, 0x34, 0xF2});
    RunAt(0x1000, {0x40});  // RTI to F234h
    EXPECT_EQ(Cpu.PC, 0x1234);
    EXPECT_EQ(Cpu.P, 0x24);
    EXPECT_EQ(Cpu.S, 0xFF);
}

TEST_F(ControlFlow, BrkPushesPUnchangedAndRtiRestoresIt) {
    for (const uint8_t p : {uint8_t{0x00}, uint8_t{0xE5}}) {
        SCOPED_TRACE(::testing::Message() << "P " << std::hex << int{p});
        PowerOnState();
        Poke(kBreakVector, {0x00, 0xF0});
        Cpu.S = 0xFF;
        Cpu.P = p;
        EXPECT_EQ(RunAt(0x1200, {0x00}), StatusBrk);
        EXPECT_EQ(AddressSpace[0xFF], 0x12);
        EXPECT_EQ(AddressSpace[0xFE], 0x02);
        EXPECT_EQ(AddressSpace[0xFD], p);
        EXPECT_EQ(Cpu.S, 0xFC);
        EXPECT_EQ(Cpu.P, p | FlagB);
        EXPECT_EQ(Cpu.PC, 0xF000);  // the vector as read
        EXPECT_EQ(InstructionCycles, 7);

        EXPECT_EQ(RunAt(0x1000, {0x40}), 0u);  // RTI
        EXPECT_EQ(Cpu.P, p);
        EXPECT_EQ(Cpu.PC, 0x1202);
        EXPECT_EQ(Cpu.S, 0xFF);
        EXPECT_EQ(InstructionCycles, 6);
    }
}

TEST_F(ControlFlow, PushesAndPullsRestoreEveryBit) {
    Cpu.S = 0xF0;
    Cpu.P = 0x3C;           // B and bit 5 among them
    RunAt(0x1000, {0x08});  // PHP
    EXPECT_EQ(AddressSpace[0xF0], 0x3C);
    EXPECT_EQ(Cpu.S, 0xEF);
    EXPECT_EQ(InstructionCycles, 3);
    Cpu.P = 0x00;
    RunAt(0x1000, {0x28});  // PLP
    EXPECT_EQ(Cpu.P, 0x3C);
    EXPECT_EQ(Cpu.S, 0xF0);
    EXPECT_EQ(InstructionCycles, 4);

    Cpu.A = 0x80;
    RunAt(0x1000, {0x48});  // PHA
    EXPECT_EQ(AddressSpace[0xF0], 0x80);
    EXPECT_EQ(Cpu.S, 0xEF);
    EXPECT_EQ(InstructionCycles, 3);
    Cpu.A = 0x00;
    Cpu.P = FlagZ;
    RunAt(0x1000, {0x68});  // PLA
    EXPECT_EQ(Cpu.A, 0x80);
    EXPECT_EQ(Cpu.P, FlagN);
    EXPECT_EQ(Cpu.S, 0xF0);
    EXPECT_EQ(InstructionCycles, 4);
}

TEST_F(ControlFlow, FlagInstructionsChangeOneBit) {
    const struct {
        uint8_t opcode;
        uint8_t flag;
        bool set;
    } cases[] = {
        {0x18, FlagC, false}, {0x38, FlagC, true},  // CLC, SEC
        {0x58, FlagI, false}, {0x78, FlagI, true},  // CLI, SEI
        {0xB8, FlagV, false},                       // CLV
        {0xD8, FlagD, false}, {0xF8, FlagD, true},  // CLD, SED
    };
    for (const auto& c : cases) {
        for (const uint8_t p : {uint8_t{0x00}, uint8_t{0xFF}}) {
            SCOPED_TRACE(::testing::Message()
                         << "opcode " << std::hex << int{c.opcode} << " P " << int{p});
            Cpu.P = p;
            RunAt(0x1000, {c.opcode});
            EXPECT_EQ(Cpu.P, c.set ? (p | c.flag) : (p & ~c.flag));
            EXPECT_EQ(Cpu.PC, 0x1001);
        }
    }
}

TEST_F(ControlFlow, NoOperationsChangeNothingButPC) {
    for (const uint8_t opcode : {uint8_t{0xEA}, uint8_t{0x83}}) {
        SCOPED_TRACE(::testing::Message() << "opcode " << std::hex << int{opcode});
        PowerOnState();
        Poke(0x1000, {opcode, 0x02});
        Poke(0x02, {0x5A});
        Cpu = CpuRegisters{.A = 0x11, .X = 0x22, .Y = 0x33, .P = 0xA5, .S = 0x02, .PC = 0x1000};
        std::array<uint8_t, kAddressSpaceSize> memory;
        std::memcpy(memory.data(), AddressSpace, memory.size());

        EXPECT_EQ(ExecuteInstruction(AddressSpace), 0u);
        EXPECT_EQ(Cpu.PC, opcode == 0x83 ? 0x1002 : 0x1001);
        EXPECT_EQ(Cpu.A, 0x11);
        EXPECT_EQ(Cpu.X, 0x22);
        EXPECT_EQ(Cpu.Y, 0x33);
        EXPECT_EQ(Cpu.P, 0xA5);
        EXPECT_EQ(Cpu.S, 0x02);
        EXPECT_EQ(std::memcmp(memory.data(), AddressSpace, memory.size()), 0);
    }
}

TEST_F(ControlFlow, ExecuteInstructionAddsEachInstructionsCyclesToTheLine) {
    LineCycleCount = 10;
    Poke(0x1000, {0xA9, 0x01, 0x8D, 0x80, 0x00});  // LDA #01h, STA 0080h
    Cpu.PC = 0x1000;
    ExecuteInstruction(AddressSpace);
    ExecuteInstruction(AddressSpace);
    EXPECT_EQ(LineCycleCount, 16);
}

}  // namespace
}  // namespace vexmor::test

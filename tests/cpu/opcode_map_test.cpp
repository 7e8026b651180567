// Holds every one of the 256 opcode values to the datasheet: its instruction and addressing
// mode, how far it moves PC, the cycles it charges with and without a page crossing, and whether
// it is implemented at all. The expected grids are written out here from the opcode map, not
// taken from the processor's own tables.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "tests/cpu/cpu_test.h"

namespace vexmor::test {
namespace {

// Instruction and mode; "NOP imm" is 83h, the two-byte no-op.
// clang-format off
constexpr std::array<std::string_view, 256> kMap = {
//  _0/_8      _1/_9      _2/_A      _3/_B      _4/_C      _5/_D      _6/_E      _7/_F
    "BRK imp", "ORA izx", "---",     "---",     "---",     "ORA zp",  "ASL zp",  "---",      // 0_
    "PHP imp", "ORA imm", "ASL acc", "---",     "---",     "ORA abs", "ASL abs", "---",
    "BPL rel", "ORA izy", "---",     "---",     "---",     "ORA zpx", "ASL zpx", "---",      // 1_
    "CLC imp", "ORA aby", "---",     "---",     "---",     "ORA abx", "ASL abx", "---",
    "JSR abs", "AND izx", "---",     "---",     "BIT zp",  "AND zp",  "ROL zp",  "---",      // 2_
    "PLP imp", "AND imm", "ROL acc", "---",     "BIT abs", "AND abs", "ROL abs", "---",
    "BMI rel", "AND izy", "---",     "---",     "---",     "AND zpx", "ROL zpx", "---",      // 3_
    "SEC imp", "AND aby", "---",     "---",     "---",     "AND abx", "ROL abx", "---",
    "RTI imp", "EOR izx", "---",     "---",     "---",     "EOR zp",  "LSR zp",  "---",      // 4_
    "PHA imp", "EOR imm", "LSR acc", "---",     "JMP abs", "EOR abs", "LSR abs", "---",
    "BVC rel", "EOR izy", "---",     "---",     "---",     "EOR zpx", "LSR zpx", "---",      // 5_
    "CLI imp", "EOR aby", "---",     "---",     "---",     "EOR abx", "LSR abx", "---",
    "RTS imp", "ADC izx", "---",     "---",     "---",     "ADC zp",  "ROR zp",  "---",      // 6_
    "PLA imp", "ADC imm", "ROR acc", "---",     "JMP ind", "ADC abs", "ROR abs", "---",
    "BVS rel", "ADC izy", "---",     "---",     "---",     "ADC zpx", "ROR zpx", "---",      // 7_
    "SEI imp", "ADC aby", "---",     "---",     "---",     "ADC abx", "ROR abx", "---",
    "---",     "STA izx", "---",     "NOP imm", "STY zp",  "STA zp",  "STX zp",  "---",      // 8_
    "DEY imp", "---",     "TXA imp", "---",     "STY abs", "STA abs", "STX abs", "---",
    "BCC rel", "STA izy", "---",     "---",     "STY zpx", "STA zpx", "STX zpy", "---",      // 9_
    "TYA imp", "STA aby", "TXS imp", "---",     "---",     "STA abx", "---",     "---",
    "LDY imm", "LDA izx", "LDX imm", "---",     "LDY zp",  "LDA zp",  "LDX zp",  "---",      // A_
    "TAY imp", "LDA imm", "TAX imp", "---",     "LDY abs", "LDA abs", "LDX abs", "---",
    "BCS rel", "LDA izy", "---",     "---",     "LDY zpx", "LDA zpx", "LDX zpy", "---",      // B_
    "CLV imp", "LDA aby", "TSX imp", "---",     "LDY abx", "LDA abx", "LDX aby", "---",
    "CPY imm", "CMP izx", "---",     "---",     "CPY zp",  "CMP zp",  "DEC zp",  "---",      // C_
    "INY imp", "CMP imm", "DEX imp", "---",     "CPY abs", "CMP abs", "DEC abs", "---",
    "BNE rel", "CMP izy", "---",     "---",     "---",     "CMP zpx", "DEC zpx", "---",      // D_
    "CLD imp", "CMP aby", "---",     "---",     "---",     "CMP abx", "DEC abx", "---",
    "CPX imm", "SBC izx", "---",     "---",     "CPX zp",  "SBC zp",  "INC zp",  "---",      // E_
    "INX imp", "SBC imm", "NOP imp", "---",     "CPX abs", "SBC abs", "INC abs", "---",
    "BEQ rel", "SBC izy", "---",     "---",     "---",     "SBC zpx", "INC zpx", "---",      // F_
    "SED imp", "SBC aby", "---",     "---",     "---",     "SBC abx", "INC abx", "---",
};

constexpr std::array<int, 256> kCycles = {
//  _0 _1 _2 _3 _4 _5 _6 _7 _8 _9 _A _B _C _D _E _F
     7, 6, 0, 0, 0, 3, 5, 0, 3, 2, 2, 0, 0, 4, 6, 0,  // 0_
     2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 1_
     6, 6, 0, 0, 3, 3, 5, 0, 4, 2, 2, 0, 4, 4, 6, 0,  // 2_
     2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 3_
     6, 6, 0, 0, 0, 3, 5, 0, 3, 2, 2, 0, 3, 4, 6, 0,  // 4_
     2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 5_
     6, 6, 0, 0, 0, 3, 5, 0, 4, 2, 2, 0, 5, 4, 6, 0,  // 6_
     2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 7_
     0, 6, 0, 6, 3, 3, 3, 0, 2, 0, 2, 0, 4, 4, 4, 0,  // 8_
     2, 6, 0, 0, 4, 4, 4, 0, 2, 5, 2, 0, 0, 5, 0, 0,  // 9_
     2, 6, 2, 0, 3, 3, 3, 0, 2, 2, 2, 0, 4, 4, 4, 0,  // A_
     2, 5, 0, 0, 4, 4, 4, 0, 2, 4, 2, 0, 4, 4, 4, 0,  // B_
     2, 6, 0, 0, 3, 3, 5, 0, 2, 2, 2, 0, 4, 4, 6, 0,  // C_
     2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // D_
     2, 6, 0, 0, 3, 3, 5, 0, 2, 2, 2, 0, 4, 4, 6, 0,  // E_
     2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // F_
};
// clang-format on

// The reads marked "+": one more cycle when adding the index carries into the high byte.
const std::set<unsigned> kCrossingWithX = {0x1D, 0x3D, 0x5D, 0x7D, 0xBC, 0xBD, 0xDD, 0xFD};
const std::set<unsigned> kCrossingWithY = {0x11, 0x19, 0x31, 0x39, 0x51, 0x59, 0x71, 0x79,
                                           0xB1, 0xB9, 0xBE, 0xD1, 0xD9, 0xF1, 0xF9};

// Under Run: the cells outside the datasheet ("..." keeps the cell of kMap). 83h turns from
// the two-byte no-op into SAX (zp,X); JAM marks the twelve opcodes that halt the chip.
// clang-format off
constexpr std::array<std::string_view, 256> kRunMap = {
//  _0/_8      _1/_9      _2/_A      _3/_B      _4/_C      _5/_D      _6/_E      _7/_F
    "...",     "...",     "JAM",     "SLO izx", "NOP zp",  "...",     "...",     "SLO zp",  // 0_
    "...",     "...",     "...",     "ANC imm", "NOP abs", "...",     "...",     "SLO abs",
    "...",     "...",     "JAM",     "SLO izy", "NOP zpx", "...",     "...",     "SLO zpx", // 1_
    "...",     "...",     "NOP imp", "SLO aby", "NOP abx", "...",     "...",     "SLO abx",
    "...",     "...",     "JAM",     "RLA izx", "...",     "...",     "...",     "RLA zp",  // 2_
    "...",     "...",     "...",     "ANC imm", "...",     "...",     "...",     "RLA abs",
    "...",     "...",     "JAM",     "RLA izy", "NOP zpx", "...",     "...",     "RLA zpx", // 3_
    "...",     "...",     "NOP imp", "RLA aby", "NOP abx", "...",     "...",     "RLA abx",
    "...",     "...",     "JAM",     "SRE izx", "NOP zp",  "...",     "...",     "SRE zp",  // 4_
    "...",     "...",     "...",     "ALR imm", "...",     "...",     "...",     "SRE abs",
    "...",     "...",     "JAM",     "SRE izy", "NOP zpx", "...",     "...",     "SRE zpx", // 5_
    "...",     "...",     "NOP imp", "SRE aby", "NOP abx", "...",     "...",     "SRE abx",
    "...",     "...",     "JAM",     "RRA izx", "NOP zp",  "...",     "...",     "RRA zp",  // 6_
    "...",     "...",     "...",     "ARR imm", "...",     "...",     "...",     "RRA abs",
    "...",     "...",     "JAM",     "RRA izy", "NOP zpx", "...",     "...",     "RRA zpx", // 7_
    "...",     "...",     "NOP imp", "RRA aby", "NOP abx", "...",     "...",     "RRA abx",
    "NOP imm", "...",     "NOP imm", "SAX izx", "...",     "...",     "...",     "SAX zp",  // 8_
    "...",     "NOP imm", "...",     "ANE imm", "...",     "...",     "...",     "SAX abs",
    "...",     "...",     "JAM",     "SHA izy", "...",     "...",     "...",     "SAX zpy", // 9_
    "...",     "...",     "...",     "TAS aby", "SHY abx", "...",     "SHX aby", "SHA aby",
    "...",     "...",     "...",     "LAX izx", "...",     "...",     "...",     "LAX zp",  // A_
    "...",     "...",     "...",     "LXA imm", "...",     "...",     "...",     "LAX abs",
    "...",     "...",     "JAM",     "LAX izy", "...",     "...",     "...",     "LAX zpy", // B_
    "...",     "...",     "...",     "LAS aby", "...",     "...",     "...",     "LAX aby",
    "...",     "...",     "NOP imm", "DCP izx", "...",     "...",     "...",     "DCP zp",  // C_
    "...",     "...",     "...",     "SBX imm", "...",     "...",     "...",     "DCP abs",
    "...",     "...",     "JAM",     "DCP izy", "NOP zpx", "...",     "...",     "DCP zpx", // D_
    "...",     "...",     "NOP imp", "DCP aby", "NOP abx", "...",     "...",     "DCP abx",
    "...",     "...",     "NOP imm", "ISB izx", "...",     "...",     "...",     "ISB zp",  // E_
    "...",     "...",     "...",     "SBC imm", "...",     "...",     "...",     "ISB abs",
    "...",     "...",     "JAM",     "ISB izy", "NOP zpx", "...",     "...",     "ISB zpx", // F_
    "...",     "...",     "NOP imp", "ISB aby", "NOP abx", "...",     "...",     "ISB abx",
};

constexpr std::array<int, 256> kRunCycles = {  // the undocumented cells only
//  _0 _1 _2 _3 _4 _5 _6 _7 _8 _9 _A _B _C _D _E _F
     0, 0, 0, 8, 3, 0, 0, 5, 0, 0, 0, 2, 4, 0, 0, 6,  // 0_
     0, 0, 0, 8, 4, 0, 0, 6, 0, 0, 2, 7, 4, 0, 0, 7,  // 1_
     0, 0, 0, 8, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 6,  // 2_
     0, 0, 0, 8, 4, 0, 0, 6, 0, 0, 2, 7, 4, 0, 0, 7,  // 3_
     0, 0, 0, 8, 3, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 6,  // 4_
     0, 0, 0, 8, 4, 0, 0, 6, 0, 0, 2, 7, 4, 0, 0, 7,  // 5_
     0, 0, 0, 8, 3, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 6,  // 6_
     0, 0, 0, 8, 4, 0, 0, 6, 0, 0, 2, 7, 4, 0, 0, 7,  // 7_
     2, 0, 2, 6, 0, 0, 0, 3, 0, 2, 0, 2, 0, 0, 0, 4,  // 8_
     0, 0, 0, 6, 0, 0, 0, 4, 0, 0, 0, 5, 5, 0, 5, 5,  // 9_
     0, 0, 0, 6, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 4,  // A_
     0, 0, 0, 5, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 4,  // B_
     0, 0, 2, 8, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 6,  // C_
     0, 0, 0, 8, 4, 0, 0, 6, 0, 0, 2, 7, 4, 0, 0, 7,  // D_
     0, 0, 2, 8, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 6,  // E_
     0, 0, 0, 8, 4, 0, 0, 6, 0, 0, 2, 7, 4, 0, 0, 7,  // F_
};
// clang-format on

const std::set<unsigned> kRunCrossingWithX = {0x1C, 0x3C, 0x5C, 0x7C, 0xDC, 0xFC};
const std::set<unsigned> kRunCrossingWithY = {0xB3, 0xBB, 0xBF};

std::string_view Instruction(unsigned op) { return kMap[op].substr(0, 3); }
std::string_view Mode(unsigned op) { return kMap[op].substr(4); }
bool Undefined(unsigned op) { return kMap[op] == "---"; }

int Length(std::string_view mode) {
    if (mode == "imp" || mode == "acc") return 1;
    if (mode == "abs" || mode == "abx" || mode == "aby" || mode == "ind") return 3;
    return 2;
}

// JMP, JSR, RTS, RTI and BRK take PC from elsewhere.
bool Jumps(std::string_view instruction) {
    return instruction == "JMP" || instruction == "JSR" || instruction == "RTS" ||
           instruction == "RTI" || instruction == "BRK";
}

using Memory = std::array<uint8_t, kAddressSpaceSize>;
Memory Snapshot() {
    Memory memory;
    std::memcpy(memory.data(), AddressSpace, memory.size());
    return memory;
}

using OpcodeMap = CpuTest;

struct Outcome {
    uint16_t pc;
    int32_t cycles;
    RunStatus status;
};

// Runs `opcode` at 1000h with operand bytes C0h 00h. With X or Y at C0h the indexed modes of
// that register cross a page; either way every data access lands in RAM: C0h, 80h (C0h + C0h
// within page zero), 00C0h or 0180h, and both pointers (at 80h and C0h) hold 00C0h.
Outcome RunOpcode(uint8_t opcode, uint8_t x, uint8_t y, uint8_t p) {
    PowerOnState();
    Poke(0x1000, {opcode, 0xC0, 0x00});
    Poke(0x80, {0xC0, 0x00});
    Poke(0xC0, {0xC0, 0x00});
    Cpu = CpuRegisters{.A = 0x00, .X = x, .Y = y, .P = p, .S = 0xFF, .PC = 0x1000};
    const RunStatus status = ExecuteInstruction(AddressSpace);
    EXPECT_EQ(LineCycleCount, InstructionCycles) << "the line is charged what the opcode charged";
    return {Cpu.PC, InstructionCycles, status};
}

TEST_F(OpcodeMap, BaseCycleTableMatchesTheDatasheet) {
    EXPECT_EQ(std::count(kMap.begin(), kMap.end(), "---"), 104);
    for (unsigned op = 0; op < 256; ++op) {
        SCOPED_TRACE(::testing::Message() << "opcode " << std::hex << op);
        EXPECT_EQ(BaseCycleTable[op], kCycles[op]);
    }
}

TEST_F(OpcodeMap, EveryOpcodeAdvancesAndChargesAsTheDatasheetSays) {
    for (unsigned op = 0; op < 256; ++op) {
        SCOPED_TRACE(::testing::Message() << "opcode " << std::hex << op << " " << kMap[op]);
        const auto opcode = static_cast<uint8_t>(op);
        const int cycles = kCycles[opcode];

        if (Undefined(op)) {
            PowerOnState();
            Poke(0x1000, {opcode, 0xC0, 0x00});
            Cpu = CpuRegisters{.A = 0x11, .X = 0x22, .Y = 0x33, .P = 0xC3, .S = 0xF0, .PC = 0x1000};
            const Memory memory = Snapshot();

            for (int attempt = 0; attempt < 2; ++attempt) {
                EXPECT_EQ(ExecuteInstruction(AddressSpace), StatusBadOpcode);
                EXPECT_EQ(InstructionCycles, 0);
                EXPECT_EQ(LineCycleCount, 0);
                EXPECT_EQ(Cpu.PC, 0x1000);
            }
            EXPECT_EQ(Cpu.A, 0x11);
            EXPECT_EQ(Cpu.X, 0x22);
            EXPECT_EQ(Cpu.Y, 0x33);
            EXPECT_EQ(Cpu.P, 0xC3);
            EXPECT_EQ(Cpu.S, 0xF0);
            EXPECT_TRUE(memory == Snapshot());
            continue;
        }

        if (Mode(op) == "rel") {
            // Of N, V, C and Z all clear and all set, one fails the condition and one holds it;
            // taken, the offset C0h goes back from 1002h to 0FC2h, into another page.
            const Outcome clear = RunOpcode(opcode, 0x00, 0x00, 0x00);
            const Outcome set = RunOpcode(opcode, 0x00, 0x00, 0xFF);
            const Outcome& notTaken = clear.pc == 0x1002 ? clear : set;
            const Outcome& taken = clear.pc == 0x1002 ? set : clear;
            EXPECT_EQ(notTaken.pc, 0x1002);
            EXPECT_EQ(notTaken.cycles, cycles);
            EXPECT_EQ(taken.pc, 0x0FC2);
            EXPECT_EQ(taken.cycles, cycles + 2);
            continue;
        }

        const Outcome straight = RunOpcode(opcode, 0x00, 0x00, 0x00);
        EXPECT_EQ(straight.cycles, cycles);
        EXPECT_EQ(straight.status, opcode == 0x00 ? StatusBrk : 0u);
        if (!Jumps(Instruction(op))) {
            EXPECT_EQ(straight.pc, 0x1000 + Length(Mode(op)));
        }
        EXPECT_EQ(RunOpcode(opcode, 0xC0, 0x00, 0x00).cycles,
                  cycles + (kCrossingWithX.count(op) ? 1 : 0));
        EXPECT_EQ(RunOpcode(opcode, 0x00, 0xC0, 0x00).cycles,
                  cycles + (kCrossingWithY.count(op) ? 1 : 0));
    }
}

// Under Run every opcode but the twelve that halt the chip has a handler: the documented ones
// as before, the others with their own length, cycles and page-crossing extra.
TEST_F(OpcodeMap, UnderRunEveryUndocumentedOpcodeAdvancesAndCharges) {
    SetUndocumentedOpcodes(UndocumentedOpcodes::Run);
    for (unsigned op = 0; op < 256; ++op) {
        if (kRunMap[op] == "...") {
            EXPECT_EQ(BaseCycleTable[op], kCycles[op]) << "opcode " << std::hex << op;
            continue;
        }
        SCOPED_TRACE(::testing::Message() << "opcode " << std::hex << op << " " << kRunMap[op]);
        const auto opcode = static_cast<uint8_t>(op);
        const int cycles = kRunCycles[op];
        EXPECT_EQ(BaseCycleTable[op], cycles);
        if (kRunMap[op] == "JAM") {
            const Outcome jam = RunOpcode(opcode, 0x00, 0x00, 0x00);
            EXPECT_EQ(jam.status, StatusBadOpcode);
            EXPECT_EQ(jam.pc, 0x1000);
            EXPECT_EQ(jam.cycles, 0);
            continue;
        }
        const Outcome straight = RunOpcode(opcode, 0x00, 0x00, 0x00);
        EXPECT_EQ(straight.status, 0u);
        EXPECT_EQ(straight.cycles, cycles);
        EXPECT_EQ(straight.pc, 0x1000 + Length(kRunMap[op].substr(4)));
        EXPECT_EQ(RunOpcode(opcode, 0xC0, 0x00, 0x00).cycles,
                  cycles + (kRunCrossingWithX.count(op) ? 1 : 0));
        EXPECT_EQ(RunOpcode(opcode, 0x00, 0xC0, 0x00).cycles,
                  cycles + (kRunCrossingWithY.count(op) ? 1 : 0));
    }
    EXPECT_EQ(std::count(kRunMap.begin(), kRunMap.end(), "JAM"), 12);
    SetUndocumentedOpcodes(UndocumentedOpcodes::Stop);
}

// 83h is the two-byte no-op under Stop and SAX (zp,X) under Run; the choice can go back and forth.
TEST_F(OpcodeMap, TheChoiceDecides83hAndTheUndefinedOpcodes) {
    for (const UndocumentedOpcodes choice :
         {UndocumentedOpcodes::Run, UndocumentedOpcodes::Stop, UndocumentedOpcodes::Run}) {
        SetUndocumentedOpcodes(choice);
        const bool run = choice == UndocumentedOpcodes::Run;
        SCOPED_TRACE(run ? "run" : "stop");
        EXPECT_EQ(UndocumentedOpcodeChoice(), choice);
        PowerOnState();
        Poke(0x90, {0xA0, 0x00});
        Cpu = CpuRegisters{.A = 0xF0, .X = 0x10, .S = 0xFF};
        EXPECT_EQ(RunAt(0x1000, {0x83, 0x80}), 0u);
        EXPECT_EQ(Cpu.PC, 0x1002);
        EXPECT_EQ(InstructionCycles, 6);
        EXPECT_EQ(AddressSpace[0xA0], run ? 0x10 : 0x00);
        EXPECT_EQ(RunAt(0x1000, {0xAB, 0x00}), run ? 0u : StatusBadOpcode);  // LXA #0
        EXPECT_EQ(BaseCycleTable[0xAB], run ? 2 : 0);
    }
    SetUndocumentedOpcodes(UndocumentedOpcodes::Stop);
}

bool IsMemoryOpcode(unsigned op) {
    static const std::set<std::string_view> modes = {"zp",  "zpx", "zpy", "abs",
                                                     "abx", "aby", "izx", "izy"};
    return !Undefined(op) && !Jumps(Instruction(op)) && modes.count(Mode(op));
}

bool IsStore(std::string_view instruction) {
    return instruction == "STA" || instruction == "STX" || instruction == "STY";
}

// The forms a memory instruction is compared with: the immediate one for a read, the accumulator
// or register one for a read-modify-write.
const std::map<std::string_view, uint8_t> kImmediateForm = {
    {"ORA", 0x09}, {"AND", 0x29}, {"EOR", 0x49}, {"ADC", 0x69}, {"SBC", 0xE9}, {"CMP", 0xC9},
    {"CPX", 0xE0}, {"CPY", 0xC0}, {"LDA", 0xA9}, {"LDX", 0xA2}, {"LDY", 0xA0},
};
const std::map<std::string_view, uint8_t> kRegisterForm = {
    {"ASL", 0x0A}, {"LSR", 0x4A}, {"ROL", 0x2A},
    {"ROR", 0x6A}, {"INC", 0xE8}, {"DEC", 0xCA},  // INX and DEX
};

// The registers after `instruction` has read m, starting from `start`.
CpuRegisters AfterReading(std::string_view instruction, uint8_t m, const CpuRegisters& start) {
    Cpu = start;
    if (instruction == "BIT") {
        Cpu.P = static_cast<uint8_t>((m & 0xC0) | ((start.A & m) == 0 ? FlagZ : 0) |
                                     (start.P & ~(FlagN | FlagV | FlagZ)));
        return Cpu;
    }
    EXPECT_TRUE(kImmediateForm.count(instruction));
    Poke(0x1F00, {kImmediateForm.at(instruction), m});
    Cpu.PC = 0x1F00;
    ExecuteInstruction(AddressSpace);
    return Cpu;
}

void ExpectSameRegisters(const CpuRegisters& actual, const CpuRegisters& expected) {
    EXPECT_EQ(actual.A, expected.A);
    EXPECT_EQ(actual.X, expected.X);
    EXPECT_EQ(actual.Y, expected.Y);
    EXPECT_EQ(actual.P, expected.P);
    EXPECT_EQ(actual.S, expected.S);
}

// Each memory instruction must reach the address its mode names and do what its immediate,
// accumulator or register form does with the byte found there. The operand bytes are 90h 00h,
// X = 45h and Y = 0Ah, so every mode names a different RAM byte holding a different value, and
// CPX and CPY come out differently.
TEST_F(OpcodeMap, EveryMemoryOpcodeUsesItsModeAndOperation) {
    const std::map<std::string_view, unsigned> address = {
        {"zp", 0x90},  {"zpx", 0xD5}, {"zpy", 0x9A}, {"abs", 0x90},
        {"abx", 0xD5}, {"aby", 0x9A}, {"izx", 0xB0}, {"izy", 0xCA},
    };
    const CpuRegisters start{.A = 0x35, .X = 0x45, .Y = 0x0A, .P = FlagC, .S = 0xFF};
    // Pointers: 90h holds 00C0h (plus Y: 00CAh), 90h + X holds 00B0h.
    auto setUp = [] {
        PowerOnState();
        Poke(0x90, {0xC0, 0x00});
        Poke(0xD5, {0xB0, 0x00});
        Poke(0x9A, {0x21});
        Poke(0xB0, {0x42});
        Poke(0xCA, {0x84});
    };

    int checked = 0;
    for (unsigned op = 0; op < 256; ++op) {
        if (!IsMemoryOpcode(op)) continue;
        const std::string_view instruction = Instruction(op);
        SCOPED_TRACE(::testing::Message() << "opcode " << std::hex << op << " " << kMap[op]);
        ++checked;
        const unsigned at = address.at(Mode(op));

        setUp();
        Poke(0x1000, {static_cast<uint8_t>(op), 0x90, 0x00});
        Memory expected = Snapshot();
        const uint8_t m = expected[at];
        Cpu = start;
        RunAt(0x1000, {static_cast<uint8_t>(op), 0x90, 0x00});
        const CpuRegisters after = Cpu;
        const Memory memory = Snapshot();

        if (IsStore(instruction)) {
            expected[at] = instruction == "STA"   ? start.A
                           : instruction == "STX" ? start.X
                                                  : start.Y;
            ExpectSameRegisters(after, start);
        } else if (kRegisterForm.count(instruction)) {
            const bool onX = instruction == "INC" || instruction == "DEC";
            setUp();
            Cpu = start;
            (onX ? Cpu.X : Cpu.A) = m;
            RunAt(0x1000, {kRegisterForm.at(instruction)});
            expected[at] = onX ? Cpu.X : Cpu.A;
            EXPECT_EQ(after.P, Cpu.P);
        } else {
            setUp();
            ExpectSameRegisters(after, AfterReading(instruction, m, start));
        }
        EXPECT_EQ(memory[at], expected[at]);
        EXPECT_TRUE(memory == expected) << "no other byte changes";
    }
    EXPECT_EQ(checked, 100);
}

// From the table of memory paths: the read-modify-writes other than ROR abs,X, and CPX and CPY
// in zp and abs, work on the array byte itself; ADC (zp),Y and STA in (zp,X) and (zp),Y read
// their pointer straight from the array. Everything else goes through the bus.
const std::set<unsigned> kDirectData = {
    0x06, 0x0E, 0x16, 0x1E,  // ASL
    0x26, 0x2E, 0x36, 0x3E,  // ROL
    0x46, 0x4E, 0x56, 0x5E,  // LSR
    0x66, 0x6E, 0x76,        // ROR
    0xC6, 0xCE, 0xD6, 0xDE,  // DEC
    0xE6, 0xEE, 0xF6, 0xFE,  // INC
    0xE4, 0xEC, 0xC4, 0xCC,  // CPX, CPY
};
const std::set<unsigned> kDirectPointer = {0x71, 0x81, 0x91};

// Through the bus a load from 003Ch reads INPT4 (the fire button, 80h, with the operand byte in
// D6-D0 for a zero-page load) and a store to 0002h
// reaches WSYNC; straight in the array the load finds the image 22h and the store sets no status.
// With X = Y = 50h every direct mode is aimed at one of those two addresses. The indirect modes
// take their pointer from 30h: read from the array it leads to the target (RAM A0h holding 5Ah
// for a load, WSYNC for a store); read through the bus it comes from the clear collision latches
// and leads to a TIA address that gives 00h and sets no status.
TEST_F(OpcodeMap, EveryMemoryOpcodeTakesItsPath) {
    const CpuRegisters start{.A = 0x35, .X = 0x50, .Y = 0x50, .P = FlagC, .S = 0xFF};
    int checked = 0;
    for (unsigned op = 0; op < 256; ++op) {
        if (!IsMemoryOpcode(op)) continue;
        const std::string_view instruction = Instruction(op);
        const std::string_view mode = Mode(op);
        SCOPED_TRACE(::testing::Message() << "opcode " << std::hex << op << " " << kMap[op]);
        ++checked;
        const bool writes = IsStore(instruction) || kRegisterForm.count(instruction);
        const bool indirect = mode == "izx" || mode == "izy";
        const unsigned target = writes ? 0x0002 : indirect ? 0x00A0 : 0x003C;

        PowerOnState();
        Controllers.fireButton = 0x80;
        Poke(0x3C, {0x22});
        Poke(0x02, {0x22});
        Poke(0xA0, {0x5A});
        unsigned operand = 0;
        if (indirect) {
            const unsigned pointer = mode == "izx" ? target : (target - 0x50) & kAddressMask;
            Poke(0x30, {static_cast<uint8_t>(pointer), static_cast<uint8_t>(pointer >> 8)});
            operand = mode == "izx" ? 0xE0 : 0x30;
        } else {
            const bool indexed = mode != "zp" && mode != "abs";
            const bool pageZero = mode == "zp" || mode == "zpx" || mode == "zpy";
            operand = (target - (indexed ? 0x50u : 0u)) & (pageZero ? 0xFFu : kAddressMask);
        }
        Cpu = start;
        const RunStatus status =
            RunAt(0x1000, {static_cast<uint8_t>(op), static_cast<uint8_t>(operand),
                           static_cast<uint8_t>(operand >> 8)});
        const CpuRegisters after = Cpu;

        const bool direct = indirect ? kDirectPointer.count(op) : kDirectData.count(op);
        const bool reachesTarget = indirect ? direct : !direct;
        if (writes) {
            EXPECT_EQ(status, reachesTarget ? StatusWsync : 0u);
        } else {
            // INPT4 drives D7; a zero-page load finds its operand byte (3Ch) in D6-D0.
            const uint8_t bus = mode == "zp" ? 0x3C : 0x00;
            const uint8_t m = indirect ? (direct ? 0x5A : 0x00)
                                       : (direct ? 0x22 : static_cast<uint8_t>(0x80 | bus));
            ExpectSameRegisters(after, AfterReading(instruction, m, start));
        }
    }
    EXPECT_EQ(checked, 100);
}

// The rows as the disassembler and the trace read them: the instruction and mode of every
// opcode, what it does with its operand's byte, and the operand address it names, which must be
// the one each mode reaches (as in EveryMemoryOpcodeUsesItsModeAndOperation).
TEST_F(OpcodeMap, DescriptionsNameEachRowsInstructionModeAndAccess) {
    const std::map<std::string_view, cpu::Mode> modes = {
        {"imp", cpu::Mode::Implied},         {"acc", cpu::Mode::Accumulator},
        {"imm", cpu::Mode::Immediate},       {"zp", cpu::Mode::ZeroPage},
        {"zpx", cpu::Mode::ZeroPageX},       {"zpy", cpu::Mode::ZeroPageY},
        {"abs", cpu::Mode::Absolute},        {"abx", cpu::Mode::AbsoluteX},
        {"aby", cpu::Mode::AbsoluteY},       {"izx", cpu::Mode::IndexedIndirect},
        {"izy", cpu::Mode::IndirectIndexed}, {"rel", cpu::Mode::Relative},
        {"ind", cpu::Mode::Indirect},
    };
    const std::map<std::string_view, unsigned> address = {
        {"zp", 0x90},  {"zpx", 0xD5}, {"zpy", 0x9A}, {"abs", 0x90},
        {"abx", 0xD5}, {"aby", 0x9A}, {"izx", 0xB0}, {"izy", 0xCA},
    };
    for (unsigned op = 0; op < 256; ++op) {
        SCOPED_TRACE(::testing::Message() << "opcode " << std::hex << op << " " << kMap[op]);
        const OpcodeDescription& row = OpcodeDescriptions[op];
        if (Undefined(op)) {
            EXPECT_EQ(row.mnemonic, nullptr);
            continue;
        }
        ASSERT_NE(row.mnemonic, nullptr);
        EXPECT_EQ(std::string_view(row.mnemonic), Instruction(op));
        EXPECT_EQ(row.mode, modes.at(Mode(op)));
        EXPECT_EQ(row.cycles, kCycles[op]);
        cpu::DataAccess access = cpu::DataAccess::None;
        if (IsMemoryOpcode(op)) {
            access = IsStore(Instruction(op))               ? cpu::DataAccess::Store
                     : kRegisterForm.count(Instruction(op)) ? cpu::DataAccess::Modify
                                                            : cpu::DataAccess::Read;
            PowerOnState();
            Poke(0x90, {0xC0, 0x00});
            Poke(0xD5, {0xB0, 0x00});
            Poke(0x1000, {static_cast<uint8_t>(op), 0x90, 0x00});
            Cpu = CpuRegisters{.A = 0x35, .X = 0x45, .Y = 0x0A, .P = FlagC, .S = 0xFF};
            const std::vector<uint8_t> before(std::begin(AddressSpace), std::end(AddressSpace));
            EXPECT_EQ(OperandAddress(AddressSpace, 0x1000), address.at(Mode(op)));
            EXPECT_TRUE(std::equal(before.begin(), before.end(), std::begin(AddressSpace)));
            EXPECT_EQ(InstructionCycles, 0);
        }
        EXPECT_EQ(row.access, access);
    }
}

}  // namespace
}  // namespace vexmor::test

// The disassembler against the datasheet's syntax, and against dasm itself: every row of the
// opcode map disassembled and assembled back must give the same bytes.
#include "analysis/disassembler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/labels.h"
#include "analysis/symbols.h"
#include "core/cpu/cpu.h"

namespace vexmor {
namespace {

struct Disassembly {
    uint16_t pc;
    std::array<uint8_t, 3> bytes;
    const char* text;
};

TEST(Disassembler, WritesEachModeAsDasmReadsIt) {
    const Disassembly cases[] = {
        {0xF000, {0xA9, 0x2E, 0}, "LDA #$2E"},
        {0xF000, {0xB1, 0x80, 0}, "LDA ($80),Y"},
        {0xF000, {0x81, 0x84, 0}, "STA ($84,X)"},
        {0xF000, {0xB1, 0x02, 0}, "LDA ($02),Y"},  // a pointer, not the register there
        {0xF000, {0x85, 0x02, 0}, "STA WSYNC"},
        {0xF000, {0x95, 0x80, 0}, "STA $80,X"},
        {0xF000, {0xB6, 0x90, 0}, "LDX $90,Y"},
        {0xF000, {0xAD, 0x84, 0x02}, "LDA INTIM"},
        {0xF000, {0x8D, 0x96, 0x02}, "STA TIM64T"},
        {0xF000, {0x8D, 0x09, 0x00}, "STA.w COLUBK"},
        {0xF000, {0xAD, 0x80, 0x00}, "LDA.w $0080"},
        {0xF000, {0xBD, 0x00, 0xF1}, "LDA $F100,X"},
        {0xF000, {0x99, 0x80, 0x00}, "STA.w $0080,Y"},
        {0xF000, {0xA5, 0x32, 0}, "LDA CXP0FB"},  // the read register at the equates' address
        {0xF000, {0x85, 0x32, 0}, "STA $32"},     // no register takes a store there
        {0xF000, {0xA5, 0x09, 0}, "LDA $09"},     // nor a load at a write register's address
        {0xF000, {0x24, 0x3C, 0}, "BIT INPT4"},
        {0xF000, {0x0A, 0, 0}, "ASL"},
        {0xF000, {0xEA, 0, 0}, "NOP"},
        {0xF000, {0x6C, 0x34, 0x12}, "JMP ($1234)"},
        {0xF000, {0x4C, 0x00, 0xF0}, "JMP F000"},
        {0xF000, {0x20, 0x10, 0xF8}, "JSR F810"},
        {0xF0A0, {0xD0, 0x00, 0}, "BNE F0A2"},
        {0xF0A0, {0xD0, 0xFE, 0}, "BNE F0A0"},
        {0x10A0, {0x10, 0x80, 0}, "BPL 1022"},  // the window of PC as the 6507 holds it
        {0xFFFE, {0xF0, 0x02, 0}, "BEQ E002"},  // past the top the 6507 wraps to 0000
        {0xF000, {0x02, 0, 0}, ".byte $02"},
    };
    for (const Disassembly& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Disassemble(c.pc, c.bytes.data()), c.text);
    }
}

TEST(Disassembler, UsesTheProgramsLabels) {
    const Labels symbols(
        ParseSymbols("--- Symbol List (sorted by symbol)\n"
                     "Kernel                   f0a2              (R )\n"
                     "Pointer                  0084              (R )\n"
                     "Table                    f100                  \n"
                     "COLUBK                   0009              (R )\n"
                     "1.loop                   f0a2                  \n"
                     "--- End of Symbol List.\n"));
    const Disassembly cases[] = {
        {0xF0A0, {0xD0, 0x00, 0}, "BNE Kernel"},
        {0x10A0, {0xD0, 0x00, 0}, "BNE Kernel"},  // the same place in another window
        {0xF000, {0x4C, 0xA2, 0xF0}, "JMP Kernel"},
        {0xF000, {0xB1, 0x84, 0}, "LDA (Pointer),Y"},
        {0xF000, {0x85, 0x84, 0}, "STA Pointer"},
        {0xF000, {0xBD, 0x00, 0xF1}, "LDA Table,X"},
        {0xF000, {0x85, 0x09, 0}, "STA COLUBK"},
    };
    for (const Disassembly& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Disassemble(c.pc, c.bytes.data(), &symbols), c.text);
    }
}

// A program whose equates put the read registers at 00h (as many 2600 programs' do) gives one
// address two names: a store reaches the write register, a load the read register.
TEST(Disassembler, NamesARegisterByTheDirectionOfTheAccess) {
    const Labels symbols(
        ParseSymbols("WSYNC 0002\nCXP0FB 0002\nREFP1 000c\nINPT4 000c\n"
                     "Alpha 0042\nRESP0 0010\n"));
    const Disassembly cases[] = {
        {0xF000, {0x85, 0x02, 0}, "STA WSYNC"},
        {0xF000, {0xA5, 0x02, 0}, "LDA CXP0FB"},
        {0xF000, {0x24, 0x02, 0}, "BIT CXP0FB"},
        {0xF000, {0x85, 0x0C, 0}, "STA REFP1"},
        {0xF000, {0xA5, 0x0C, 0}, "LDA INPT4"},
        {0xF000, {0xA5, 0x32, 0}, "LDA CXP0FB"},
        // A mirror the program names otherwise keeps the program's name...
        {0xF000, {0x85, 0x42, 0}, "STA Alpha"},
        // ...but never a register the access does not reach: a load at 10h reads CXM0P.
        {0xF000, {0xA5, 0x10, 0}, "LDA $10"},
        {0xF000, {0x85, 0x10, 0}, "STA RESP0"},
    };
    for (const Disassembly& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Disassemble(c.pc, c.bytes.data(), &symbols), c.text);
    }
}

TEST(Disassembler, NamesRegistersWhereverTheBusFindsThem) {
    struct Name {
        unsigned address;
        const char* store;
        const char* load;
    };
    const Name names[] = {
        {0x0009, "COLUBK", "INPT1"}, {0x0049, "COLUBK", "INPT1"}, {0x0102, "WSYNC", "CXP0FB"},
        {0x002C, "CXCLR", "INPT4"},  {0x002D, nullptr, "INPT5"},  {0x003F, nullptr, nullptr},
        {0x0280, "SWCHA", "SWCHA"},  {0x0284, "TIM1T", "INTIM"},  {0x0296, "TIM64T", "INTIM"},
        {0x029C, nullptr, "INTIM"},  {0x028A, "SWCHB", "SWCHB"},  {0x0285, "TIM8T", "TIMINT"},
        {0x0080, nullptr, nullptr},  {0x1009, nullptr, nullptr},
    };
    for (const Name& n : names) {
        SCOPED_TRACE(n.address);
        const char* store = StoreRegisterName(n.address);
        const char* load = LoadRegisterName(n.address);
        EXPECT_EQ(std::string(store ? store : "-"), std::string(n.store ? n.store : "-"));
        EXPECT_EQ(std::string(load ? load : "-"), std::string(n.load ? n.load : "-"));
    }
}

// With a symbol file only, a label that is not local is taken before a local one, and a local
// label alone at its address is written as the source writes it.
TEST(Labels, NameValuesOnceAndFindCodeInAnyWindow) {
    const Labels labels(ParseSymbols("Beta f000\nAlpha f000\n2.skip f004\nLines 00c0\n"));
    ASSERT_NE(labels.NameOf(0xF000), nullptr);
    EXPECT_EQ(*labels.NameOf(0xF000), "Alpha");  // the first by name of two at one value
    ASSERT_NE(labels.CodeLabel(0x1000), nullptr);
    EXPECT_EQ(*labels.CodeLabel(0x1000), "Alpha");
    ASSERT_NE(labels.CodeLabel(0xF004), nullptr);  // a local label alone
    EXPECT_EQ(*labels.CodeLabel(0xF004), ".skip");
    EXPECT_EQ(labels.SharedAddresses(), 1u);
    EXPECT_EQ(labels.CodeLabel(0x00C0), nullptr);  // not in the cartridge
    ASSERT_NE(labels.NameOf(0xC0), nullptr);
    EXPECT_EQ(*labels.NameOf(0xC0), "Lines");
}

// Every row of the map, with operand bytes that make no name, assembled back by dasm.
TEST(Disassembler, DasmAssemblesItsTextBackToTheSameBytes) {
    const std::filesystem::path dir(VEXMOR_ANALYSIS_OUTPUT_DIR);
    std::filesystem::create_directories(dir);
    std::ofstream source(dir / "round_trip.asm");
    source << "    processor 6502\n    ORG $F000\n";
    std::vector<uint8_t> expected;
    for (unsigned opcode = 0; opcode < 256; ++opcode) {
        const OpcodeDescription& row = OpcodeDescriptions[opcode];
        // Code targets are written as plain hex digits, which dasm reads as labels, and 83h has
        // no dasm mnemonic of its own.
        if (!row.mnemonic || opcode == 0x83 || row.mode == cpu::Mode::Relative ||
            (row.mode == cpu::Mode::Absolute && row.access == cpu::DataAccess::None))
            continue;
        const std::array<uint8_t, 3> bytes = {static_cast<uint8_t>(opcode), 0xC5, 0xF4};
        const unsigned length = InstructionLength(bytes[0]);
        source << "    " << Disassemble(0xF000, bytes.data()) << '\n';
        expected.insert(expected.end(), bytes.begin(), bytes.begin() + length);
    }
    source.close();
    const std::string command = std::string(VEXMOR_DASM) + " " + (dir / "round_trip.asm").string() +
                                " -f3 -o" + (dir / "round_trip.bin").string() + " > " +
                                (dir / "round_trip.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "dasm failed: see " << dir / "round_trip.log";
    std::ifstream binary(dir / "round_trip.bin", std::ios::binary);
    const std::vector<uint8_t> assembled((std::istreambuf_iterator<char>(binary)),
                                         std::istreambuf_iterator<char>());
    EXPECT_EQ(assembled, expected);
}

}  // namespace
}  // namespace vexmor

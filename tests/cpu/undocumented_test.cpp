// The undocumented opcodes of the NMOS chip under the Run choice, family by family, on small
// cartridges assembled with dasm's own mnemonics for them. Each case runs one instruction from
// its label with the registers and RAM it names; the expected values follow the chip's rules.
#include <optional>
#include <utility>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "tests/cpu/cpu_test.h"

namespace vexmor::test {
namespace {

using Bytes = std::vector<std::pair<unsigned, uint8_t>>;

struct Registers {
    uint8_t a = 0, x = 0, y = 0, p = 0, s = 0xFF;
};

struct Case {
    const char* label;
    Registers in;
    Bytes before;
    std::optional<Registers> out;  // unset: as the status and memory say, registers not checked
    Bytes after;
    int32_t cycles;
    unsigned length;  // how far PC moves
    RunStatus status = 0;
};

class Undocumented : public CpuTest {
  protected:
    void SetUp() override {
        CpuTest::SetUp();
        SetUndocumentedOpcodes(UndocumentedOpcodes::Run);
    }
    void TearDown() override { SetUndocumentedOpcodes(UndocumentedOpcodes::Stop); }

    static void Check(std::string_view cartridge, const Case& c) {
        SCOPED_TRACE(c.label);
        PowerOnState();
        ASSERT_TRUE(LoadCartridgeImage(CartridgePath(cartridge)).loaded);
        Controllers.fireButton = 0x80;
        for (const auto& [index, value] : c.before) AddressSpace[index] = value;
        const uint16_t at = Symbol(cartridge, c.label) & kAddressMask;
        Cpu =
            CpuRegisters{.A = c.in.a, .X = c.in.x, .Y = c.in.y, .P = c.in.p, .S = c.in.s, .PC = at};

        EXPECT_EQ(ExecuteInstruction(AddressSpace), c.status);
        EXPECT_EQ(InstructionCycles, c.cycles);
        EXPECT_EQ(Cpu.PC, at + c.length);
        for (const auto& [index, value] : c.after) {
            EXPECT_EQ(AddressSpace[index], value) << "at index " << std::hex << index;
        }
        if (c.out) {
            EXPECT_EQ(Cpu.A, c.out->a);
            EXPECT_EQ(Cpu.X, c.out->x);
            EXPECT_EQ(Cpu.Y, c.out->y);
            EXPECT_EQ(Cpu.P, c.out->p) << std::hex << "P " << unsigned{Cpu.P};
            EXPECT_EQ(Cpu.S, c.out->s);
        }
    }
};

TEST_F(Undocumented, ReadModifyWritesChangeTheByteThroughTheBusAndFeedItIntoA) {
    const Case cases[] = {
        // SLO: shift left, OR into A.
        {"SloZp", {.a = 0x10}, {{0x90, 0x81}}, Registers{.a = 0x12, .p = C}, {{0x90, 0x02}}, 5, 2},
        {"SloAbsY",
         {.a = 0x01, .y = 0xC0},
         {{0x80, 0x40}},  // 00C0h + C0h: 0180h, RAM 80h
         Registers{.a = 0x81, .y = 0xC0, .p = N},
         {{0x80, 0x80}},
         7,
         3},
        {"SloIndX",
         {.x = 0x10},
         {{0x90, 0xA0}, {0x91, 0x00}, {0xA0, 0xFF}},
         Registers{.a = 0xFE, .x = 0x10, .p = N | C},
         {{0xA0, 0xFE}},
         8,
         2},
        // RLA: rotate left, AND into A.
        {"RlaZp",
         {.a = 0xFF, .p = C},
         {{0x90, 0x80}},
         Registers{.a = 0x01, .p = C},
         {{0x90, 0x01}},
         5,
         2},
        {"RlaIndY",
         {.a = 0x0F, .y = 0xC0},
         {{0x90, 0xC0}, {0x91, 0x00}, {0x80, 0x55}},
         Registers{.a = 0x0A, .y = 0xC0},
         {{0x80, 0xAA}},
         8,
         2},
        // SRE: shift right, EOR into A.
        {"SreZpX",
         {.a = 0x01, .x = 0x05},
         {{0x85, 0x03}},
         Registers{.x = 0x05, .p = Z | C},
         {{0x85, 0x01}},
         6,
         2},
        {"SreAbs", {.a = 0x81}, {{0x95, 0x02}}, Registers{.a = 0x80, .p = N}, {{0x95, 0x01}}, 6, 3},
        // RRA: rotate right, add into A with the carry the rotation left, decimal too.
        {"RraZp", {.a = 0x10}, {{0x90, 0x03}}, Registers{.a = 0x12}, {{0x90, 0x01}}, 5, 2},
        {"RraAbsX",
         {.a = 0x09, .x = 0xC0, .p = D},
         {{0x80, 0x10}},
         Registers{.a = 0x17, .x = 0xC0, .p = D},
         {{0x80, 0x08}},
         7,
         3},
        // DCP: decrement, compare with A.
        {"DcpZp",
         {.a = 0x10},
         {{0x90, 0x11}},
         Registers{.a = 0x10, .p = Z | C},
         {{0x90, 0x10}},
         5,
         2},
        {"DcpAbsX",
         {.a = 0x01, .x = 0xC0},
         {{0x80, 0x00}},
         Registers{.a = 0x01, .x = 0xC0},
         {{0x80, 0xFF}},
         7,
         3},
        // Its write goes through the bus: a store to WSYNC.
        {"DcpWsync", {}, {}, std::nullopt, {}, 5, 2, StatusWsync},
        // ISB: increment, subtract from A, decimal too.
        {"IsbZp",
         {.a = 0x20, .p = C},
         {{0x90, 0x0F}},
         Registers{.a = 0x10, .p = C},
         {{0x90, 0x10}},
         5,
         2},
        {"IsbAbsY",
         {.a = 0x10, .p = D | C},
         {{0x90, 0x08}},
         Registers{.a = 0x01, .p = D | C},
         {{0x90, 0x09}},
         7,
         3},
        // A cartridge byte is read and shifted, but the store cannot change it.
        {"SloCartridge", {}, {}, Registers{.a = 0x02, .p = C}, {}, 6, 3},
    };
    for (const Case& c : cases) Check("undoc_rmw", c);
    EXPECT_EQ(AddressSpace[Symbol("undoc_rmw", "Data") & kAddressMask], 0x81);
}

TEST_F(Undocumented, NoOperationsReadTheirOperandAndChangeNothingElse) {
    const Registers idle{.a = 0x11, .y = 0x33, .p = 0xC3, .s = 0xF0};
    const Registers x0C{.a = 0x11, .x = 0x0C, .y = 0x33, .p = 0xC3, .s = 0xF0};
    const Registers x20{.a = 0x11, .x = 0x20, .y = 0x33, .p = 0xC3, .s = 0xF0};
    const Registers x0F{.a = 0x11, .x = 0x0F, .y = 0x33, .p = 0xC3, .s = 0xF0};
    const Bytes fireRead = {{kFireImage, 0x80}};  // INPT4's handler keeps what it returned
    // A zero-page read of INPT4 finds its operand byte, 3Ch, in the bits the TIA leaves alone.
    const Bytes fireReadZp = {{kFireImage, 0xBC}};
    const Case cases[] = {
        {"NopImplied", idle, {}, idle, {{kFireImage, 0x00}}, 2, 1},
        {"NopImmediate", idle, {}, idle, {{kFireImage, 0x00}}, 2, 2},
        {"NopZp", idle, {}, idle, fireReadZp, 3, 2},
        {"NopZpX", x0C, {}, x0C, fireRead, 4, 2},
        {"NopAbs", idle, {}, idle, fireRead, 4, 3},
        {"NopAbsX", x20, {}, x20, {}, 5, 3},  // 10F0h + 20h crosses a page
        {"NopAbsX", x0F, {}, x0F, {}, 4, 3},
        {"NopZpXOther", x0C, {}, x0C, fireRead, 4, 2},
        {"NopAbsXOther", x20, {}, x20, {}, 5, 3},
        // The twelve opcodes that halt the chip stop the run under either choice.
        {"Jam", idle, {}, idle, {}, 0, 0, StatusBadOpcode},
    };
    for (const Case& c : cases) Check("undoc_nop", c);
}

TEST_F(Undocumented, ImmediateOperationsCombineAndWithAShiftARotateOrASubtraction) {
    const Case cases[] = {
        // ANC: AND, C a copy of N.
        {"Anc", {.a = 0xFF}, {}, Registers{.a = 0x80, .p = N | C}, {}, 2, 2},
        {"AncOther", {.a = 0x03, .p = C}, {}, Registers{.a = 0x01}, {}, 2, 2},
        // ALR (dasm: ASR): AND, shift right.
        {"Asr", {.a = 0x03}, {}, Registers{.a = 0x01, .p = C}, {}, 2, 2},
        // ARR: AND, rotate right; binary C is bit 6, V bit 6 XOR bit 5.
        {"ArrFF", {.a = 0xC0, .p = C}, {}, Registers{.a = 0xE0, .p = N | C}, {}, 2, 2},
        {"ArrFF", {.a = 0x40}, {}, Registers{.a = 0x20, .p = V}, {}, 2, 2},
        // Decimal: 05h rotates to 02h, whose low digit is corrected to 08h; 60h rotates to
        // 30h, V as bit 6 changed, and the high digit's correction gives 90h with C.
        {"Arr05", {.a = 0xFF, .p = D}, {}, Registers{.a = 0x08, .p = D}, {}, 2, 2},
        {"Arr60", {.a = 0xFF, .p = D}, {}, Registers{.a = 0x90, .p = D | V | C}, {}, 2, 2},
        // SBX (AXS): X := (A AND X) - m, flags as a compare, binary even with D.
        {"Sbx02", {.a = 0x0F, .x = 0xF3}, {}, Registers{.a = 0x0F, .x = 0x01, .p = C}, {}, 2, 2},
        {"Sbx05",
         {.a = 0x0F, .x = 0xF3, .p = D},
         {},
         Registers{.a = 0x0F, .x = 0xFE, .p = D | N},
         {},
         2,
         2},
        // EBh is SBC #.
        {"SbcOther", {.a = 0x05, .p = C}, {}, Registers{.a = 0x04, .p = C}, {}, 2, 2},
        // LXA: A and X := (A OR EEh) AND m; with 0, as start-up code uses it, always 0.
        {"Lxa00", {.a = 0x55, .x = 0x12}, {}, Registers{.p = Z}, {}, 2, 2},
        {"LxaFF", {.a = 0x01}, {}, Registers{.a = 0xEF, .x = 0xEF, .p = N}, {}, 2, 2},
        // ANE: A := (A OR EEh) AND X AND m.
        {"Ane", {.x = 0x0F}, {}, Registers{.a = 0x0E, .x = 0x0F}, {}, 2, 2},
    };
    for (const Case& c : cases) Check("undoc_immediate", c);
}

TEST_F(Undocumented, LoadsFillTwoRegistersAndStoresAndRegistersTogether) {
    const Case cases[] = {
        // LAX: A and X load the byte; the reads charge the page crossing.
        {"LaxZp", {}, {{0x90, 0x80}}, Registers{.a = 0x80, .x = 0x80, .p = N}, {}, 3, 2},
        {"LaxZpY",
         {.a = 0x55, .x = 0x66, .y = 0x10},
         {{0x90, 0x00}},
         Registers{.y = 0x10, .p = Z},
         {},
         4,
         2},
        {"LaxAbsY",
         {.y = 0xC0},
         {{0x80, 0x7F}},
         Registers{.a = 0x7F, .x = 0x7F, .y = 0xC0},
         {},
         5,
         3},
        {"LaxAbsY",
         {.y = 0x10},
         {{0xD0, 0x01}},
         Registers{.a = 0x01, .x = 0x01, .y = 0x10},
         {},
         4,
         3},
        {"LaxIndX",
         {.x = 0x10},
         {{0x90, 0xA0}, {0x91, 0x00}, {0xA0, 0x42}},
         Registers{.a = 0x42, .x = 0x42},
         {},
         6,
         2},
        {"LaxIndY",
         {.y = 0xC0},
         {{0x90, 0xC0}, {0x91, 0x00}, {0x80, 0x81}},
         Registers{.a = 0x81, .x = 0x81, .y = 0xC0, .p = N},
         {},
         6,
         2},
        // SAX: stores A AND X, no flag changes.
        {"SaxZp",
         {.a = 0xF0, .x = 0x3C, .p = 0xFF},
         {},
         Registers{.a = 0xF0, .x = 0x3C, .p = 0xFF},
         {{0x90, 0x30}},
         3,
         2},
        {"SaxZpY",
         {.a = 0xF0, .x = 0x3C, .y = 0x10},
         {},
         Registers{.a = 0xF0, .x = 0x3C, .y = 0x10},
         {{0x90, 0x30}},
         4,
         2},
        {"SaxAbs",
         {.a = 0xF0, .x = 0x3C},
         {},
         Registers{.a = 0xF0, .x = 0x3C},
         {{0x90, 0x30}},
         4,
         3},
        {"SaxIndX",
         {.a = 0xF0, .x = 0x10},
         {{0x90, 0xA0}, {0x91, 0x00}},
         Registers{.a = 0xF0, .x = 0x10},
         {{0xA0, 0x10}},
         6,
         2},
        {"SaxWsync",
         {.a = 0xFF, .x = 0xFF},
         {},
         Registers{.a = 0xFF, .x = 0xFF},
         {},
         3,
         2,
         StatusWsync},
        // LAS: A, X and S := the byte AND S.
        {"LasAbsY",
         {.y = 0xC0, .s = 0x3F},
         {{0x80, 0xF0}},
         Registers{.a = 0x30, .x = 0x30, .y = 0xC0, .s = 0x30},
         {},
         5,
         3},
        // SHA, SHX, SHY, TAS: the value ANDed with the base's high byte plus one (01h + 1).
        {"ShaAbsY",
         {.a = 0xFF, .x = 0xFF},
         {{0x80, 0x55}},
         Registers{.a = 0xFF, .x = 0xFF},
         {{0x80, 0x02}},
         5,
         3},
        // Crossing from 0FC0h by C0h: 0Fh AND (0Fh + 1) is 00h, which also becomes the high
        // byte of the address, so the store lands at 0080h instead of the cartridge at 1080h.
        {"ShaCrossing",
         {.a = 0x0F, .x = 0xFF, .y = 0xC0},
         {{0x80, 0x55}},
         Registers{.a = 0x0F, .x = 0xFF, .y = 0xC0},
         {{0x80, 0x00}},
         5,
         3},
        {"ShaIndY",
         {.a = 0xFF, .x = 0xFF},
         {{0x90, 0x80}, {0x91, 0x01}, {0x80, 0x55}},
         Registers{.a = 0xFF, .x = 0xFF},
         {{0x80, 0x02}},
         6,
         2},
        {"ShxAbsY", {.x = 0xFF}, {{0x80, 0x55}}, Registers{.x = 0xFF}, {{0x80, 0x02}}, 5, 3},
        {"ShyAbsX", {.y = 0x03}, {{0x80, 0x55}}, Registers{.y = 0x03}, {{0x80, 0x02}}, 5, 3},
        {"TasAbsY",
         {.a = 0xF3, .x = 0x3F},
         {{0x80, 0x55}},
         Registers{.a = 0xF3, .x = 0x3F, .s = 0x33},
         {{0x80, 0x02}},
         5,
         3},
    };
    for (const Case& c : cases) Check("undoc_load_store", c);
}

// A start-up as many programs have it: LXA #0, then NOP zp as a three-cycle delay in the
// picture lines. Under Run it draws its frames; under Stop it stops at the LXA, as before.
TEST_F(Undocumented, AStartUpWithLxaAndNopZpRunsOnlyUnderRun) {
    for (const UndocumentedOpcodes choice : {UndocumentedOpcodes::Run, UndocumentedOpcodes::Stop}) {
        const bool run = choice == UndocumentedOpcodes::Run;
        SCOPED_TRACE(run ? "run" : "stop");
        PowerOnState();
        SetUndocumentedOpcodes(choice);
        LoadAndReset("undoc_startup");
        FrameBuffer picture;
        const RunStatus first = RunFrame(AddressSpace, picture.rows.data());
        if (!run) {
            EXPECT_EQ(first, StatusBadOpcode);
            EXPECT_EQ(Cpu.PC, Symbol("undoc_startup", "Startup") & kAddressMask);
            continue;
        }
        EXPECT_EQ(first, StatusVsync);
        EXPECT_EQ(RunFrame(AddressSpace, picture.rows.data()), StatusVsync);
        EXPECT_EQ(RunFrame(AddressSpace, picture.rows.data()), StatusVsync);
        EXPECT_EQ(AddressSpace[0x80], 2) << "two whole frames counted";
        EXPECT_EQ(Cpu.S, 0xFF);
        EXPECT_EQ(picture.At(80, 150), 0x46) << picture.Save("undoc_startup");
    }
}

}  // namespace
}  // namespace vexmor::test

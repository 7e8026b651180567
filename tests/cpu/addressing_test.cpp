// Where each instruction's operand comes from and which way its data access goes: through the
// bus, which decodes mirrors, the read-only cartridge and the chips' registers, or straight to
// the byte of the array, which sees only what is kept at that index.
#include <optional>
#include <utility>
#include <vector>

#include "core/riot/riot.h"
#include "core/tia/tia.h"
#include "tests/cpu/cpu_test.h"

namespace vexmor::test {
namespace {

using Bytes = std::vector<std::pair<unsigned, uint8_t>>;

struct PathCase {
    const char* name;
    std::vector<uint8_t> code;  // placed at `at`, where PC points unless `pc` says otherwise
    unsigned at = 0x1000;
    std::optional<uint16_t> pc = {};
    Bytes before = {};
    uint8_t a = 0, x = 0, y = 0, p = 0, s = 0xFF;
    int instructions = 1;
    Bytes after = {};
    std::optional<uint8_t> expectA = {};
    std::optional<uint8_t> expectP = {};
    std::optional<uint16_t> expectPC = {};
    std::optional<int32_t> expectCycles = {};
    RunStatus expectStatus = 0;
};

class Addressing : public CpuTest {
  protected:
    static void Check(const PathCase& c) {
        SCOPED_TRACE(c.name);
        PowerOnState();
        Controllers.fireButton = 0x80;
        unsigned at = c.at;
        for (const uint8_t byte : c.code) AddressSpace[at++ & kAddressMask] = byte;
        for (const auto& [index, value] : c.before) AddressSpace[index] = value;
        Cpu = CpuRegisters{.A = c.a,
                           .X = c.x,
                           .Y = c.y,
                           .P = c.p,
                           .S = c.s,
                           .PC = c.pc.value_or(static_cast<uint16_t>(c.at))};
        RunStatus status = 0;
        for (int i = 0; i < c.instructions; ++i) status = ExecuteInstruction(AddressSpace);

        EXPECT_EQ(status, c.expectStatus);
        for (const auto& [index, value] : c.after) {
            EXPECT_EQ(AddressSpace[index], value) << "at index " << std::hex << index;
        }
        if (c.expectA) {
            EXPECT_EQ(Cpu.A, *c.expectA);
        }
        if (c.expectP) {
            EXPECT_EQ(Cpu.P, *c.expectP);
        }
        if (c.expectPC) {
            EXPECT_EQ(Cpu.PC, *c.expectPC);
        }
        if (c.expectCycles) {
            EXPECT_EQ(InstructionCycles, *c.expectCycles);
        }
    }
};

TEST_F(Addressing, DirectAccessesSeeTheArrayAndBusAccessesTheDecodedMachine) {
    const PathCase cases[] = {
        {.name = "INC 0180h changes array byte 180h; LDA 0180h reads RAM 80h",
         .code = {0xEE, 0x80, 0x01, 0xAD, 0x80, 0x01},
         .before = {{0x180, 0x41}, {0x80, 0x10}},
         .instructions = 2,
         .after = {{0x180, 0x42}, {0x80, 0x10}},
         .expectA = 0x10},
        {.name = "INC 1234h sets its flags but leaves the cartridge as it was",
         .code = {0xEE, 0x34, 0x12},
         .before = {{0x1234, 0x7F}},
         .after = {{0x1234, 0x7F}},
         .expectP = FlagN,
         .expectCycles = 6},
        {.name = "LDA 1234h after INC 1234h reads the cartridge's own byte",
         .code = {0xEE, 0x34, 0x12, 0xAD, 0x34, 0x12},
         .before = {{0x1234, 0x7F}},
         .instructions = 2,
         .after = {{0x1234, 0x7F}},
         .expectA = 0x7F},
        {.name = "DEC 1F00h,X changes no cartridge byte and charges 7",
         .code = {0xDE, 0x00, 0x1F},
         .before = {{0x1F10, 0x01}},
         .x = 0x10,
         .after = {{0x1F10, 0x01}},
         .expectP = FlagZ,
         .expectCycles = 7},
        {.name = "ASL F123h (a cartridge address above 2000h) leaves the byte",
         .code = {0x0E, 0x23, 0xF1},
         .before = {{0x1123, 0xC0}},
         .after = {{0x1123, 0xC0}},
         .expectP = FlagN | FlagC},
        {.name = "STA 0180h stores to RAM 80h",
         .code = {0x8D, 0x80, 0x01},
         .a = 0x5A,
         .after = {{0x80, 0x5A}, {0x180, 0x00}}},
        {.name = "LDA 05FFh reads RAM FFh",
         .code = {0xAD, 0xFF, 0x05},
         .before = {{0xFF, 0x77}, {0x5FF, 0x11}},
         .expectA = 0x77},
        {.name = "STA 1234h is dropped",
         .code = {0x8D, 0x34, 0x12},
         .before = {{0x1234, 0x99}},
         .a = 0x01,
         .after = {{0x1234, 0x99}}},
        {.name = "ROR 1234h,X cannot change the cartridge",
         .code = {0x7E, 0x34, 0x12},
         .before = {{0x1234, 0x03}},
         .after = {{0x1234, 0x03}},
         .expectP = FlagC},
        {.name = "DEC 09h changes only the COLUBK image",
         .code = {0xC6, 0x09},
         .after = {{0x09, 0xFF}}},
        {.name = "INC 01h sets D1 of the VBLANK image but no status",
         .code = {0xE6, 0x01},
         .before = {{0x01, 0x01}},
         .after = {{0x01, 0x02}}},
        {.name = "PHP with S = 02h changes only the WSYNC image",
         .code = {0x08},
         .p = 0x24,
         .s = 0x02,
         .after = {{0x02, 0x24}}},
        {.name = "CPX 0284h compares X with the array byte, not the timer",
         .code = {0xEC, 0x84, 0x02},
         .before = {{0x284, 0x5A}},
         .x = 0x5A,
         .expectP = FlagZ | FlagC},
        {.name = "ADC (90h),Y with a direct pointer still pays for the page crossing",
         .code = {0x71, 0x90},
         .before = {{0x90, 0xF0}, {0x91, 0x10}, {0x1110, 0x22}},
         .a = 0x01,
         .y = 0x20,
         .expectA = 0x23,
         .expectCycles = 6},
    };
    for (const PathCase& c : cases) Check(c);
}

TEST_F(Addressing, AddressesWrapAt2000hAndWithinPageZero) {
    const PathCase cases[] = {
        {.name = "an opcode at 1FFEh takes b2 from 0000h",
         .code = {0xAD, 0x85, 0x00},
         .at = 0x1FFE,
         .before = {{0x85, 0x5C}},
         .expectA = 0x5C,
         .expectPC = 0x2001},
        {.name = "an opcode at 1FFFh takes its operand bytes from 0000h and 0001h",
         .code = {0x4C, 0x34, 0x12},
         .at = 0x1FFF,
         .expectPC = 0x1234},
        {.name = "PC F000h fetches from 1000h and advances unreduced",
         .code = {0xA9, 0x42},
         .pc = 0xF000,
         .expectA = 0x42,
         .expectPC = 0xF002},
        {.name = "LDA 10F0h,Y with Y = 0Fh reads 10FFh within the page",
         .code = {0xB9, 0xF0, 0x10},
         .before = {{0x10FF, 0x61}},
         .y = 0x0F,
         .expectA = 0x61,
         .expectCycles = 4},
        {.name = "LDA 10F0h,Y with Y = 10h reads 1100h in the next page",
         .code = {0xB9, 0xF0, 0x10},
         .before = {{0x1100, 0x62}},
         .y = 0x10,
         .expectA = 0x62,
         .expectCycles = 5},
        {.name = "INC 1FF0h,X with X = 20h changes array byte 0010h",
         .code = {0xFE, 0xF0, 0x1F},
         .before = {{0x10, 0x07}},
         .x = 0x20,
         .after = {{0x10, 0x08}},
         .expectCycles = 7},
        {.name = "LDA 1FF0h,X with X = 95h reads RAM 85h and pays for the crossing",
         .code = {0xBD, 0xF0, 0x1F},
         .before = {{0x85, 0x3E}},
         .x = 0x95,
         .expectA = 0x3E,
         .expectCycles = 5},
        {.name = "INC F0h,X with X = 20h changes 10h, not 110h",
         .code = {0xF6, 0xF0},
         .before = {{0x10, 0x07}, {0x110, 0x07}},
         .x = 0x20,
         .after = {{0x10, 0x08}, {0x110, 0x07}}},
        {.name = "STA (F0h,X) with X = 0Fh: pointer at FFh, high byte from 00h",
         .code = {0x81, 0xF0},
         .before = {{0xFF, 0x85}, {0x00, 0x00}, {0x100, 0x10}},
         .a = 0x4D,
         .x = 0x0F,
         .after = {{0x85, 0x4D}}},
        {.name = "STA (FFh),Y: pointer high byte from 00h",
         .code = {0x91, 0xFF},
         .before = {{0xFF, 0x85}, {0x00, 0x00}, {0x100, 0x10}},
         .a = 0x4D,
         .y = 0x01,
         .after = {{0x86, 0x4D}}},
        {.name = "LDA (FFh),Y: pointer high byte through the bus from 00h (CXM0P, clear)",
         .code = {0xB1, 0xFF},
         .before = {{0xFF, 0x85}, {0x00, 0x10}, {0x100, 0x10}, {0x85, 0x2B}, {0x1085, 0x99}},
         .expectA = 0x2B},
        {.name = "JMP (10FFh) takes the high byte from 1100h",
         .code = {0x6C, 0xFF, 0x10},
         .before = {{0x10FF, 0x34}, {0x1100, 0x12}},
         .expectPC = 0x1234},
    };
    for (const PathCase& c : cases) Check(c);
}

// The TIA's registers repeat throughout its addresses: a store to WSYNC (02h, also at 42h and
// 102h) reports StatusWsync, and a load from INPT4 (3Ch, also at 0Ch and 13Ch) returns the fire
// button, not the image at 3Ch.
TEST_F(Addressing, BusAccessesReachTheTiaRegistersAtTheirMirrors) {
    const PathCase cases[] = {
        {.name = "STA 42h", .code = {0x85, 0x42}, .expectStatus = StatusWsync},
        {.name = "STA 0102h", .code = {0x8D, 0x02, 0x01}, .expectStatus = StatusWsync},
        {.name = "STA 1FF0h,X (wraps to 0002h)",
         .code = {0x9D, 0xF0, 0x1F},
         .x = 0x12,
         .expectStatus = StatusWsync},
        {.name = "PHA with S = 02h", .code = {0x48}, .s = 0x02, .expectStatus = StatusWsync},
        {.name = "STA 00h of 02h", .code = {0x85, 0x00}, .a = 0x02, .expectStatus = StatusVsync},
        // INPT4 drives D7; D6-D0 keep the operand's last byte (0Ch, 01h), which was on the bus.
        {.name = "LDA 0Ch", .code = {0xA5, 0x0C}, .before = {{0x3C, 0x11}}, .expectA = 0x8C},
        {.name = "LDA 013Ch",
         .code = {0xAD, 0x3C, 0x01},
         .before = {{0x3C, 0x11}},
         .expectA = 0x81},
        {.name = "LDA 1FF0h,Y (wraps to 003Ch)",
         .code = {0xB9, 0xF0, 0x1F},
         .before = {{0x3C, 0x11}},
         .y = 0x4C,
         .expectA = 0x80},
        {.name = "ROR 000Ch,X reads INPT4 and writes the rotated byte to REFP1",
         .code = {0x7E, 0x0C, 0x00},
         .p = FlagC,
         .after = {{0x0C, 0xC0}},
         .expectP = FlagN},
        {.name = "ROR 0Ch rotates the REFP1 image in place",
         .code = {0x66, 0x0C},
         .before = {{0x0C, 0x02}},
         .p = FlagC,
         .after = {{0x0C, 0x81}},
         .expectP = FlagN},
    };
    for (const PathCase& c : cases) Check(c);
}

TEST_F(Addressing, ADirectChangeOfARegisterAddressRunsNoHandler) {
    RunAt(0x1000, {0xC6, 0x09});  // DEC 09h
    EXPECT_EQ(AddressSpace[0x09], 0xFF);
    EXPECT_EQ(Tia.backgroundColour, 0x00);

    Cpu.A = 0x1E;
    RunAt(0x1000, {0x85, 0x09});  // STA 09h
    EXPECT_EQ(AddressSpace[0x09], 0x1E);
    EXPECT_EQ(Tia.backgroundColour, 0x1E);
}

// A TIM8T write starts the prescaler at the writing instruction's cycles less 1 (so that they
// lower the count once), so it shows the count that the register handler saw during the store.
TEST_F(Addressing, ARegisterHandlerSeesTheStoringInstructionsFullCycleCount) {
    const struct {
        const char* name;
        std::vector<uint8_t> code;
        int32_t cycles;
    } cases[] = {
        {"STA 0295h", {0x8D, 0x95, 0x02}, 4},
        {"STA 0205h,X", {0x9D, 0x05, 0x02}, 5},
        {"STA (80h),Y", {0x91, 0x80}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PowerOnState();
        Poke(0x80, {0x85, 0x02});
        Cpu.X = 0x90;
        Cpu.Y = 0x10;
        RunAt(0x1000, c.code);
        EXPECT_EQ(InstructionCycles, c.cycles);
        EXPECT_EQ(Timer.prescaler, c.cycles - 1);
    }
}

}  // namespace
}  // namespace vexmor::test

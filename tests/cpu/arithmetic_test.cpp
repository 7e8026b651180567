// What the computing instructions do to the registers, the memory byte and every bit of P, in
// binary and in decimal mode.
#include <optional>
#include <vector>

#include "tests/cpu/cpu_test.h"

namespace vexmor::test {
namespace {

// One instruction at 1000h; its memory operand, where it has one, is the byte at 80h. A result
// left unset must keep the value it had before.
struct Values {
    uint8_t a = 0, x = 0, y = 0, s = 0xFF, p = 0, m = 0;
    std::optional<uint8_t> wantA = {}, wantX = {}, wantY = {}, wantS = {};
    uint8_t wantP = 0;
    std::optional<uint8_t> wantM = {};
};

struct FlagCase {
    const char* name;
    std::vector<uint8_t> code;
    Values v;
};

using Arithmetic = CpuTest;

TEST_F(Arithmetic, ResultsAndFlags) {
    const FlagCase cases[] = {
        // Binary addition and subtraction.
        {"ADC 50h+50h", {0x69, 0x50}, {.a = 0x50, .wantA = 0xA0, .wantP = N | V}},
        {"ADC FFh+01h", {0x69, 0x01}, {.a = 0xFF, .wantA = 0x00, .wantP = Z | C}},
        {"ADC 7Fh+00h+C", {0x69, 0x00}, {.a = 0x7F, .p = C, .wantA = 0x80, .wantP = N | V}},
        {"ADC keeps B and bit 5",
         {0x69, 0x01},
         {.a = 0x01, .p = 0x30, .wantA = 0x02, .wantP = 0x30}},
        {"SBC 00h-01h", {0xE9, 0x01}, {.a = 0x00, .p = C, .wantA = 0xFF, .wantP = N}},
        {"SBC 80h-01h", {0xE9, 0x01}, {.a = 0x80, .p = C, .wantA = 0x7F, .wantP = V | C}},
        {"SBC 05h-05h-borrow", {0xE9, 0x05}, {.a = 0x05, .wantA = 0xFF, .wantP = N}},
        // Decimal: N, V and Z come from the binary result.
        {"ADC D 09h+01h", {0x69, 0x01}, {.a = 0x09, .p = D, .wantA = 0x10, .wantP = D}},
        {"ADC D 99h+01h", {0x69, 0x01}, {.a = 0x99, .p = D, .wantA = 0x00, .wantP = D | N | C}},
        {"ADC D 58h+46h+C",
         {0x69, 0x46},
         {.a = 0x58, .p = D | C, .wantA = 0x05, .wantP = D | N | V | C}},
        {"ADC D 50h+50h", {0x69, 0x50}, {.a = 0x50, .p = D, .wantA = 0x00, .wantP = D | N | V | C}},
        {"SBC D 10h-01h", {0xE9, 0x01}, {.a = 0x10, .p = D | C, .wantA = 0x09, .wantP = D | C}},
        {"SBC D 00h-01h", {0xE9, 0x01}, {.a = 0x00, .p = D | C, .wantA = 0x99, .wantP = D | N}},
        {"SBC D 46h-12h", {0xE9, 0x12}, {.a = 0x46, .p = D | C, .wantA = 0x34, .wantP = D | C}},
        {"SBC D 46h-12h-borrow", {0xE9, 0x12}, {.a = 0x46, .p = D, .wantA = 0x33, .wantP = D | C}},
        {"SBC D 10h-0Bh", {0xE9, 0x0B}, {.a = 0x10, .p = D | C, .wantA = 0xFF, .wantP = D}},
        {"INX in decimal mode", {0xE8}, {.x = 0x09, .p = D, .wantX = 0x0A, .wantP = D}},
        // Compare and bit test.
        {"CMP equal keeps V", {0xC9, 0x42}, {.a = 0x42, .p = V, .wantP = V | Z | C}},
        {"CMP 01h with 02h", {0xC9, 0x02}, {.a = 0x01, .wantP = N}},
        {"CPX 20h with 10h", {0xE0, 0x10}, {.x = 0x20, .wantP = C}},
        {"BIT 00h with C0h", {0x24, 0x80}, {.a = 0x00, .p = C, .m = 0xC0, .wantP = N | V | Z | C}},
        {"BIT 01h with 01h", {0x24, 0x80}, {.a = 0x01, .p = N | V, .m = 0x01, .wantP = 0}},
        // Shifts and rotates.
        {"LSR A of 01h", {0x4A}, {.a = 0x01, .p = N, .wantA = 0x00, .wantP = Z | C}},
        {"ASL 80h of 81h", {0x06, 0x80}, {.m = 0x81, .wantP = C, .wantM = 0x02}},
        {"ROL A of 40h", {0x2A}, {.a = 0x40, .wantA = 0x80, .wantP = N}},
        {"ROL 7Fh,X of 80h",
         {0x36, 0x7F},
         {.x = 0x01, .p = I | D | C, .m = 0x80, .wantP = I | D | C, .wantM = 0x01}},
        {"ROR 80h of 01h", {0x66, 0x80}, {.m = 0x01, .wantP = Z | C, .wantM = 0x00}},
        {"ROR 0080h,X of 01h", {0x7E, 0x80, 0x00}, {.m = 0x01, .wantP = Z | C, .wantM = 0x00}},
        {"ROR A of 02h with C", {0x6A}, {.a = 0x02, .p = C, .wantA = 0x81, .wantP = N}},
        // Increments and decrements.
        {"INC 80h of FFh",
         {0xE6, 0x80},
         {.p = C | V, .m = 0xFF, .wantP = Z | C | V, .wantM = 0x00}},
        {"DEC 80h of 01h", {0xC6, 0x80}, {.p = N, .m = 0x01, .wantP = Z, .wantM = 0x00}},
        {"DEX of 00h", {0xCA}, {.x = 0x00, .y = 0x01, .wantX = 0xFF, .wantP = N}},
        {"INX of FFh", {0xE8}, {.x = 0xFF, .y = 0x01, .p = N, .wantX = 0x00, .wantP = Z}},
        {"DEY of 80h", {0x88}, {.x = 0x01, .y = 0x80, .wantY = 0x7F, .wantP = 0}},
        {"INY of 7Fh", {0xC8}, {.x = 0x01, .y = 0x7F, .wantY = 0x80, .wantP = N}},
        // Loads, transfers and logic.
        {"LDA #00h", {0xA9, 0x00}, {.a = 0x55, .p = N | B, .wantA = 0x00, .wantP = Z | B}},
        {"LDX 80h", {0xA6, 0x80}, {.m = 0x80, .wantX = 0x80, .wantP = N}},
        {"TAX of 00h",
         {0xAA},
         {.a = 0x00, .x = 0x33, .y = 0x44, .p = N, .wantX = 0x00, .wantP = Z}},
        {"TAY of 80h", {0xA8}, {.a = 0x80, .x = 0x33, .y = 0x44, .wantY = 0x80, .wantP = N}},
        {"TXA of 00h", {0x8A}, {.a = 0x33, .x = 0x00, .y = 0x44, .wantA = 0x00, .wantP = Z}},
        {"TYA of 80h", {0x98}, {.a = 0x33, .x = 0x44, .y = 0x80, .wantA = 0x80, .wantP = N}},
        {"TXS changes no flag", {0x9A}, {.x = 0x00, .y = 0x44, .p = N, .wantS = 0x00, .wantP = N}},
        {"TSX sets N and Z", {0xBA}, {.y = 0x44, .s = 0x80, .wantX = 0x80, .wantP = N}},
        {"ORA F0h|0Fh", {0x09, 0x0F}, {.a = 0xF0, .wantA = 0xFF, .wantP = N}},
        {"AND F0h&0Fh", {0x29, 0x0F}, {.a = 0xF0, .p = C, .wantA = 0x00, .wantP = Z | C}},
        {"EOR FFh^FFh", {0x49, 0xFF}, {.a = 0xFF, .p = N, .wantA = 0x00, .wantP = Z}},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        PowerOnState();
        const Values& v = c.v;
        AddressSpace[0x80] = v.m;
        Cpu = CpuRegisters{.A = v.a, .X = v.x, .Y = v.y, .P = v.p, .S = v.s, .PC = 0};
        RunAt(0x1000, c.code);
        EXPECT_EQ(Cpu.A, v.wantA.value_or(v.a));
        EXPECT_EQ(Cpu.X, v.wantX.value_or(v.x));
        EXPECT_EQ(Cpu.Y, v.wantY.value_or(v.y));
        EXPECT_EQ(Cpu.S, v.wantS.value_or(v.s));
        EXPECT_EQ(Cpu.P, v.wantP) << std::hex << "P " << int{Cpu.P} << ", wanted " << int{v.wantP};
        EXPECT_EQ(AddressSpace[0x80], v.wantM.value_or(v.m));
    }
}

constexpr uint8_t ToBcd(int value) { return static_cast<uint8_t>(value / 10 * 16 + value % 10); }

// Every pair of two-digit BCD operands, with either carry in, against plain decimal arithmetic.
TEST_F(Arithmetic, DecimalAdditionAndSubtractionMatchDecimalArithmetic) {
    int failures = 0;
    for (int a = 0; a < 100; ++a) {
        for (int m = 0; m < 100; ++m) {
            for (int carry = 0; carry < 2; ++carry) {
                const int sum = a + m + carry;
                const int difference = a - m - (1 - carry);
                const struct {
                    uint8_t opcode;
                    int want;
                    bool wantCarry;
                } runs[] = {
                    {0x69, sum % 100, sum >= 100},
                    {0xE9, (difference + 100) % 100, difference >= 0},
                };
                for (const auto& run : runs) {
                    Cpu.A = ToBcd(a);
                    Cpu.P = static_cast<uint8_t>(D | carry);
                    RunAt(0x1000, {run.opcode, ToBcd(m)});
                    if (Cpu.A == ToBcd(run.want) && ((Cpu.P & C) != 0) == run.wantCarry) continue;
                    ADD_FAILURE() << (run.opcode == 0x69 ? "ADC " : "SBC ") << a << ", " << m
                                  << " with C " << carry << ": A " << std::hex << int{Cpu.A}
                                  << ", P " << int{Cpu.P};
                    if (++failures == 10) return;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vexmor::test

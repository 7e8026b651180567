// What the 6507's computing instructions do once their operand is at hand, and the few functions
// through which every instruction changes P.
//
// Each operation is written once and shared by every addressing mode of its instruction: a read
// operation takes the operand byte, a modify operation takes the old value and returns the new
// one, whether that value sits in A, in an index register or in memory.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"

namespace vexmor::cpu {

constexpr uint8_t Byte(unsigned value) { return static_cast<uint8_t>(value); }

// ---- P: one byte whose every bit keeps what was stored, bits 4 and 5 included ----

inline bool FlagIsSet(uint8_t flag) { return (Cpu.P & flag) != 0; }

inline void SetFlagTo(uint8_t flag, bool on) {
    Cpu.P = on ? Byte(Cpu.P | flag) : Byte(Cpu.P & ~unsigned{flag});
}

// PLP and RTI load all eight bits.
inline void LoadStatus(uint8_t p) { Cpu.P = p; }

inline void SetNZ(uint8_t result) {
    SetFlagTo(FlagZ, result == 0);
    SetFlagTo(FlagN, (result & 0x80) != 0);
}

// ---- Registers, named as template arguments ----

using Register = uint8_t CpuRegisters::*;
inline constexpr Register RegA = &CpuRegisters::A;
inline constexpr Register RegX = &CpuRegisters::X;
inline constexpr Register RegY = &CpuRegisters::Y;
inline constexpr Register RegS = &CpuRegisters::S;

// ---- Operations on a byte read (the immediate byte or a byte loaded from memory) ----

template <Register R>
void Load(uint8_t m) {
    Cpu.*R = m;
    SetNZ(m);
}

inline void LogicalOr(uint8_t m) {
    Cpu.A = Byte(Cpu.A | m);
    SetNZ(Cpu.A);
}

inline void LogicalAnd(uint8_t m) {
    Cpu.A = Byte(Cpu.A & m);
    SetNZ(Cpu.A);
}

inline void ExclusiveOr(uint8_t m) {
    Cpu.A = Byte(Cpu.A ^ m);
    SetNZ(Cpu.A);
}

// N, V and Z always come from the binary sum, in decimal mode too; in decimal mode only A and C
// receive the digit-adjusted result. Operands that are not valid BCD get whatever the same
// adjustment steps make of them, as on the chip.
inline void AddWithCarry(uint8_t m) {
    const unsigned a = Cpu.A;
    const unsigned carry = FlagIsSet(FlagC) ? 1 : 0;
    const unsigned sum = a + m + carry;
    const uint8_t sum8 = Byte(sum);
    SetFlagTo(FlagV, ((~(a ^ m) & (a ^ sum8)) & 0x80) != 0);
    SetNZ(sum8);
    if (!FlagIsSet(FlagD)) {
        SetFlagTo(FlagC, sum > 0xFF);
        Cpu.A = sum8;
        return;
    }
    const bool lowDigitCarries = (a & 0x0F) + (m & 0x0Fu) + carry > 0x0F;
    unsigned result = sum8;
    if ((sum8 & 0x0F) > 9 || lowDigitCarries) result = (result + 0x06) & 0xFF;
    const bool decimalCarry = sum8 > 0x99 || sum > 0xFF;
    if (decimalCarry) result = (result + 0x60) & 0xFF;
    SetFlagTo(FlagC, decimalCarry);
    Cpu.A = Byte(result);
}

// C is the inverted borrow. As with the addition, N, V and Z come from the binary difference.
inline void SubtractWithBorrow(uint8_t m) {
    const int a = Cpu.A;
    const int borrow = FlagIsSet(FlagC) ? 0 : 1;
    const int difference = a - m - borrow;
    const uint8_t difference8 = Byte(static_cast<unsigned>(difference));
    const bool borrowOut = difference < 0;
    SetFlagTo(FlagV, (((a ^ m) & (a ^ difference8)) & 0x80) != 0);
    SetNZ(difference8);
    if (!FlagIsSet(FlagD)) {
        SetFlagTo(FlagC, !borrowOut);
        Cpu.A = difference8;
        return;
    }
    const bool lowDigitBorrows = (a & 0x0F) < (m & 0x0F) + borrow;
    unsigned result = difference8;
    bool decimalBorrow = borrowOut;
    if ((difference8 & 0x0F) > 9 || lowDigitBorrows) {
        if (result < 0x06) decimalBorrow = true;
        result = (result - 0x06) & 0xFF;
    }
    if (difference8 > 0x99 || borrowOut) {
        result = (result - 0x60) & 0xFF;
        decimalBorrow = true;
    }
    SetFlagTo(FlagC, !decimalBorrow);
    Cpu.A = Byte(result);
}

// Binary in both modes; V is never touched.
inline void CompareRegister(uint8_t r, uint8_t m) {
    const uint8_t difference = Byte(unsigned{r} - m);
    SetFlagTo(FlagC, r >= m);
    SetNZ(difference);
}

template <Register R>
void Compare(uint8_t m) {
    CompareRegister(Cpu.*R, m);
}

inline void BitTest(uint8_t m) {
    SetFlagTo(FlagN, (m & 0x80) != 0);
    SetFlagTo(FlagV, (m & 0x40) != 0);
    SetFlagTo(FlagZ, (Cpu.A & m) == 0);
}

// ---- Operations that turn an old value into a new one ----

inline uint8_t ShiftLeft(uint8_t value) {
    SetFlagTo(FlagC, (value & 0x80) != 0);
    const uint8_t result = Byte(unsigned{value} << 1);
    SetNZ(result);
    return result;
}

inline uint8_t ShiftRight(uint8_t value) {
    SetFlagTo(FlagC, (value & 0x01) != 0);
    const uint8_t result = Byte(unsigned{value} >> 1);
    SetNZ(result);
    return result;
}

inline uint8_t RotateLeft(uint8_t value) {
    const unsigned carryIn = FlagIsSet(FlagC) ? 0x01 : 0x00;
    SetFlagTo(FlagC, (value & 0x80) != 0);
    const uint8_t result = Byte((unsigned{value} << 1) | carryIn);
    SetNZ(result);
    return result;
}

inline uint8_t RotateRight(uint8_t value) {
    const unsigned carryIn = FlagIsSet(FlagC) ? 0x80 : 0x00;
    SetFlagTo(FlagC, (value & 0x01) != 0);
    const uint8_t result = Byte((unsigned{value} >> 1) | carryIn);
    SetNZ(result);
    return result;
}

inline uint8_t Increment(uint8_t value) {
    const uint8_t result = Byte(value + 1u);
    SetNZ(result);
    return result;
}

inline uint8_t Decrement(uint8_t value) {
    const uint8_t result = Byte(value - 1u);
    SetNZ(result);
    return result;
}

}  // namespace vexmor::cpu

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

// ---- The undocumented opcodes of the NMOS chip ----
//
// Most of them are two documented operations that the chip's decoder fires together: a
// read-modify-write whose result then feeds an operation on A, or a load into two registers.
// The flags are those of the last operation, except where a comment says otherwise.

// The NOPs that read an operand read it and drop it.
inline void Ignore(uint8_t) {}

// LAX: A and X both load the byte.
inline void LoadAX(uint8_t m) {
    Cpu.A = m;
    Cpu.X = m;
    SetNZ(m);
}

// SAX stores A AND X and touches no flag.
inline uint8_t AAndX() { return Byte(Cpu.A & Cpu.X); }

// SLO, RLA, SRE, RRA: shift or rotate the byte, then OR, AND, EOR or add it into A. RRA's
// addition takes the carry that the rotation left, and honours decimal mode.
inline uint8_t ShiftLeftOr(uint8_t value) {
    const uint8_t result = ShiftLeft(value);
    LogicalOr(result);
    return result;
}

inline uint8_t RotateLeftAnd(uint8_t value) {
    const uint8_t result = RotateLeft(value);
    LogicalAnd(result);
    return result;
}

inline uint8_t ShiftRightEor(uint8_t value) {
    const uint8_t result = ShiftRight(value);
    ExclusiveOr(result);
    return result;
}

inline uint8_t RotateRightAdd(uint8_t value) {
    const uint8_t result = RotateRight(value);
    AddWithCarry(result);
    return result;
}

// DCP: decrement the byte, then compare A with it. ISB: increment it, then subtract it from A
// (with borrow, and in decimal mode when D is set).
inline uint8_t DecrementCompare(uint8_t value) {
    const uint8_t result = Byte(value - 1u);
    CompareRegister(Cpu.A, result);
    return result;
}

inline uint8_t IncrementSubtract(uint8_t value) {
    const uint8_t result = Byte(value + 1u);
    SubtractWithBorrow(result);
    return result;
}

// ANC: AND, and C becomes a copy of N.
inline void AndThenCopyNToC(uint8_t m) {
    LogicalAnd(m);
    SetFlagTo(FlagC, FlagIsSet(FlagN));
}

// ALR: AND, then shift A right.
inline void AndThenShiftRight(uint8_t m) { Cpu.A = ShiftRight(Byte(Cpu.A & m)); }

// ARR: AND, then rotate A right through C; but the adder's logic sets C and V. In binary mode
// C is bit 6 of the result and V is bit 6 XOR bit 5. In decimal mode N and Z come from the
// rotated value, V from bit 6 changing in the rotation, and each digit of the AND's result
// that would exceed 9 when doubled back is corrected as a BCD addition would, the high
// digit's correction setting C.
inline void AndThenRotateRight(uint8_t m) {
    const unsigned t = Cpu.A & m;
    const unsigned carryIn = FlagIsSet(FlagC) ? 0x80 : 0x00;
    unsigned result = (t >> 1) | carryIn;
    SetNZ(Byte(result));
    if (!FlagIsSet(FlagD)) {
        SetFlagTo(FlagC, (result & 0x40) != 0);
        SetFlagTo(FlagV, (((result >> 6) ^ (result >> 5)) & 1) != 0);
        Cpu.A = Byte(result);
        return;
    }
    SetFlagTo(FlagV, ((t ^ result) & 0x40) != 0);
    if ((t & 0x0F) + (t & 0x01) > 0x05) result = (result & 0xF0) | ((result + 0x06) & 0x0F);
    const bool highDigitCarries = (t & 0xF0) + (t & 0x10) > 0x50;
    if (highDigitCarries) result = (result + 0x60) & 0xFF;
    SetFlagTo(FlagC, highDigitCarries);
    Cpu.A = Byte(result);
}

// SBX: X := (A AND X) - m, without borrow and always binary; the flags as CMP sets them.
inline void AndXThenSubtract(uint8_t m) {
    const uint8_t t = AAndX();
    CompareRegister(t, m);
    Cpu.X = Byte(t - unsigned{m});
}

// LXA and ANE mix A with a value that the chip's internal bus leaves behind, which varies from
// chip to chip and with temperature. The constant below is the one that the common reference on
// these opcodes recommends; with an operand of 0, as programs use them, the result is 0 on
// every chip.
inline constexpr uint8_t kUnstableConstant = 0xEE;

// LXA: A and X := (A OR constant) AND m.
inline void LoadAXUnstable(uint8_t m) { LoadAX(Byte((Cpu.A | kUnstableConstant) & m)); }

// ANE: A := (A OR constant) AND X AND m.
inline void AndXUnstable(uint8_t m) {
    Cpu.A = Byte((Cpu.A | kUnstableConstant) & Cpu.X & m);
    SetNZ(Cpu.A);
}

// LAS: A, X and S := the byte AND S.
inline void LoadAndStack(uint8_t m) {
    Cpu.S = Byte(m & Cpu.S);
    LoadAX(Cpu.S);
}

// The values that SHA, SHX, SHY and TAS AND with the high byte of the address plus one. TAS
// first sets S to A AND X.
inline uint8_t IndexYValue() { return Cpu.Y; }
inline uint8_t IndexXValue() { return Cpu.X; }
inline uint8_t StackFromAAndX() {
    Cpu.S = AAndX();
    return Cpu.S;
}

}  // namespace vexmor::cpu

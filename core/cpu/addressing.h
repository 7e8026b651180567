// How the 6507 forms the address of its operand, and which way each data access takes.
//
// The 6507 has 13 address lines, so every index into the address space wraps at 2000h: an
// operand byte after an opcode at 1FFFh comes from 0000h, and an indexed address past 1FFFh
// lands at the bottom of the array. Zero-page indexing and the pointers of the indirect modes
// wrap within page zero instead.
//
// Most accesses go through the bus, which decodes the RAM mirrors, the read-only cartridge and
// the TIA and RIOT registers. Some instructions index the array directly instead (most
// read-modify-writes, CPX and CPY in zp and abs, the pointers of ADC (zp),Y and of the indirect
// STAs); they see and change only the byte kept at that index, never run a register handler
// and never switch a cartridge's bank. Like the bus, they cannot change the cartridge. Which
// way an instruction goes is a template argument in its row of the opcode map.
#pragma once

#include <cstdint>

#include "core/cpu/cpu.h"
#include "core/machine/bus.h"

namespace vexmor::cpu {

constexpr bool InPageZero(Mode mode) {
    return mode == Mode::ZeroPage || mode == Mode::ZeroPageX || mode == Mode::ZeroPageY;
}

constexpr bool HasPointer(Mode mode) {
    return mode == Mode::IndexedIndirect || mode == Mode::IndirectIndexed;
}

// Only a read pays the extra cycle when indexing carries into the high byte.
enum class Access : uint8_t { Read, Store, Modify, Jump };

inline uint8_t OperandByte(const uint8_t* space, unsigned a, unsigned offset) {
    return space[(a + offset) & kAddressMask];
}

inline unsigned OperandWord(const uint8_t* space, unsigned a) {
    return OperandByte(space, a, 1) | unsigned{OperandByte(space, a, 2)} << 8;
}

// A pointer in page zero: its high byte follows at the next address, FFh wrapping to 00h.
template <Path P>
[[gnu::always_inline]] inline unsigned ZeroPagePointer(uint8_t* space, unsigned p) {
    const unsigned next = (p + 1) & 0xFF;
    if constexpr (P == Path::Bus) {
        const unsigned low = BusReadZeroPage(space, p);
        return low | unsigned{BusReadZeroPage(space, next)} << 8;
    } else {
        return space[p] | unsigned{space[next]} << 8;
    }
}

// The 13-bit address of the operand, inlined into every handler. The page-crossing cycle is
// charged here, before the data access, so a register read through the bus already sees it.
template <Mode M, Path P, Access A>
[[gnu::always_inline]] inline unsigned EffectiveAddress(uint8_t* space, unsigned a) {
    const uint8_t b1 = OperandByte(space, a, 1);
    if constexpr (M == Mode::ZeroPage) {
        return b1;
    } else if constexpr (M == Mode::ZeroPageX) {
        return (b1 + unsigned{Cpu.X}) & 0xFF;
    } else if constexpr (M == Mode::ZeroPageY) {
        return (b1 + unsigned{Cpu.Y}) & 0xFF;
    } else if constexpr (M == Mode::Absolute) {
        return OperandWord(space, a) & kAddressMask;
    } else if constexpr (M == Mode::IndexedIndirect) {
        return ZeroPagePointer<P>(space, (b1 + unsigned{Cpu.X}) & 0xFF) & kAddressMask;
    } else if constexpr (M == Mode::Indirect) {
        static_assert(P == Path::Direct, "JMP reads its pointer straight from the array");
        // The high byte always comes from the next address, also across a page boundary,
        // where the NMOS chip itself would wrap within the page.
        const unsigned p = OperandWord(space, a) & kAddressMask;
        return (space[p] | unsigned{space[(p + 1) & kAddressMask]} << 8) & kAddressMask;
    } else {
        static_assert(M == Mode::AbsoluteX || M == Mode::AbsoluteY || M == Mode::IndirectIndexed);
        const unsigned base =
            M == Mode::IndirectIndexed ? ZeroPagePointer<P>(space, b1) : OperandWord(space, a);
        const unsigned index = M == Mode::AbsoluteX ? Cpu.X : Cpu.Y;
        if constexpr (A == Access::Read) {
            if ((base & 0xFF) + index > 0xFF) ++InstructionCycles;
        }
        return (base + index) & kAddressMask;
    }
}

// Zero-page modes take the bus's page-zero entry, which decodes the same but skips the tests
// for the cartridge and the RIOT.
template <Mode M, Path P>
[[gnu::always_inline]] inline uint8_t ReadData(uint8_t* space, unsigned address) {
    if constexpr (P == Path::Direct) {
        return space[address];
    } else if constexpr (InPageZero(M)) {
        return BusReadZeroPage(space, address);
    } else {
        return BusRead(space, address);
    }
}

template <Mode M, Path P>
[[gnu::always_inline]] inline void WriteData(uint8_t* space, unsigned address, uint8_t value) {
    if constexpr (P == Path::Direct) {
        // The cartridge is read-only on this path too: a read-modify-write of a cartridge
        // address computes its result and sets its flags, but the byte stays as it is.
        if constexpr (!InPageZero(M)) {
            if (address & kRomStart) return;
        }
        StoreDirect(space, address, value);
    } else if constexpr (InPageZero(M)) {
        BusWriteZeroPage(space, address, value);
    } else {
        BusWrite(space, address, value);
    }
}

}  // namespace vexmor::cpu

// The TIA's read registers 30h-3Fh: the collision latches and the input ports. A collision,
// INPT4 or INPT5 read also stores the byte it returns at the register's address, so the
// inspection views show the last value the game read there.
#include <array>
#include <cstdint>

#include "core/cpu/cpu.h"
#include "core/machine/bus.h"
#include "core/tia/tia.h"

namespace vexmor {

namespace {

// The byte on the bus before the data read of an indexed mode with base address `base`: the
// base's high byte, or when the index carries into it, the byte of the read that the 6507
// makes first at the address not yet carried into. That read is taken from the array when it
// falls on RAM or the cartridge, and as the high byte when it falls on a register.
uint8_t IndexedBusByte(const uint8_t* space, unsigned base, unsigned index) {
    const auto high = static_cast<uint8_t>(base >> 8);
    if ((base & 0xFFu) + index <= 0xFFu) return high;
    const unsigned first = ((base & 0xFF00u) | ((base + index) & 0xFFu)) & kAddressMask;
    const bool memory = (first & kRomStart) != 0 || (first & 0x0280u) == 0x0080u;
    return memory ? space[first] : high;
}

// The TIA drives only some data lines on a read (D7-D6 for a collision latch, D7 for an input
// port); the others keep what the bus last carried, the byte of the cycle before the read. The
// opcode's bits 4-2 name its addressing mode, and the mode says what that byte was:
//   zero page        the operand byte
//   absolute         the operand's high byte
//   zero page,X/Y    the byte read first at the unindexed address: the RAM byte there, or for a
//                    register the operand byte
//   absolute,X/Y     the operand's high byte, or the first read's byte (IndexedBusByte)
//   (zero page),Y    the pointer's high byte, or the first read's byte (IndexedBusByte)
//   (zero page,X)    the pointer's high byte
// This runs only in the TIA's read handlers, so other accesses pay nothing for it. Other ways
// to reach a register (a pointer fetched from the TIA's addresses, the stack) read 0 in those
// bits here.
inline bool PointerInRam(unsigned p) { return (p & 0x80u) != 0 && p != 0xFFu; }

uint8_t LastBusByte(const uint8_t* space) {
    const unsigned pc = Cpu.PC;
    const unsigned opcode = space[pc & kAddressMask];
    const unsigned operand = space[(pc + 1u) & kAddressMask];
    const unsigned word = operand | unsigned{space[(pc + 2u) & kAddressMask]} << 8;
    const bool aluGroup = (opcode & 1u) != 0;  // cc = 01 or 11
    switch ((opcode >> 2) & 7u) {
        case 0: {  // (zero page,X) in the ALU groups
            const unsigned p = (operand + unsigned{Cpu.X}) & 0xFFu;
            return aluGroup && PointerInRam(p) ? space[(p + 1u) & 0xFFu] : 0;
        }
        case 1: return static_cast<uint8_t>(operand);
        case 3: return static_cast<uint8_t>(word >> 8);
        case 4: {  // (zero page),Y in the ALU groups
            if (!aluGroup || !PointerInRam(operand)) return 0;
            const unsigned pointer = space[operand] | unsigned{space[(operand + 1u) & 0xFFu]} << 8;
            return IndexedBusByte(space, pointer, Cpu.Y);
        }
        case 5: return (operand & 0x80u) != 0 ? space[operand] : static_cast<uint8_t>(operand);
        case 6:  // absolute,Y in the ALU groups
            return aluGroup ? IndexedBusByte(space, word, Cpu.Y) : 0;
        case 7:  // absolute,X, or absolute,Y for the opcodes 9Eh, 9Fh, BEh and BFh
            return IndexedBusByte(space, word, (opcode & 0xC2u) == 0x82u ? Cpu.Y : Cpu.X);
        default: return 0;  // immediate and implied: no data read
    }
}

template <uint8_t Driven, uint8_t (*Read)(uint8_t*, unsigned)>
uint8_t WithBusBits(uint8_t* space, unsigned reg) {
    const uint8_t driven = Read(space, reg);
    const auto value = static_cast<uint8_t>((driven & Driven) | (LastBusByte(space) & ~Driven));
    return value;
}

// Register 30h + K: D7 is latch bit 2K + 1, D6 latch bit 2K.
template <unsigned K>
uint8_t CollisionBits(uint8_t*, unsigned) {
    return static_cast<uint8_t>(((unsigned{Tia.collisionWord} >> (2 * K)) & 3u) << 6);
}
template <unsigned K>
uint8_t ReadCollision(uint8_t* space, unsigned reg) {
    const uint8_t value = WithBusBits<0xC0, &CollisionBits<K>>(space, reg);
    space[reg] = value;
    return value;
}

template <uint8_t ControllerInputs::*Button>
uint8_t FireButtonBit(uint8_t*, unsigned) {
    return Controllers.*Button;
}

// No paddles are connected: a paddle input reads 0 (its capacitor has not charged); nothing is
// latched.
uint8_t PaddleBit(uint8_t*, unsigned) { return 0x00; }
uint8_t NoBits(uint8_t*, unsigned) { return 0x00; }
constexpr ReadHandler ReadPaddle = &WithBusBits<0x80, &PaddleBit>;
constexpr ReadHandler ReadNothing = &WithBusBits<0x00, &NoBits>;

constexpr unsigned Slot(TiaRegister reg) { return reg & 0x0Fu; }

// A collision latch holds the collisions of every pixel before the beam: the frame driver, which
// draws a line late, draws up to the beam first (see CatchUpWithBeam).
template <ReadHandler Read>
uint8_t BeamFirst(uint8_t* space, unsigned reg) {
    CatchUpWithBeam();
    return Read(space, reg);
}

// The fire button's byte as read, kept at its address for the views.
template <uint8_t ControllerInputs::*Button>
uint8_t ReadFireButtonKept(uint8_t* space, unsigned reg) {
    const uint8_t value = WithBusBits<0x80, &FireButtonBit<Button>>(space, reg);
    space[reg] = value;
    return value;
}

}  // namespace

constexpr std::array<ReadHandler, 16> TiaRead = [] {
    std::array<ReadHandler, 16> t{};
    t.fill(ReadNothing);  // 3Eh and 3Fh stay so
    t[Slot(CXM0P)] = &BeamFirst<&ReadCollision<0>>;
    t[Slot(CXM1P)] = &BeamFirst<&ReadCollision<1>>;
    t[Slot(CXP0FB)] = &BeamFirst<&ReadCollision<2>>;
    t[Slot(CXP1FB)] = &BeamFirst<&ReadCollision<3>>;
    t[Slot(CXM0FB)] = &BeamFirst<&ReadCollision<4>>;
    t[Slot(CXM1FB)] = &BeamFirst<&ReadCollision<5>>;
    t[Slot(CXBLPF)] = &BeamFirst<&ReadCollision<6>>;
    t[Slot(CXPPMM)] = &BeamFirst<&ReadCollision<7>>;
    t[Slot(INPT0)] = ReadPaddle;
    t[Slot(INPT1)] = ReadPaddle;
    t[Slot(INPT2)] = ReadPaddle;
    t[Slot(INPT3)] = ReadPaddle;
    t[Slot(INPT4)] = &ReadFireButtonKept<&ControllerInputs::fireButton>;
    t[Slot(INPT5)] = &ReadFireButtonKept<&ControllerInputs::fireButton2>;
    return t;
}();

}  // namespace vexmor

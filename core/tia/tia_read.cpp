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

// The TIA drives only some data lines on a read (D7-D6 for a collision latch, D7 for an input
// port); the others keep what the bus last carried, the byte the processor fetched in the cycle
// before. For the data read of a zero-page or absolute instruction (opcode bits 4-2 = 001 or
// 011) that is the last byte of its operand; the other ways to reach a register (indexed and
// indirect modes, pointer fetches, the stack) read 0 in those bits here.
uint8_t LastBusByte(const uint8_t* space) {
    const unsigned opcode = space[Cpu.PC & kAddressMask];
    const unsigned mode = (opcode >> 2) & 7u;
    if (mode == 1) return space[(Cpu.PC + 1u) & kAddressMask];  // zero page
    if (mode == 3) return space[(Cpu.PC + 2u) & kAddressMask];  // absolute
    return 0;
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

// The TIA's read registers 30h-3Fh: the collision latches and the fire buttons. A collision,
// INPT4 or INPT5 read also stores the byte it returns at the register's address, so the
// inspection views show the last value the game read there.
#include <array>
#include <cstdint>

#include "core/machine/bus.h"
#include "core/tia/tia.h"

namespace vexmor {

namespace {

// Register 30h + K: D7 is latch bit 2K + 1, D6 latch bit 2K.
template <unsigned K>
uint8_t ReadCollision(uint8_t* space, unsigned reg) {
    const uint8_t value =
        static_cast<uint8_t>(((unsigned{Tia.collisionWord} >> (2 * K)) & 3u) << 6);
    space[reg] = value;
    return value;
}

template <uint8_t ControllerInputs::*Button>
uint8_t ReadFireButton(uint8_t* space, unsigned reg) {
    const uint8_t value = Controllers.*Button;
    space[reg] = value;
    return value;
}

// No paddles are connected: a paddle input reads 0 (its capacitor has not charged); nothing is
// latched.
uint8_t ReadPaddle(uint8_t*, unsigned) { return 0x00; }
uint8_t ReadNothing(uint8_t*, unsigned) { return 0x00; }

constexpr unsigned Slot(TiaRegister reg) { return reg & 0x0Fu; }

// A collision latch holds the collisions of every pixel before the beam: the frame driver, which
// draws a line late, draws up to the beam first (see CatchUpWithBeam).
template <ReadHandler Read>
uint8_t BeamFirst(uint8_t* space, unsigned reg) {
    CatchUpWithBeam();
    return Read(space, reg);
}

}  // namespace

constexpr std::array<ReadHandler, 16> TiaRead = [] {
    std::array<ReadHandler, 16> t{};
    t.fill(&ReadNothing);  // 3Eh and 3Fh stay so
    t[Slot(CXM0P)] = &BeamFirst<&ReadCollision<0>>;
    t[Slot(CXM1P)] = &BeamFirst<&ReadCollision<1>>;
    t[Slot(CXP0FB)] = &BeamFirst<&ReadCollision<2>>;
    t[Slot(CXP1FB)] = &BeamFirst<&ReadCollision<3>>;
    t[Slot(CXM0FB)] = &BeamFirst<&ReadCollision<4>>;
    t[Slot(CXM1FB)] = &BeamFirst<&ReadCollision<5>>;
    t[Slot(CXBLPF)] = &BeamFirst<&ReadCollision<6>>;
    t[Slot(CXPPMM)] = &BeamFirst<&ReadCollision<7>>;
    t[Slot(INPT0)] = &ReadPaddle;
    t[Slot(INPT1)] = &ReadPaddle;
    t[Slot(INPT2)] = &ReadPaddle;
    t[Slot(INPT3)] = &ReadPaddle;
    t[Slot(INPT4)] = &ReadFireButton<&ControllerInputs::fireButton>;
    t[Slot(INPT5)] = &ReadFireButton<&ControllerInputs::fireButton2>;
    return t;
}();

}  // namespace vexmor

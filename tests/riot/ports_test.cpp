// The RIOT's ports and its register map as a program reaches it through the bus: both ports
// are inputs that read the controller bytes, and only the timer and SWCHB slots react to a
// store.
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/machine/bus.h"
#include "core/riot/riot.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

class PortsTest : public test::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        ResetMachine(AddressSpace);
        Controllers.joystick = 0xAF;         // up and left held
        Controllers.consoleSwitches = 0x0D;  // select held
        Timer.count = 0x5C;
        AddressSpace[kInterruptFlag] = 0x80;
        AddressSpace[kJoystickImage] = 0x11;
        AddressSpace[kSwitchesImage] = 0x22;
    }
    static std::vector<uint8_t> Snapshot() {
        return {std::begin(AddressSpace), std::end(AddressSpace)};
    }
};

TEST_F(PortsTest, ReadsAnswerByTheLowThreeAddressBitsThroughEveryMirror) {
    struct Case {
        unsigned address;
        uint8_t value;
    };
    const Case cases[] = {
        {0x0280, 0xAF}, {0x02A0, 0xAF}, {0x0380, 0xAF}, {0x0A80, 0xAF}, {0xEE88, 0xAF},  // SWCHA
        {0x0281, 0x00}, {0x0389, 0x00},                                                  // SWACNT
        {0x0282, 0x0D}, {0x028A, 0x0D}, {0x0692, 0x0D},                                  // SWCHB
        {0x0283, 0x00}, {0x029B, 0x00},                                                  // SWBCNT
        {0x0284, 0x5C}, {0x0286, 0x5C}, {0x029C, 0x5C}, {0x03BE, 0x5C},                  // INTIM
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(BusRead(AddressSpace, c.address), c.value);
    }
    // The ports never look at the array's images of them, and reading changes nothing.
    EXPECT_EQ(AddressSpace[kJoystickImage], 0x11);
    EXPECT_EQ(AddressSpace[kSwitchesImage], 0x22);
    EXPECT_EQ(AddressSpace[kInterruptFlag], 0x80);
    EXPECT_EQ(BusRead(AddressSpace, 0x029F), 0x80);  // TIMINT, which the read clears
    EXPECT_EQ(AddressSpace[kInterruptFlag], 0x00);
}

TEST_F(PortsTest, OnlyTheTimerAndSwchbSlotsReactToAStore) {
    enum class Effect { None, Switches, Timer };
    for (unsigned slot = 0; slot < 32; ++slot) {
        SCOPED_TRACE(slot);
        Effect effect = Effect::None;
        if ((slot & 0x07) == 0x02) effect = Effect::Switches;  // 02h, 0Ah, 12h, 1Ah
        if ((slot & 0x0C) == 0x04) effect = Effect::Timer;     // 04h-07h, 14h-17h
        // Each slot through a different mirror: A5, A6, A8, A10 and A11 are not decoded.
        const unsigned mirror = (slot * 0x1460u) & 0x0D60u;
        SetUp();
        const std::vector<uint8_t> before = Snapshot();
        InstructionCycles = 4;
        InstructionStatus = 0;
        BusWrite(AddressSpace, 0x0280 | mirror | slot, 0x00);
        std::vector<uint8_t> expected = before;
        switch (effect) {
            case Effect::None: break;
            case Effect::Switches: expected[kSwitchesImage] = 0x0D; break;
            case Effect::Timer:
                expected[0x290 + (slot & 0x07)] = 0x00;
                expected[kInterruptFlag] = 0x00;
                break;
        }
        EXPECT_EQ(Snapshot(), expected);
        EXPECT_EQ(Timer.count, effect == Effect::Timer ? 0x00 : 0x5C);
        EXPECT_EQ(InstructionStatus, 0u);
        // Whatever was stored, the ports go on reading the controller bytes.
        EXPECT_EQ(BusRead(AddressSpace, 0x0280), 0xAF);
        EXPECT_EQ(BusRead(AddressSpace, 0x0282), 0x0D);
    }
}

}  // namespace
}  // namespace vexmor

// The interval timer, followed cycle by cycle through INTIM and TIMINT as a program polls it.
//
// A timer write is made here as the processor makes it: InstructionCycles holds the writing
// instruction's cycles while the store reaches the register, and the driver counts those
// cycles off the timer right after the instruction.
#include <cstdint>

#include "core/cpu/cpu.h"
#include "core/machine/bus.h"
#include "core/riot/riot.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

class TimerTest : public test::MachineTest {
  protected:
    // A store of `value` by an instruction of `cycles` cycles, then those cycles counted off.
    static void Store(unsigned address, uint8_t value, int cycles = 4) {
        InstructionCycles = cycles;
        BusWrite(AddressSpace, address, value);
        AdvanceTimer(static_cast<uint8_t>(cycles));
    }
    static uint8_t Intim() { return BusRead(AddressSpace, 0x0284); }
    static uint8_t Flag() { return AddressSpace[kInterruptFlag]; }
};

// What a program reads j cycles after the writing instruction of a prescaled interval has
// been counted off, for a start value of 2: 2, 1 and 0 for `interval` cycles each, then one
// count per cycle from FFh down to 0, where the count stays.
uint8_t ExpectedPrescaledCount(unsigned interval, unsigned j) {
    if (j < 3 * interval) return static_cast<uint8_t>(2 - j / interval);
    const unsigned fast = j - 3 * interval;
    return fast < 255 ? static_cast<uint8_t>(255 - fast) : 0;
}

TEST_F(TimerTest, PrescaledIntervalsCountDownUnderflowAndRunOutAtOneCyclePerCount) {
    struct Case {
        unsigned address;
        unsigned interval;
    };
    const Case cases[] = {
        {0x0295, 8},     // TIM8T
        {0x02B5, 8},     // TIM8T through A5
        {0x0296, 64},    // TIM64T
        {0x0386, 64},    // TIM64T through A8 (slot 06h)
        {0x0297, 1024},  // T1024T
        {0x0A97, 1024},  // T1024T through A11
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        PowerOnState();
        Store(c.address, 2);
        EXPECT_EQ(TimerInterval(), c.interval);
        for (unsigned j = 0; j < 3 * c.interval + 300; ++j) {
            if (j != 0) AdvanceTimer(1);
            ASSERT_EQ(Intim(), ExpectedPrescaledCount(c.interval, j)) << "cycle " << j;
            ASSERT_EQ(Flag(), j < 3 * c.interval ? 0x00 : 0x80) << "cycle " << j;
        }
        EXPECT_EQ(TimerInterval(), 1u);
    }
}

TEST_F(TimerTest, OneCycleIntervalWrapsOnceRaisingTheFlagThenHoldsAtZero) {
    Store(0x0294, 10);  // TIM1T: the store's own four cycles count at once
    EXPECT_EQ(Intim(), 6);
    for (unsigned j = 1; j <= 6 + 1 + 255 + 20; ++j) {
        AdvanceTimer(1);
        uint8_t expected = 0;
        if (j <= 6)
            expected = static_cast<uint8_t>(6 - j);
        else if (j <= 6 + 1 + 255)
            expected = static_cast<uint8_t>(255 - (j - 7));
        ASSERT_EQ(Intim(), expected) << "cycle " << j;
        // The flag rises with the wrap; once TIMINT has read it, it never rises again.
        if (j == 7)
            ASSERT_EQ(BusRead(AddressSpace, 0x0285), 0x80);
        else
            ASSERT_EQ(Flag(), 0x00) << "cycle " << j;
    }
    AdvanceTimer(255);
    EXPECT_EQ(Intim(), 0);
    EXPECT_EQ(Flag(), 0x00);
}

TEST_F(TimerTest, FirstResetCountsFortyFiveThenFallsWithTheFirstInstruction) {
    ResetMachine(AddressSpace);
    EXPECT_EQ(Intim(), 45);
    EXPECT_EQ(TimerInterval(), 1024u);
    AdvanceTimer(2);  // the prescaler left at 0 since start-up goes negative at once
    EXPECT_EQ(Intim(), 44);
    for (unsigned j = 0; j < 1022; ++j) AdvanceTimer(1);
    EXPECT_EQ(Intim(), 44);
    AdvanceTimer(1);
    EXPECT_EQ(Intim(), 43);
}

TEST_F(TimerTest, CyclesAreCountedRemainderFirstAndEachPieceUsesTheIntervalThenInForce) {
    // TIM8T of 0: the prescaler stands at 7 once the store's cycles are counted. 26 cycles
    // are 2, then 8, 8 and 8: the first 8 underflow the count, the other two count one per
    // cycle. Remainder last would read EDh; keeping the 8-cycle step to the end, FDh.
    Store(0x0295, 0);
    AdvanceTimer(26);
    EXPECT_EQ(Intim(), 0xEF);
    EXPECT_EQ(Flag(), 0x80);

    // Cycles that remain in the prescaler of the piece that underflowed are dropped.
    PowerOnState();
    Store(0x0295, 1);
    AdvanceTimer(20);  // 4, then 8 (count 0), then 8 (underflow)
    EXPECT_EQ(Intim(), 0xFF);
}

TEST_F(TimerTest, UnderflowMasksThePrescalerWithTheIntervalItBeganWith) {
    // The prescaler survives a reset, so where the reset count first falls shows the mask.
    Store(0x0295, 0);  // prescaler 7
    AdvanceTimer(10);  // 2 leaves 5; 8 underflows: -3 AND 7 = 5
    ASSERT_EQ(TimerInterval(), 1u);
    ResetMachine(AddressSpace);
    AdvanceTimer(5);
    EXPECT_EQ(Intim(), 45);
    AdvanceTimer(1);
    EXPECT_EQ(Intim(), 44);
}

TEST_F(TimerTest, TimintReadClearsTheFlagWordAndInstimNeverDoes) {
    Store(0x0296, 0);  // TIM64T
    AdvanceTimer(64);
    ASSERT_EQ(Intim(), 0xFF);
    EXPECT_EQ(AddressSpace[0x286], 0x00);
    AddressSpace[0x286] = 0x11;
    AddressSpace[0x287] = 0x22;
    AddressSpace[0x288] = 0x33;
    EXPECT_EQ(BusRead(AddressSpace, 0x0286), 0xFF);  // INTIM at its other slot
    EXPECT_EQ(Flag(), 0x80);
    EXPECT_EQ(BusRead(AddressSpace, 0x0285), 0x80);
    for (unsigned i = 0x285; i <= 0x288; ++i) EXPECT_EQ(AddressSpace[i], 0x00) << i;
    EXPECT_EQ(BusRead(AddressSpace, 0x0287), 0x00);

    // A program that changes the array byte itself changes what TIMINT reads next.
    AddressSpace[kInterruptFlag] = 0x5A;
    EXPECT_EQ(BusRead(AddressSpace, 0x0285), 0x5A);
}

TEST_F(TimerTest, EveryTimerWriteClearsTheFlagAndKeepsItsImage) {
    struct Case {
        unsigned address;
        unsigned image;
        unsigned interval;
    };
    const Case cases[] = {
        {0x0294, 0x294, 1},    {0x0284, 0x294, 1},    {0x0394, 0x294, 1},  {0x0295, 0x295, 8},
        {0x0285, 0x295, 8},    {0x02F5, 0x295, 8},    {0x0296, 0x296, 64}, {0x0E96, 0x296, 64},
        {0x0297, 0x297, 1024}, {0x0287, 0x297, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        PowerOnState();
        Store(0x0296, 0);
        AdvanceTimer(64);  // underflow: flag up, one cycle per count
        Store(c.address, 0x37);
        EXPECT_EQ(AddressSpace[c.image], 0x37);
        EXPECT_EQ(TimerInterval(), c.interval);
        EXPECT_EQ(Intim(), c.interval == 1 ? 0x33 : 0x37);
        EXPECT_EQ(Flag(), 0x00);
    }
}

TEST_F(TimerTest, AWriteOfTim1tSwitchesARunningPrescaledTimerAtOnce) {
    Store(0x0296, 50);  // TIM64T
    AdvanceTimer(100);
    ASSERT_EQ(Intim(), 49);
    Store(0x0294, 50, 3);
    EXPECT_EQ(Intim(), 47);
    AdvanceTimer(1);
    EXPECT_EQ(Intim(), 46);
}

TEST_F(TimerTest, CountingNoCyclesChangesNothingReadable) {
    Store(0x0295, 0);
    AdvanceTimer(7);  // prescaler 0: one more cycle would underflow
    ASSERT_EQ(Intim(), 0);
    AdvanceTimer(0);
    EXPECT_EQ(Intim(), 0);
    EXPECT_EQ(Flag(), 0x00);
    AdvanceTimer(1);
    EXPECT_EQ(Intim(), 0xFF);
}

}  // namespace
}  // namespace vexmor

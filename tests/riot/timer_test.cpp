// The interval timer, followed cycle by cycle through INTIM and TIMINT as a program polls it.
//
// A timer write is made here as the processor makes it: InstructionCycles holds the writing
// instruction's cycles while the store reaches the register, and the driver counts those
// cycles off the timer right after the instruction.
#include <cstdint>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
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
        Advance(cycles);
    }
    static void Advance(int cycles) { AdvanceTimer(AddressSpace, static_cast<uint8_t>(cycles)); }
    // The count as it stands between instructions: a load reads it in its last cycle, after
    // its earlier cycles have counted, so a read with no cycles before it sees the count as is.
    static uint8_t Intim() {
        InstructionCycles = 0;
        return BusRead(AddressSpace, 0x0284);
    }
    static uint8_t Flag() { return AddressSpace[kInterruptFlag]; }
};

// The cycles after the writing instruction at which a prescaled count first falls: TIM8T and
// T1024T fall with the write itself, TIM64T in the cycle after the instruction (the console's
// TIM64T := 78h stored ending at cycle 6 reads 77h up to a load ending at cycle 71).
int FirstFall(unsigned interval) { return interval == 64 ? 1 : 0; }

// What a program reads j cycles after the writing instruction of a prescaled interval has
// been counted off, for a start value of 2: 2 until the first fall, then 1 and 0 for
// `interval` cycles each, then one count per cycle from FFh down to 0, where it stays.
uint8_t ExpectedPrescaledCount(unsigned interval, unsigned j) {
    const auto late = static_cast<unsigned>(FirstFall(interval));
    if (j < late) return 2;
    j -= late;
    if (j < 2 * interval) return static_cast<uint8_t>(1 - j / interval);
    const unsigned fast = j - 2 * interval;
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
        for (unsigned j = 0; j < 2 * c.interval + 300; ++j) {
            if (j != 0) Advance(1);
            ASSERT_EQ(Intim(), ExpectedPrescaledCount(c.interval, j)) << "cycle " << j;
            ASSERT_EQ(Flag(), j < 2 * c.interval + static_cast<unsigned>(FirstFall(c.interval))
                                  ? 0x00
                                  : 0x80)
                << "cycle " << j;
        }
        EXPECT_EQ(TimerInterval(), 1u);
    }
}

// The count falls for the first time with the write (TIM64T one cycle after the writing
// instruction), whatever the storing instruction's length, and then once every interval; a
// store of 0 underflows with that first fall.
TEST_F(TimerTest, APrescaledWriteLowersTheCountWithTheWriteThenOnceEveryInterval) {
    struct Case {
        unsigned address;
        unsigned interval;
        uint8_t value;
        int cycles;  // of the storing instruction
    };
    const Case cases[] = {
        {0x0296, 64, 43, 4},   {0x0296, 64, 43, 5}, {0x0296, 64, 43, 6},   {0x0295, 8, 43, 4},
        {0x0297, 1024, 43, 4}, {0x0296, 64, 1, 4},  {0x0296, 64, 0xFF, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address << " := " << +c.value << ", "
                                        << c.cycles << " cycles");
        PowerOnState();
        Store(c.address, c.value, c.cycles);
        if (FirstFall(c.interval) != 0) {
            EXPECT_EQ(Intim(), c.value);
            Advance(FirstFall(c.interval));
        }
        const uint8_t first = static_cast<uint8_t>(c.value - 1);
        EXPECT_EQ(Intim(), first);
        for (unsigned j = 1; j < c.interval; ++j) Advance(1);
        EXPECT_EQ(Intim(), first);
        Advance(1);
        EXPECT_EQ(Intim(), static_cast<uint8_t>(first - 1));
        EXPECT_EQ(Flag(), c.value == 1 ? 0x80 : 0x00);
    }
}

TEST_F(TimerTest, AStoreOfZeroToAPrescaledIntervalUnderflowsWithTheWrite) {
    for (const unsigned address : {0x0295u, 0x0296u, 0x0297u}) {
        SCOPED_TRACE(address);
        PowerOnState();
        Store(address, 0);
        Advance(address == 0x0296u ? FirstFall(64) : 0);
        EXPECT_EQ(Intim(), 0xFF);
        EXPECT_EQ(Flag(), 0x80);
        EXPECT_EQ(TimerInterval(), 1u);
        Advance(1);
        EXPECT_EQ(Intim(), 0xFE);
    }
}

TEST_F(TimerTest, OneCycleIntervalWrapsOnceRaisingTheFlagThenHoldsAtZero) {
    Store(0x0294, 10);  // TIM1T: the store's own four cycles count at once
    EXPECT_EQ(Intim(), 6);
    for (unsigned j = 1; j <= 6 + 1 + 255 + 20; ++j) {
        Advance(1);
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
    Advance(255);
    EXPECT_EQ(Intim(), 0);
    EXPECT_EQ(Flag(), 0x00);
}

TEST_F(TimerTest, FirstResetCountsFortyFiveThenFallsWithTheFirstInstruction) {
    ResetMachine(AddressSpace);
    EXPECT_EQ(Intim(), 45);
    EXPECT_EQ(TimerInterval(), 1024u);
    Advance(2);  // the prescaler left at 0 since start-up goes negative at once
    EXPECT_EQ(Intim(), 44);
    for (unsigned j = 0; j < 1022; ++j) Advance(1);
    EXPECT_EQ(Intim(), 44);
    Advance(1);
    EXPECT_EQ(Intim(), 43);
}

TEST_F(TimerTest, CyclesAreCountedRemainderFirstAndEachPieceUsesTheIntervalThenInForce) {
    // TIM8T of 1: the count is 0 and the prescaler stands at 7 once the store's cycles are
    // counted. 26 cycles are 2, then 8, 8 and 8: the first 8 underflow the count, the other
    // two count one per cycle. Remainder last would read EDh; keeping the 8-cycle step to the
    // end, FDh.
    Store(0x0295, 1);
    Advance(26);
    EXPECT_EQ(Intim(), 0xEF);
    EXPECT_EQ(Flag(), 0x80);

    // Cycles that remain in the prescaler of the piece that underflowed are dropped.
    PowerOnState();
    Store(0x0295, 2);
    Advance(20);  // 4, then 8 (count 0), then 8 (underflow)
    EXPECT_EQ(Intim(), 0xFF);
}

TEST_F(TimerTest, UnderflowMasksThePrescalerWithTheIntervalItBeganWith) {
    // The prescaler survives a reset, so where the reset count first falls shows the mask.
    Store(0x0295, 1);  // count 0, prescaler 7
    Advance(10);       // 2 leaves 5; 8 underflows: -3 AND 7 = 5
    ASSERT_EQ(TimerInterval(), 1u);
    ResetMachine(AddressSpace);
    Advance(5);
    EXPECT_EQ(Intim(), 45);
    Advance(1);
    EXPECT_EQ(Intim(), 44);
}

TEST_F(TimerTest, TimintReadClearsTheFlagWordAndInstimNeverDoes) {
    Store(0x0296, 1);  // TIM64T
    Advance(FirstFall(64) + 64);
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
        Store(0x0296, 1);
        Advance(FirstFall(64) + 64);  // underflow: flag up, one cycle per count
        Store(c.address, 0x37);
        Advance(FirstFall(c.interval));
        EXPECT_EQ(AddressSpace[c.image], 0x37);
        EXPECT_EQ(TimerInterval(), c.interval);
        // TIM1T counts the store's four cycles; a prescaled interval falls once with the write.
        EXPECT_EQ(Intim(), c.interval == 1 ? 0x33 : 0x36);
        EXPECT_EQ(Flag(), 0x00);
    }
}

TEST_F(TimerTest, AWriteOfTim1tSwitchesARunningPrescaledTimerAtOnce) {
    Store(0x0296, 50);  // TIM64T: 49 with the write, 48 after 64 more cycles
    Advance(100);
    ASSERT_EQ(Intim(), 48);
    Store(0x0294, 50, 3);
    EXPECT_EQ(Intim(), 47);
    Advance(1);
    EXPECT_EQ(Intim(), 46);
}

TEST_F(TimerTest, CountingNoCyclesChangesNothingReadable) {
    Store(0x0295, 1);
    Advance(7);  // prescaler 0: one more cycle would underflow
    ASSERT_EQ(Intim(), 0);
    Advance(0);
    EXPECT_EQ(Intim(), 0);
    EXPECT_EQ(Flag(), 0x00);
    Advance(1);
    EXPECT_EQ(Intim(), 0xFF);
}

// A program that polls the timer right after writing it, run through the frame driver.
TEST(TimerProgramTest, ThePollAfterAWriteSeesTheCountAlreadyLowered) {
    PowerOnState();
    test::LoadAndReset("riot_timer_write");
    test::FrameBuffer picture;
    ASSERT_EQ(RunFrame(AddressSpace, picture.rows.data()), StatusVsync);
    EXPECT_EQ(AddressSpace[test::Symbol("riot_timer_write", "AfterStore")], 42);
    const uint16_t rounds = test::Symbol("riot_timer_write", "Rounds");
    const int expected[] = {1, 8, 15};  // after a store of 1, 2 and 3
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(AddressSpace[rounds + i], expected[i]);
    }
}

}  // namespace
}  // namespace vexmor

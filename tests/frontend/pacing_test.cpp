#include "frontend/pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <vector>

#include "tests/support/virtual_clock.h"

namespace vexmor {
namespace {

using test::VirtualClock;

TEST(PacingTest, CalibrationCountsTheTicksOfOneSecond) {
    for (uint64_t start : {uint64_t{0}, uint64_t{59'999'500}, uint64_t{0xFFFF'FFFF'0000'0000}}) {
        SCOPED_TRACE(start);
        VirtualClock clock;
        clock.ticks = start - start % clock.step;
        FrameTimerCounts timer;
        const double ticks = CalibrateTicksPerSecond(
            timer, [&] { return clock.Seconds(); }, [&] { return clock.Counter(); });
        EXPECT_NEAR(ticks, 60'000'000.0, 2.0 * static_cast<double>(clock.step));
        EXPECT_EQ(timer.start, static_cast<uint64_t>(ticks)) << "the elapsed count is kept";
        EXPECT_EQ(clock.counterReads, 2u);
    }
}

TEST(PacingTest, CountAsDoubleJoinsBothHalves) {
    EXPECT_EQ(CountAsDouble(0), 0.0);
    EXPECT_EQ(CountAsDouble(0xFFFF'FFFF), 4294967295.0);
    EXPECT_EQ(CountAsDouble(0x3'0000'0002), 3.0 * 4294967296.0 + 2.0);
}

TEST(PacingTest, TicksPerFrameIsTruncated) {
    struct Case {
        double ticksPerSecond;
        double frameRate;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {60'000'000.0, 60.0, 1'000'000},
        {1000.0, 3.0, 333},
        {2'999'999'999.0, 6.0, 499'999'999},
        {3'000'000'000.0, 151.0, 19'867'549},
        {1e11, 6.0, std::numeric_limits<uint32_t>::max()},
        {0.0, 60.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticksPerSecond);
        EXPECT_EQ(TicksPerFrame(c.ticksPerSecond, c.frameRate), c.expected);
    }
}

TEST(PacingTest, WaitEndsOnTheFirstReadingPastTheSlot) {
    struct Case {
        const char* name;
        uint64_t slotStart;
        uint64_t firstReading;
        uint64_t step;
        int expectedReads;
    };
    const std::vector<Case> cases = {
        {"waits out the slot", 0, 100, 100, 10},
        {"a late pass does not wait", 0, 5000, 100, 1},
        {"the count crosses 2^32", 0xFFFF'FF00, 0x1'0000'0000, 0x40, 1 + 12},
        // Only the low 32 bits of the elapsed count are compared: 2^32 + 5 ticks is still early.
        {"2^32 ticks look like none", 0, 0x1'0000'0005, 100, 1 + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTimerCounts timer{c.slotStart, 0};
        uint64_t next = c.firstReading;
        int reads = 0;
        // 1000 ticks are one millisecond: the whole wait is polled.
        WaitForFrameSlot(
            timer, 1000, 1e6,
            [&] {
                ++reads;
                const uint64_t reading = next;
                next += c.step;
                return reading;
            },
            [](std::chrono::nanoseconds) { ADD_FAILURE() << "slept"; });
        EXPECT_EQ(reads, c.expectedReads);
        EXPECT_EQ(timer.start, timer.end - c.slotStart);
        EXPECT_GE(static_cast<uint32_t>(timer.start), 1000u);
    }
}

// At 60 frames a second on a 60 MHz counter a slot is 1,000,000 ticks; a sleep moves the
// counter on by what it was asked for plus `overshoot`.
TEST(PacingTest, WaitSleepsThroughAllButTheLastMillisecond) {
    struct Case {
        const char* name;
        uint64_t elapsed;    // ticks of the slot used when the wait begins
        uint64_t overshoot;  // ticks a sleep takes beyond what it was asked for
        std::chrono::nanoseconds expectedSleep;
        int expectedReads;
    };
    using std::chrono::microseconds;
    const std::vector<Case> cases = {
        // 900,000 ticks (15 ms) to go: 14 ms asleep, then the reading after the sleep at
        // 941,000 and 59 more, 1000 ticks apart, to the first at 1,000,000.
        {"most of a slot", 100'000, 0, microseconds(14'000), 1 + 1 + 59},
        // A sleep that ends 0.9 ms late still leaves the last 0.1 ms to the counter.
        {"a late sleep", 100'000, 54'000, microseconds(14'000), 1 + 1 + 5},
        // One that ends after the slot: no polling, and the lost time is not made up.
        {"a sleep past the slot", 100'000, 90'000, microseconds(14'000), 1 + 1},
        // Less than a millisecond to go is polled all the way.
        {"the last millisecond", 950'000, 0, microseconds(0), 1 + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        clock.ticks = 5'000'000 + c.elapsed - clock.step;
        FrameTimerCounts timer{5'000'000, 0};
        std::chrono::nanoseconds slept{0};
        int sleeps = 0;
        WaitForFrameSlot(
            timer, 1'000'000, 60e6, [&] { return clock.Counter(); },
            [&](std::chrono::nanoseconds duration) {
                ++sleeps;
                slept += duration;
                clock.ticks += static_cast<uint64_t>(duration.count()) * 60 / 1000 + c.overshoot;
            });
        EXPECT_EQ(sleeps, c.expectedSleep.count() > 0 ? 1 : 0);
        EXPECT_EQ(slept, c.expectedSleep);
        EXPECT_EQ(clock.counterReads, static_cast<uint64_t>(c.expectedReads));
        EXPECT_GE(timer.start, 1'000'000u);
        if (c.expectedReads > 2) {
            EXPECT_LT(timer.start, 1'000'000u + clock.step) << "ended on the first reading past";
        }
    }
}

TEST(PacingTest, SleepLeavesAMillisecondToPoll) {
    EXPECT_EQ(SleepBeforePolling(5e6, 1e9), std::chrono::milliseconds(4));
    EXPECT_EQ(SleepBeforePolling(1e6, 60e6), std::chrono::nanoseconds(15'666'667));
    EXPECT_EQ(SleepBeforePolling(60'000, 60e6), std::chrono::nanoseconds(0));
    EXPECT_EQ(SleepBeforePolling(30'000, 60e6), std::chrono::nanoseconds(0));
    EXPECT_EQ(SleepBeforePolling(1e6, 0.0), std::chrono::nanoseconds(0));
}

TEST(PacingTest, FrameRateText) {
    EXPECT_EQ(FrameRateText(60.0), "Frame Rate: 60 FPS");
    EXPECT_EQ(FrameRateText(62.0), "Frame Rate: 62 FPS");
    EXPECT_EQ(FrameRateText(151.9), "Frame Rate: 151 FPS");
}

}  // namespace
}  // namespace vexmor

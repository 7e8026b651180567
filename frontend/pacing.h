// Frame pacing on the processor's time-stamp counter: the calibration against the seconds
// clock, the length of a frame slot, and the wait that ends a slot.
//
// The counter, the clock and the sleep come in as callables, so the window passes the real
// ones and the tests a counter that they advance themselves.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vexmor {

// Two readings of the time-stamp counter. The elapsed count is computed in place into start.
struct FrameTimerCounts {
    uint64_t start = 0;
    uint64_t end = 0;
};

// A 64-bit count as a double, its high half scaled by 2^32 and its low half added, both taken
// as unsigned.
double CountAsDouble(uint64_t count);

// The length of a frame slot in ticks, truncated toward zero; a slot longer than 32 bits can
// hold (a counter of more than 25 GHz at six frames a second) is cut to the longest one.
uint32_t TicksPerFrame(double ticksPerSecond, double frameRate);

// "Frame Rate: 62 FPS": the rate truncated to an integer.
std::string FrameRateText(double frameRate);

// Counts the ticks of one second of the seconds clock: waits for the clock to turn, reads the
// counter, waits for the next turn and reads it again. Takes one to two seconds of the clock.
template <typename SecondsClock, typename Counter>
double CalibrateTicksPerSecond(FrameTimerCounts& timer, SecondsClock seconds, Counter counter) {
    for (const auto first = seconds(); seconds() == first;) {
    }
    timer.start = counter();
    for (const auto second = seconds(); seconds() == second;) {
    }
    timer.end = counter();
    timer.start = timer.end - timer.start;
    return CountAsDouble(timer.start);
}

// The part of a wait that is polled on the counter rather than slept: a sleep may end this
// much later than asked without the slot ending late.
inline constexpr std::chrono::nanoseconds kPolledWait = std::chrono::milliseconds(1);

// How long to sleep of a wait of `ticks` counter ticks: all but kPolledWait, or nothing.
std::chrono::nanoseconds SleepBeforePolling(double ticks, double ticksPerSecond);

// Waits until ticksPerFrame ticks have passed since timer.start was read: sleeps through all
// but the last kPolledWait of the wait, then polls the counter, so the slot ends as exactly as
// a busy wait would end it while the processor is free for most of it. Only the low 32 bits of
// the elapsed count are compared, so a slot is never longer than 2^32 ticks. A pass that
// already took longer than its slot returns after one reading: lost time is not made up.
template <typename Counter, typename Sleep>
void WaitForFrameSlot(FrameTimerCounts& timer, uint32_t ticksPerFrame, double ticksPerSecond,
                      Counter counter, Sleep sleep) {
    timer.end = counter();
    const uint64_t slotStart = timer.start;
    timer.start = timer.end - slotStart;
    const uint32_t elapsed = static_cast<uint32_t>(timer.start);
    if (elapsed >= ticksPerFrame) return;
    if (const std::chrono::nanoseconds nap =
            SleepBeforePolling(static_cast<double>(ticksPerFrame - elapsed), ticksPerSecond);
        nap > std::chrono::nanoseconds::zero()) {
        sleep(nap);
        timer.end = counter();
        timer.start = timer.end - slotStart;
    }
    while (static_cast<uint32_t>(timer.start) < ticksPerFrame) {
        timer.end = counter();
        timer.start = timer.end - slotStart;
    }
}

}  // namespace vexmor

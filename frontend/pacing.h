// Frame pacing on the processor's time-stamp counter: the calibration against the seconds
// clock, the length of a frame slot, and the busy wait that ends a slot.
//
// The counter and the clock come in as callables, so the window passes the real ones and the
// tests a counter that they advance themselves.
#pragma once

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

// "Bad opcode @:1234": the address of the opcode as four upper-case hexadecimal digits.
std::string BadOpcodeText(uint16_t pc);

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

// Busy-waits until ticksPerFrame ticks have passed since timer.start was read. Only the low 32
// bits of the elapsed count are compared, so a slot is never longer than 2^32 ticks. A pass
// that already took longer than its slot returns after one reading: lost time is not made up.
template <typename Counter>
void WaitForFrameSlot(FrameTimerCounts& timer, uint32_t ticksPerFrame, Counter counter) {
    timer.end = counter();
    const uint64_t slotStart = timer.start;
    timer.start = timer.end - slotStart;
    while (static_cast<uint32_t>(timer.start) < ticksPerFrame) {
        timer.end = counter();
        timer.start = timer.end - slotStart;
    }
}

}  // namespace vexmor

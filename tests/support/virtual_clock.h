// A time-stamp counter and a seconds clock that a test drives, for frame pacing without real
// time.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace vexmor::test {

// A counter of `rate` ticks a second that moves on by `step` ticks at every reading of either
// clock, as a busy-polled clock does; the seconds clock is the counter divided by the rate.
struct VirtualClock {
    uint64_t ticks = 0;
    uint64_t step = 1000;
    uint64_t rate = 60'000'000;
    uint64_t counterReads = 0;
    std::chrono::nanoseconds slept{0};
    uint64_t Counter() {
        ++counterReads;
        return ticks += step;
    }
    // A sleep moves the counter on by the time asked for, to the tick.
    void Sleep(std::chrono::nanoseconds duration) {
        slept += duration;
        ticks += static_cast<uint64_t>(duration.count()) * rate / 1'000'000'000u;
    }
    std::time_t Seconds() { return static_cast<std::time_t>((ticks += step) / rate); }
};

}  // namespace vexmor::test

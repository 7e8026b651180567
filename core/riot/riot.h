// The 6532 RIOT: the interval timer that games poll through INTIM and TIMINT, and the two
// input ports that read the joystick (SWCHA) and the console switches (SWCHB).
#pragma once

#include <cstdint>

#include "core/machine/machine.h"

namespace vexmor {

// RIOT slots as the bus numbers them: reads by A2-A0, writes by A4-A0.
enum RiotReadSlot : uint8_t { SWCHA = 0, SWACNT, SWCHB, SWBCNT, INTIM, TIMINT };
enum RiotWriteSlot : uint8_t { TIM1T = 0x14, TIM8T, TIM64T, T1024T };

// The interval is held as its shift: a count falls every 1 << shift cycles (0, 3, 6 or 10).
struct RiotTimer {
    bool operator==(const RiotTimer&) const = default;
    uint8_t count = 0;      // read as INTIM
    int16_t prescaler = 0;  // cycles left in the current interval step
    uint8_t shift = 10;     // interval in force: 1, 8, 64 or 1024 cycles per count
    bool wrapped = false;   // the count has passed below zero since the last timer write
};
extern RiotTimer Timer;

// Counts n processor cycles off the timer; an underflow raises the flag at 285h of space.
void AdvanceTimerInSteps(uint8_t* space, uint8_t n);

// The same, called after every instruction: most instructions end inside the current interval
// of a prescaled timer, where only the prescaler moves, or count down a timer at one cycle per
// count (shift 0) that stays above zero or is held at zero after its second pass.
inline void AdvanceTimer(uint8_t* space, uint8_t n) {
    if (Timer.shift == 0) {
        if (Timer.count >= n) {
            Timer.count = static_cast<uint8_t>(Timer.count - n);
            return;
        }
        if (Timer.wrapped && Timer.count == 0) return;
    } else if (const int left = Timer.prescaler - n; left >= 0 && (left >> Timer.shift) == 0) {
        Timer.prescaler = static_cast<int16_t>(left);
        return;
    }
    AdvanceTimerInSteps(space, n);
}

// Cycles per count of the interval in force: 1, 8, 64 or 1024.
inline unsigned TimerInterval() { return 1u << Timer.shift; }

// The RIOT's share of the machine's reset: SWCHB's image and the bytes after it (the timer's
// flag among them) as the reset stores them, and the timer at 45 counts of 1024 cycles. The
// prescaler and the wrapped mark keep their values.
void ResetRiot(uint8_t* space);

}  // namespace vexmor

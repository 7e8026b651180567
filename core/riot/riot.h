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
void AdvanceTimer(uint8_t* space, uint8_t n);

// Cycles per count of the interval in force: 1, 8, 64 or 1024.
inline unsigned TimerInterval() { return 1u << Timer.shift; }

// The RIOT's share of the machine's reset: SWCHB's image and the bytes after it (the timer's
// flag among them) as the reset stores them, and the timer at 45 counts of 1024 cycles. The
// prescaler and the wrapped mark keep their values.
void ResetRiot(uint8_t* space);

}  // namespace vexmor

// The 6532 RIOT: the interval timer that games poll through INTIM and TIMINT, and the two
// input ports that read the joystick (SWCHA) and the console switches (SWCHB).
#pragma once

#include <cstdint>

#include "core/machine/machine.h"

namespace vexmor {

// RIOT slots as the bus numbers them: reads by A2-A0, writes by A4-A0.
enum RiotReadSlot : uint8_t { SWCHA = 0, SWACNT, SWCHB, SWBCNT, INTIM, TIMINT };
enum RiotWriteSlot : uint8_t { TIM1T = 0x14, TIM8T, TIM64T, T1024T };

// One application of the timer's step routine, counting k cycles (0 to 8) off the timer.
using TimerStep = void (*)(unsigned k);

// The interval is held as the step routine itself, so advancing never tests it.
struct RiotTimer {
    uint8_t count = 0;      // read as INTIM
    int16_t prescaler = 0;  // cycles left in the current interval step
    TimerStep step;         // one-cycle or prescaled step of the interval in force
    bool wrapped = false;   // the count has passed below zero since the last timer write
};
extern RiotTimer Timer;

// Counts n processor cycles off the timer. The underflow flag lives in AddressSpace at 285h.
void AdvanceTimer(uint8_t n);

// Cycles per count of the interval in force: 1, 8, 64 or 1024.
unsigned TimerInterval();

// Sets the interval in force (1, 8, 64 or 1024; any other value gives 1024) without touching
// anything else; for reset.
void SetTimerInterval(unsigned interval);

// Puts the timer back to its program-start values.
void PowerOnRiot();

}  // namespace vexmor

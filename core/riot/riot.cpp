// The 6532's interval timer and its two ports.
//
// The timer counts processor cycles: a store of N to TIM8T, TIM64T or T1024T makes the count
// N - 1 at once (TIM64T a cycle after the writing instruction, see WriteTimer) and lowers it by
// one every interval (8, 64 or 1024 cycles) after that; TIM1T
// counts one per cycle from its write. When a prescaled count passes below zero the chip raises
// its flag and drops to one count per cycle, so a game that polls late still sees how late it
// is; after a second pass through zero this program holds the count at 0 until the next timer
// write.
//
// The driver calls AdvanceTimer after every instruction, so it costs a few operations: the
// interval is held as a shift, and the cycles are fed to the one step in pieces of at most 8,
// so that a prescaled step lowers the count at most once and reduces its prescaler with a mask.
//
// Both ports are inputs here: SWCHA and SWCHB answer with the controller bytes that the
// keyboard keeps, and no store changes what they read.
#include "core/riot/riot.h"

#include <array>
#include <cstring>

#include "core/cpu/cpu.h"
#include "core/machine/bus.h"

namespace vexmor {

namespace {

constexpr uint8_t kOneCycleShift = 0;
constexpr uint8_t kResetShift = 10;  // 1024 cycles per count

// The flag read as TIMINT is always written as a 32-bit little-endian word at 285h-288h.
constexpr uint32_t kFlagRaised = 0x80;

void StoreFlagWord(uint8_t* space, uint32_t value) {
    for (unsigned i = 0; i < 4; ++i)
        space[kInterruptFlag + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Counts k cycles (0 to 8) off `timer`. In a prescaled interval the prescaler takes them and
// the count falls once when it passes below zero (k never exceeds the interval); the mask is
// that of the interval the step began with, even when an underflow has just switched the timer
// to one cycle per count. In the one-cycle interval every cycle is a count, and the prescaler
// waits untouched for the next prescaled interval. True when the count passed below zero for
// the first time since the timer's write: the flag rises.
inline bool StepTimer(RiotTimer& timer, unsigned k) {
    const unsigned shift = timer.shift;
    int left = -static_cast<int>(k);
    if (shift != kOneCycleShift) {
        left += timer.prescaler;
        timer.prescaler = static_cast<int16_t>(left & ((1 << shift) - 1));
    }
    if (left >= 0) return false;
    const unsigned falls = (static_cast<unsigned>(-left - 1) >> shift) + 1;
    const uint8_t old = timer.count;
    timer.count = static_cast<uint8_t>(old - falls);
    if (old >= falls) return false;
    if (shift == kOneCycleShift && timer.wrapped) {
        timer.count = 0;
        return false;
    }
    timer.wrapped = true;
    timer.shift = kOneCycleShift;
    return true;
}

// Counts n cycles off `timer` in steps of at most 8, which the prescaler can take one at a
// time. True when the flag rose on the way.
inline bool CountOff(RiotTimer& timer, unsigned n) {
    bool raised = StepTimer(timer, n & 7u);
    for (unsigned pieces = n >> 3; pieces != 0; --pieces) raised = StepTimer(timer, 8) || raised;
    return raised;
}

// ---- Write handlers ----

void IgnoreStore(uint8_t*, unsigned, uint8_t) {}

// The port is an input, so what a program stores is lost; the array's image of SWCHB is
// refreshed from the switches instead.
void StoreSwchb(uint8_t* space, unsigned, uint8_t) {
    space[kSwitchesImage] = Controllers.consoleSwitches;
}

// TIM1T, TIM8T, TIM64T and T1024T. The image goes to 294h-297h whichever mirror was used.
// The count falls for the first time with the write itself: a prescaled interval sets its
// prescaler so that the writing instruction's own cycles, counted off right after it, take it
// below zero, leaving the count at N - 1 and the next fall a whole interval away. TIM64T falls
// one cycle later, in the cycle after the writing instruction, as the console's does: a load
// ending 65 cycles after the store still reads N - 1, one ending 66 cycles after reads N - 2
// (no load can end early enough to see N). The one-cycle interval counts the writing
// instruction's cycles off the new count directly.
inline constexpr uint8_t kTim64tShift = 6;

template <uint8_t Shift>
void WriteTimer(uint8_t* space, unsigned slot, uint8_t value) {
    space[0x290 + (slot & 0x07)] = value;
    Timer.count = value;
    StoreFlagWord(space, 0);
    Timer.wrapped = false;
    Timer.shift = Shift;
    if constexpr (Shift != kOneCycleShift) {
        constexpr int kLater = Shift == kTim64tShift ? 1 : 0;
        Timer.prescaler = static_cast<int16_t>(InstructionCycles - 1 + kLater);
    }
}

// ---- Read handlers ----

uint8_t ReadSwcha(uint8_t*, unsigned) { return Controllers.joystick; }
uint8_t ReadSwchb(uint8_t*, unsigned) { return Controllers.consoleSwitches; }
// The data-direction registers: both ports are inputs, every bit 0.
uint8_t ReadDirection(uint8_t*, unsigned) { return 0x00; }
// The load reads the count in its last cycle, after the cycles before it in the instruction
// have counted (the driver counts an instruction's cycles once it is done).
uint8_t ReadIntim(uint8_t*, unsigned) {
    if (InstructionCycles <= 1) return Timer.count;
    RiotTimer ahead = Timer;
    CountOff(ahead, static_cast<unsigned>(InstructionCycles - 1));
    return ahead.count;
}

uint8_t ReadTimint(uint8_t* space, unsigned) {
    const uint8_t flag = space[kInterruptFlag];
    StoreFlagWord(space, 0);
    return flag;
}

}  // namespace

RiotTimer Timer;

// The chip decodes fewer address lines than the bus hands over, so a register answers at
// several slots: the ports repeat with A3 and A4, the timer registers with A4.
constexpr std::array<WriteHandler, 32> RiotWrite = [] {
    std::array<WriteHandler, 32> table{};
    table.fill(&IgnoreStore);  // SWCHA, SWACNT, SWBCNT and 0Ch-0Fh: inputs and nothing
    table[SWCHB] = table[SWCHB + 0x08] = table[SWCHB + 0x10] = table[SWCHB + 0x18] = &StoreSwchb;
    table[TIM1T - 0x10] = table[TIM1T] = &WriteTimer<0>;               // 1 cycle per count
    table[TIM8T - 0x10] = table[TIM8T] = &WriteTimer<3>;               // 8
    table[TIM64T - 0x10] = table[TIM64T] = &WriteTimer<kTim64tShift>;  // 64
    table[T1024T - 0x10] = table[T1024T] = &WriteTimer<10>;            // 1024
    return table;
}();

constexpr std::array<ReadHandler, 8> RiotRead = [] {
    std::array<ReadHandler, 8> table{};
    table[SWCHA] = &ReadSwcha;
    table[SWACNT] = &ReadDirection;
    table[SWCHB] = &ReadSwchb;
    table[SWBCNT] = &ReadDirection;
    table[INTIM] = &ReadIntim;
    table[TIMINT] = &ReadTimint;
    table[INTIM + 2] = &ReadIntim;  // A1 is not decoded for the timer
    table[TIMINT + 2] = &ReadTimint;
    return table;
}();

void AdvanceTimerInSteps(uint8_t* space, uint8_t n) {
    if (CountOff(Timer, n)) StoreFlagWord(space, kFlagRaised);
}

void ResetRiot(uint8_t* space) {
    // The reset stores 0000000Fh as one 32-bit word at 282h: SWCHB's image reads no switch
    // held, and 283h-285h are cleared, the timer's flag at 285h with them.
    space[kSwitchesImage] = 0x0F;
    space[kSwitchesImage + 1] = 0x00;
    space[kSwitchesImage + 2] = 0x00;
    space[kInterruptFlag] = 0x00;
    Timer.count = 45;
    Timer.shift = kResetShift;
}

}  // namespace vexmor

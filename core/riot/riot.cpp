// The 6532's interval timer and its two ports.
//
// The timer counts processor cycles: every `interval` cycles (1, 8, 64 or 1024) the 8-bit
// count falls by one. When a prescaled count passes below zero the chip raises its flag and
// drops to one count per cycle, so a game that polls late still sees how late it is; after a
// second pass through zero this program holds the count at 0 until the next timer write.
//
// The driver calls AdvanceTimer after every instruction, so it costs a few operations: the
// interval is held as the step routine itself, and the cycles are fed to it in pieces of at
// most 8, so that a prescaled step lowers the count at most once and reduces its prescaler
// with a mask.
//
// Both ports are inputs here: SWCHA and SWCHB answer with the controller bytes that the
// keyboard keeps, and no store changes what they read.
#include "core/riot/riot.h"

#include "core/cpu/cpu.h"
#include "core/machine/bus.h"

namespace vexmor {

namespace {

// The flag read as TIMINT is always written as a 32-bit little-endian word at 285h-288h.
constexpr uint32_t kFlagRaised = 0x80;

void StoreFlagWord(uint8_t* space, uint32_t value) {
    for (unsigned i = 0; i < 4; ++i)
        space[kInterruptFlag + i] = static_cast<uint8_t>(value >> (8 * i));
}

void OneCycleStep(unsigned k) {
    const uint8_t old = Timer.count;
    Timer.count = static_cast<uint8_t>(old - k);
    if (old >= k) return;
    if (Timer.wrapped) {
        Timer.count = 0;
        return;
    }
    Timer.wrapped = true;
    StoreFlagWord(AddressSpace, kFlagRaised);
}

// The mask is taken from the interval this step began with, even when the underflow below
// has just switched the timer to one cycle per count.
template <unsigned Interval>
void PrescaledStep(unsigned k) {
    static_assert(Interval >= 8 && (Interval & (Interval - 1)) == 0);
    int prescaler = Timer.prescaler - static_cast<int>(k);
    if (prescaler < 0) {
        const uint8_t old = Timer.count;
        Timer.count = static_cast<uint8_t>(old - 1);
        if (old == 0) {
            Timer.step = &OneCycleStep;
            StoreFlagWord(AddressSpace, kFlagRaised);
            Timer.wrapped = true;
        }
    }
    prescaler &= static_cast<int>(Interval - 1);
    Timer.prescaler = static_cast<int16_t>(prescaler);
}

template <unsigned Interval>
constexpr TimerStep StepOf() {
    if constexpr (Interval == 1) {
        return &OneCycleStep;
    } else {
        return &PrescaledStep<Interval>;
    }
}

// ---- Write handlers ----

void IgnoreStore(uint8_t*, unsigned, uint8_t) {}

// The port is an input, so what a program stores is lost; the array's image of SWCHB is
// refreshed from the switches instead.
void StoreSwchb(uint8_t* space, unsigned, uint8_t) {
    space[kSwitchesImage] = Controllers.consoleSwitches;
}

// TIM1T, TIM8T, TIM64T and T1024T. The image goes to 294h-297h whichever mirror was used.
// For a prescaled interval the writing instruction's own cycles, counted off right after
// it, bring the prescaler down to Interval - 1; the one-cycle interval counts them at once.
template <unsigned Interval>
void WriteTimer(uint8_t* space, unsigned slot, uint8_t value) {
    space[0x290 + (slot & 0x07)] = value;
    Timer.count = value;
    StoreFlagWord(space, 0);
    Timer.wrapped = false;
    Timer.step = StepOf<Interval>();
    if constexpr (Interval >= 8)
        Timer.prescaler = static_cast<int16_t>(InstructionCycles + static_cast<int>(Interval) - 1);
}

// ---- Read handlers ----

uint8_t ReadSwcha(uint8_t*, unsigned) { return Controllers.joystick; }
uint8_t ReadSwchb(uint8_t*, unsigned) { return Controllers.consoleSwitches; }
// The data-direction registers: both ports are inputs, every bit 0.
uint8_t ReadDirection(uint8_t*, unsigned) { return 0x00; }
uint8_t ReadIntim(uint8_t*, unsigned) { return Timer.count; }

uint8_t ReadTimint(uint8_t* space, unsigned) {
    const uint8_t flag = space[kInterruptFlag];
    StoreFlagWord(space, 0);
    return flag;
}

}  // namespace

RiotTimer Timer{0, 0, StepOf<1024>(), false};

// The chip decodes fewer address lines than the bus hands over, so a register answers at
// several slots: the ports repeat with A3 and A4, the timer registers with A4.
constexpr std::array<WriteHandler, 32> RiotWrite = [] {
    std::array<WriteHandler, 32> table{};
    table.fill(&IgnoreStore);  // SWCHA, SWACNT, SWBCNT and 0Ch-0Fh: inputs and nothing
    table[SWCHB] = table[SWCHB + 0x08] = table[SWCHB + 0x10] = table[SWCHB + 0x18] = &StoreSwchb;
    table[TIM1T - 0x10] = table[TIM1T] = &WriteTimer<1>;
    table[TIM8T - 0x10] = table[TIM8T] = &WriteTimer<8>;
    table[TIM64T - 0x10] = table[TIM64T] = &WriteTimer<64>;
    table[T1024T - 0x10] = table[T1024T] = &WriteTimer<1024>;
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

void AdvanceTimer(uint8_t n) {
    Timer.step(n & 7u);
    for (unsigned pieces = n >> 3; pieces != 0; --pieces) Timer.step(8);
}

unsigned TimerInterval() {
    if (Timer.step == StepOf<1>()) return 1;
    if (Timer.step == StepOf<8>()) return 8;
    if (Timer.step == StepOf<64>()) return 64;
    return 1024;
}

void SetTimerInterval(unsigned interval) {
    switch (interval) {
        case 1: Timer.step = StepOf<1>(); break;
        case 8: Timer.step = StepOf<8>(); break;
        case 64: Timer.step = StepOf<64>(); break;
        default: Timer.step = StepOf<1024>(); break;
    }
}

void PowerOnRiot() { Timer = RiotTimer{0, 0, StepOf<1024>(), false}; }

}  // namespace vexmor

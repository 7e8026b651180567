// Placeholder until the RIOT lands.
#include "core/riot/riot.h"

#include "core/machine/bus.h"

namespace vexmor {

namespace {
void Ignore(uint8_t*, unsigned, uint8_t) {}
uint8_t ReadNothing(uint8_t*, unsigned) { return 0; }
void NoStep(unsigned) {}
}  // namespace

RiotTimer Timer{0, 0, &NoStep, false};
const WriteHandler RiotWrite[32] = {Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore,
                                    Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore,
                                    Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore,
                                    Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore};
const ReadHandler RiotRead[8] = {ReadNothing, ReadNothing, ReadNothing, ReadNothing,
                                 ReadNothing, ReadNothing, ReadNothing, ReadNothing};

void AdvanceTimer(uint8_t) {}
unsigned TimerInterval() { return 1024; }
void SetTimerInterval(unsigned) {}
void PowerOnRiot() {}

}  // namespace vexmor

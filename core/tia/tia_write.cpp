// Placeholder until the TIA lands.
#include "core/machine/bus.h"
#include "core/tia/tia.h"

namespace vexmor {

namespace {
void Ignore(uint8_t*, unsigned, uint8_t) {}
uint8_t ReadNothing(uint8_t*, unsigned) { return 0; }
}  // namespace

TiaState Tia;
const PriorityTable PriorityNormal{};
const PriorityTable PriorityPlayfieldFirst{};
const std::array<uint16_t, 64> CollisionPairs{};
LineBuffers Line;
CopySchedule Copies;

const WriteHandler TiaWrite[kTiaWriteSlots] = {
    Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore,
    Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore,
    Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore,
    Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore};
const ReadHandler TiaRead[16] = {ReadNothing, ReadNothing, ReadNothing, ReadNothing,
                                 ReadNothing, ReadNothing, ReadNothing, ReadNothing,
                                 ReadNothing, ReadNothing, ReadNothing, ReadNothing,
                                 ReadNothing, ReadNothing, ReadNothing, ReadNothing};

void PowerOnTia() {
    Tia = TiaState{};
    PowerOnDriver();
}

}  // namespace vexmor

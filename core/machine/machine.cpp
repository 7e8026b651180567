#include "core/machine/machine.h"

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "core/machine/machine_variables.h"
#include "core/riot/riot.h"
#include "core/tia/tia.h"

namespace vexmor {

uint8_t AddressSpace[kAddressSpaceSize];
CpuRegisters Cpu;
RunStatus InstructionStatus = 0;
int32_t LineCycleCount = 0;
bool VblankOn = false;
ControllerInputs Controllers;
BeamProbe Probe;
uint8_t PageZeroMirror[256];
RegisterAccess LastRegisterRead;
RegisterAccess LastRegisterWrite;

void PowerOnState() {
#define VEXMOR_POWER_ON(member, variable, ...) PowerOnVariable(variable __VA_OPT__(, ) __VA_ARGS__);
    VEXMOR_MACHINE_VARIABLES(VEXMOR_POWER_ON)
#undef VEXMOR_POWER_ON
}

}  // namespace vexmor

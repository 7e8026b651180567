#include "core/machine/machine.h"

#include <algorithm>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/machine/bus.h"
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
    std::fill(std::begin(AddressSpace), std::end(AddressSpace), uint8_t{0});
    InstructionStatus = 0;
    LineCycleCount = 0;
    VblankOn = false;
    Controllers = ControllerInputs{};
    Probe = BeamProbe{};
    std::fill(std::begin(PageZeroMirror), std::end(PageZeroMirror), uint8_t{0});
    PowerOnCartridge();
    LastRegisterRead = RegisterAccess{};
    LastRegisterWrite = RegisterAccess{};
    PowerOnCpu();
    PowerOnTia();
    PowerOnRiot();
    PowerOnDriver();
}

}  // namespace vexmor

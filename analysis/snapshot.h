// The whole machine as one value, and the machine at any instruction of a frame.
//
// A snapshot holds every variable that PowerOnState resets (the registers, the TIA with its
// line buffers, copy schedule and write log, the timer, the driver, the probe and what it
// captured), the cartridge's banks and RAM, and the 8 KB address space. Taking or restoring one is
// a few plain copies, without allocation. A variable added to the machine belongs here too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "core/riot/riot.h"
#include "core/tia/tia.h"

namespace vexmor {

struct MachineSnapshot {
    std::array<uint8_t, kAddressSpaceSize> space{};
    CpuRegisters cpu;
    RunStatus instructionStatus = 0;
    int32_t instructionCycles = 0;
    int32_t lineCycleCount = 0;
    bool vblankOn = false;
    ControllerInputs controllers;
    BeamProbe probe;
    std::array<uint8_t, 256> pageZeroMirror{};
    RegisterAccess lastRegisterRead;
    RegisterAccess lastRegisterWrite;
    TiaState tia;
    LineBuffers line;
    CopySchedule copies;
    TiaWriteLog tiaWriters{};
    RiotTimer timer;
    int32_t beamLine = 0;
    int32_t nextInstructionPixel = 0;
    bool wsyncHalt = false;
    int32_t beamPixel = 0;
    int32_t pixelsDrawn = 0;
    uint64_t frameNumber = 0;
    PausedFrame paused;
    DriverLineState driverLine;
    ProbeRecord probeCapture;
    CartridgeSlot cartridge;  // the banks it shows and its RAM; the image itself does not change
    unsigned cartridgeHotSpotStart = kAddressSpaceSize;
    UndocumentedOpcodes undocumented = UndocumentedOpcodes::Stop;
};

// Copies the machine into `into`, and back.
void TakeSnapshot(MachineSnapshot& into);
void RestoreSnapshot(const MachineSnapshot& from);

// ---- Replay ----

// From a snapshot taken between two frames, runs the frame that follows it up to and including
// its instruction number `index` (0 the first), and pauses the frame there: the machine then
// stands exactly as right after that instruction (registers, page zero, TIA state, timer, beam).
// Lines finished on the way go through `rows`, as in RunFrame. Returns false, with the frame run
// to its end, when the frame has fewer instructions.
bool ReplayTo(const MachineSnapshot& frameStart, std::size_t index, uint8_t* const* rows);

// Runs a paused frame (or, when none is paused, a new one) to its end, as RunFrame does.
RunStatus FinishFrame(uint8_t* const* rows);

}  // namespace vexmor

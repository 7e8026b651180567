// The whole emulated machine and a picture, saved and put back as one, so that two drivers can
// run the same frame from the same start; and a comparison that names the first thing in which
// two such states differ.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/riot/riot.h"
#include "core/tia/tia.h"
#include "tests/support/test_support.h"

namespace vexmor::test {

struct MachineSnapshot {
    std::vector<uint8_t> space;
    CpuRegisters cpu;
    RunStatus instructionStatus = 0;
    int32_t instructionCycles = 0;
    int32_t lineCycleCount = 0;
    bool vblankOn = false;
    ControllerInputs controllers;
    BeamProbe probe;
    std::array<uint8_t, 256> pageZeroMirror{};
    TiaState tia;
    LineBuffers line;
    CopySchedule copies;
    int32_t beamLine = 0;
    int32_t nextInstructionPixel = 0;
    bool wsyncHalt = false;
    RiotTimer timer;
    std::vector<uint8_t> picture;

    static MachineSnapshot Take(const FrameBuffer& frame);
    void Restore(FrameBuffer& frame) const;
};

// Success when everything that the program or a test can observe after a frame is the same:
// the picture, the address space, the registers, the beam and line counts, the TIA (collision
// latches included), the timer, the probe and its snapshot, the line's masks and colours and its
// copy schedule.
::testing::AssertionResult SameMachine(const MachineSnapshot& expected,
                                       const MachineSnapshot& actual);

}  // namespace vexmor::test

// The whole emulated machine and a picture, saved and put back as one, so that two drivers can
// run the same frame from the same start; and a comparison that names the first thing in which
// two such states differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "analysis/snapshot.h"
#include "tests/support/test_support.h"

namespace vexmor::test {

struct MachineSnapshot {
    vexmor::MachineSnapshot machine;  // everything the program can reach, as replay keeps it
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

// The whole emulated machine and a picture, saved and put back as one, so that two drivers can
// run the same frame from the same start; and a comparison that names the first thing in which
// two such states differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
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

// Success when the pictures are the same and so is every variable of the machine's list
// (core/machine/machine_variables.h), the cartridge image compared by its bytes; else names
// those that differ. A comparison may leave out variables by name (as the list spells them),
// where a test has a reason to expect them to differ; a name not in the list fails.
::testing::AssertionResult SameMachine(const MachineSnapshot& expected,
                                       const MachineSnapshot& actual,
                                       std::initializer_list<std::string_view> leftOut = {});
// The same for two machines without their pictures.
::testing::AssertionResult SameMachine(const vexmor::MachineSnapshot& expected,
                                       const vexmor::MachineSnapshot& actual,
                                       std::initializer_list<std::string_view> leftOut = {});

}  // namespace vexmor::test

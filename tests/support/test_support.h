// Helpers shared by the core's tests: a fixture that starts every test from the program-start
// machine, the test cartridges assembled by the build with their symbol files, and the window's
// picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "core/machine/machine.h"
#include "frontend/picture.h"

namespace vexmor::test {

// Every test starts from the machine as the program finds it at start-up.
class MachineTest : public ::testing::Test {
  protected:
    void SetUp() override { PowerOnState(); }
};

// Writes bytes into the address space from index `at` on (wrapping at 2000h), bypassing the bus.
void Poke(unsigned at, std::initializer_list<uint8_t> bytes);

// The built image and symbols of tests/carts/<stem>.asm.
std::string CartridgePath(std::string_view stem);
std::map<std::string, uint16_t> ReadSymbols(std::string_view stem);
// The value of one label; fails the test if the label is missing.
uint16_t Symbol(std::string_view stem, std::string_view label);

// Loads a test cartridge and resets the machine, as the first Step after a load does.
void LoadAndReset(std::string_view stem);

// The window's picture, which a failing whole-frame test can save.
struct FrameBuffer : Picture {
    // Saves the picture (as a grey-scale PGM of palette indices) under the test output folder
    // and returns its path, so a failing whole-frame test leaves something to look at.
    std::string Save(std::string_view name) const;
};

}  // namespace vexmor::test

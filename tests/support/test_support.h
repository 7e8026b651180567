// Helpers shared by the core's tests: a fixture that starts every test from the program-start
// machine, the test cartridges assembled by the build with their symbol files, and a frame
// buffer laid out as the window's picture.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine/machine.h"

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

// A 320 x 300 palette picture with the window's bottom-up row table: rows[r] is picture row
// 299 - r, so rows[BeamLine] is where the driver writes line BeamLine.
struct FrameBuffer {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 300, 0);
    std::array<uint8_t*, 300> rows{};
    FrameBuffer();
    // Palette index of emulated pixel x (0-159) on picture row y (0-299).
    uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * 320 + 2 * x)]; }
    // Saves the picture (as a grey-scale PGM of palette indices) under the test output folder
    // and returns its path, so a failing whole-frame test leaves something to look at.
    std::string Save(std::string_view name) const;
};

}  // namespace vexmor::test

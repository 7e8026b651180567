// What the driver's tests share: a machine started from a test cartridge, a picture whose
// rows start out holding a marker so that rows no line reached show, and a line-by-line
// description of what a row should hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_support.h"

namespace vexmor::test {

// A colour that none of the test cartridges uses: a row or pixel that still holds it was not
// written.
inline constexpr uint8_t kUntouched = 0xEE;

// From pixel `from` on, up to the next span, the row holds `colour`.
struct Span {
    int from;
    uint8_t colour;
};

class DriverTest : public MachineTest {
  protected:
    // Loads the cartridge, resets the machine and marks every row of the picture untouched.
    void Start(std::string_view stem);
    // The address of a label, as the processor's PC holds it (13 bits).
    uint16_t Label(std::string_view label) const;
    void MarkPicture();
    // Compares the row of line `line` with the spans; reports the first pixel that differs.
    ::testing::AssertionResult RowIs(int line, const std::vector<Span>& spans) const;
    // Saves the picture under the running test's name when the test has failed.
    void TearDown() override;

    std::string stem_;
    FrameBuffer picture_;
};

}  // namespace vexmor::test

// BRK and an opcode the processor lacks end the line and the frame at once: in the horizontal
// blank before the line's buffers are touched, in the visible part in the middle of the walk.
#include <algorithm>
#include <cstdint>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "tests/driver/driver_test_support.h"

namespace vexmor {
namespace {

class StopTest : public test::DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        Start("driver_stop");
    }
};

TEST_F(StopTest, BrkAndBadOpcodeEndTheFrameWhereverTheyRun) {
    struct Case {
        const char* entry;
        RunStatus status;
        const char* pcAfter;
        int32_t count;    // the line's count, which the frame leaves as it stood
        int pixelsDrawn;  // pixels resolved before the instruction ran
    };
    const Case cases[] = {
        {"BrkInBlank", StatusBrk, "Break", 12, 0},
        {"BrkInVisible", StatusBrk, "Break", 36, 40},
        {"BadInBlank", StatusBadOpcode, "BadOpcodeInBlank", 5, 0},
        {"BadInVisible", StatusBadOpcode, "BadOpcodeInVisible", 30, 22},
    };
    constexpr uint8_t kMaskMarker = 0x3F;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SetUp();
        std::fill(Line.objectMask.begin(), Line.objectMask.end(), kMaskMarker);
        std::fill(Line.pixels.begin(), Line.pixels.end(), test::kUntouched);
        Cpu.PC = Label(c.entry);
        ASSERT_EQ(LineCycleCount, 0);

        EXPECT_EQ(RunFrame(AddressSpace, picture_.rows.data()), c.status);
        EXPECT_EQ(Cpu.PC & kAddressMask, Label(c.pcAfter));  // BRK keeps its vector's high bits
        EXPECT_EQ(BeamLine, 299);
        EXPECT_TRUE(RowIs(299, {{0, test::kUntouched}}));  // the abandoned line is not written
        EXPECT_EQ(LineCycleCount, c.count);
        for (int i = 0; i < 160; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const bool drawn = i < c.pixelsDrawn;
            ASSERT_EQ(Line.pixels[at], drawn ? 0x44 : test::kUntouched) << "pixel " << i;
            // In the blank the walk never began, so the buffers were not even cleared.
            if (c.pixelsDrawn == 0) {
                ASSERT_EQ(Line.objectMask[at], kMaskMarker) << "pixel " << i;
            }
        }
    }
}

TEST_F(StopTest, NextFrameGoesOnFromWhereTheProcessorStopped) {
    // After BRK the processor runs on at the BRK vector: a loop with no VSYNC, so 299 lines.
    Cpu.PC = Label("BrkInBlank");
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusBrk);
    EXPECT_EQ(RunFrame(AddressSpace, picture_.rows.data()), 0u);
    EXPECT_TRUE(RowIs(1, {{0, 0x44}}));

    // A bad opcode stays where it is, and ends the next frame at once.
    Cpu.PC = Label("BadInVisible");
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusBadOpcode);
    const int32_t count = LineCycleCount;
    EXPECT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusBadOpcode);
    EXPECT_EQ(Cpu.PC, Label("BadOpcodeInVisible"));
    EXPECT_EQ(LineCycleCount, count);
}

}  // namespace
}  // namespace vexmor

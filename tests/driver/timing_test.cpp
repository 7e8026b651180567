// Where in a line each instruction runs, and what a line leaves to the next: the prediction
// at the edges of the visible part, the carried overshoot, WSYNC and its timer top-up,
// VBLANK and a VSYNC written in the middle of a line.
#include <cstdint>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/riot/riot.h"
#include "tests/driver/driver_test_support.h"

namespace vexmor {
namespace {

class TimingTest : public test::DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        Start("driver_timing");
    }
};

TEST_F(TimingTest, EachLineTakesEffectWhereItsInstructionsEnd) {
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);  // the reset line
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    // The frame ended at the VSYNC store of line 287, which ended at cycle 35; the next
    // frame goes on from there.
    EXPECT_EQ(BeamLine, 287);
    EXPECT_EQ(LineCycleCount, 35);
    EXPECT_EQ(Cpu.PC, Label("Again"));  // the instruction after the VSYNC store
    EXPECT_TRUE(RowIs(299, {{0, 0x34}}));

    MarkPicture();
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    struct Case {
        int line;
        std::vector<test::Span> row;
    };
    // A background change shows from the store's pixel, 3e - 68 (see driver_timing.asm).
    const Case cases[] = {
        {299, {{0, 0x2E}, {55, 0x32}, {70, 0x34}}},  // the rest of line 287, from cycle 35
        {298, {{0, 0x22}}},                          // ends at 22: horizontal blank
        {297, {{0, 0x22}, {1, 0x24}}},               // ends at 23: pixel 1
        {296, {{0, 0x00}}},                          // VBLANK on at pixel 160, the line's end
        {295, {{0, 0x00}}},                          // VBLANK off predicted at 77 ...
        {294, {{0, 0x24}}},                          // ... runs first in the next line
        {293, {{0, 0x24}, {157, 0x2A}}},             // the last store ends at 75
        {292, {{0, 0x2A}, {85, 0x2C}}},              // counted on from -1
        {291, {{0, 0x2C}}},                          // WSYNC at 20: nothing runs after it
        {290, {{0, 0x2E}}},
        {289, {{0, 0x00}}},  // VBLANK on at pixel 66 blanks the whole line
        {288, {{0, 0x2E}}},  // VBLANK off at pixel 66 shows the whole line
        {287, {{0, test::kUntouched}}},
        {1, {{0, test::kUntouched}}},
    };
    for (const Case& c : cases) EXPECT_TRUE(RowIs(c.line, c.row));
    // The timer got the 56 cycles that the WSYNC at cycle 20 left unused; the load reads it in
    // its last cycle.
    EXPECT_EQ(AddressSpace[Label("TimerAfterWsync")], 18);
    EXPECT_EQ(LineCycleCount, 35);
}

// The probe takes its snapshot after the instruction that runs at its pixel, so the register
// images on either side of a store's pixel show exactly where it ran.
TEST_F(TimingTest, ProbeSeesEachStoreFromThePixelWhereItEnds) {
    struct Case {
        int line;
        int column;
        uint8_t reg;
        uint8_t value;
    };
    const Case cases[] = {
        {299, 54, COLUBK, 0x2E},  {299, 55, COLUBK, 0x32},   // counted on from cycle 35
        {296, 159, VBLANK, 0x00}, {295, 0, VBLANK, 0x02},    // ends at 76: pixel 160
        {295, 159, VBLANK, 0x02}, {294, 0, VBLANK, 0x00},    // predicted at 77
        {293, 156, COLUBK, 0x24}, {293, 157, COLUBK, 0x2A},  // ends at 75
        {292, 84, COLUBK, 0x2A},  {292, 85, COLUBK, 0x2C},   // 51 counted from -1
    };
    // The reset line, then a whole frame, after which every frame is alike.
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << "/" << c.column);
        Probe = BeamProbe{c.line, c.column, kNothingCaptured};
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
        ASSERT_EQ(Probe.probeColumn, kProbeDisarmed);
        EXPECT_EQ(PageZeroMirror[c.reg], c.value);
    }
}

TEST_F(TimingTest, InstructionEndingAtCycle22RunsInTheBlankAndAt23AtPixel1) {
    struct Case {
        const char* entry;
        const char* store;
        int storeLength;  // 0 when the store must still be waiting
        int pixelAfter;
    };
    const Case cases[] = {
        {"Ends22", "Store22", 3, 3 * (22 + 3) - 68},  // the WSYNC after it ends at 25
        {"Ends23", "Store23", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Cpu.PC = Label(c.entry);
        LineCycleCount = 0;
        ASSERT_EQ(RunHorizontalBlank(AddressSpace), 0u);
        EXPECT_EQ(Cpu.PC, Label(c.store) + c.storeLength);
        EXPECT_EQ(NextInstructionPixel, c.pixelAfter);
    }
}

// The next frame's first line begins at cycle 76, so the WSYNC store in it ends at 79, past
// the end of the line: the timer is owed nothing for it, where 76 - 79 taken modulo 256
// would count off 253 cycles.
class LateVsyncTest : public test::DriverTest {};

TEST_F(LateVsyncTest, WsyncInALineBegunPastItsEndGivesTheTimerNoCycles) {
    Start("driver_late_vsync");
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    ASSERT_EQ(Cpu.PC, Label("LateVsync") + 3);
    ASSERT_EQ(LineCycleCount, 76);
    EXPECT_EQ(Timer.count, 126);
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    // 123 after the WSYNC; the load reads INTIM in its last cycle, three cycles on.
    EXPECT_EQ(AddressSpace[Label("TimerAfterTopUp")], 120);
}

class RsyncTest : public test::DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        Start("driver_rsync");
    }
    unsigned Iterations() const {
        const uint16_t at = Label("Iterations");
        return AddressSpace[at] | unsigned{AddressSpace[at + 1]} << 8;
    }
};

// Each RSYNC store in the blank puts the count back below 23, so without a bound the line
// would never end.
TEST_F(RsyncTest, LineThatKeepsStoringRsyncInTheBlankEndsAndTheFrameFinishes) {
    ASSERT_EQ(Cpu.PC, Label("HangLoop"));
    EXPECT_EQ(RunHorizontalBlank(AddressSpace), 0u);
    EXPECT_FALSE(NextInstructionPixel >= 0 && NextInstructionPixel < 160);
    EXPECT_GE(Iterations(), 100u);  // the bound is generous

    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), 0u);
    EXPECT_EQ(BeamLine, 0);
    EXPECT_TRUE(RowIs(1, {{0, 0x00}}));
}

// After an RSYNC at pixel 30 the count stands at -1, and each line that follows runs just one
// instruction, in its blank: 297 instructions in lines 297-1, 149 of them the INC.
TEST_F(RsyncTest, AfterRsyncInTheVisiblePartEachLineRunsOneInstruction) {
    Cpu.PC = Label("VisibleRsync");
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), 0u);
    const uint16_t steps = Label("Steps");
    EXPECT_EQ(AddressSpace[steps], 149);
    // -1, less 76 for each of lines 298-1, plus 149 INCs of 5 cycles and 148 JMPs of 3.
    EXPECT_EQ(LineCycleCount, -1 - 76 * 298 + 149 * 5 + 148 * 3);
}

// The count falls for as long as the program runs; however low it stands when a frame
// begins, the frame's arithmetic stays within 32 bits, and the count is brought back by a
// multiple of 256 (what the timer top-up sees) while every line still runs one instruction.
TEST_F(RsyncTest, CountFallingWithoutEndIsKeptInRangeModulo256) {
    Cpu.PC = Label("Crawl");
    const uint16_t steps = Label("Steps");
    struct Case {
        int32_t start;
        bool mayLift;  // false: a count this near zero is left exactly as it is
    };
    const Case cases[] = {
        {INT32_MIN, true}, {INT32_MIN + 1001, true}, {-(1 << 26) - 5, true}, {-100000, false}};
    for (const Case& c : cases) {
        const int32_t start = c.start;
        SCOPED_TRACE(start);
        LineCycleCount = start;
        const unsigned stepsBefore = AddressSpace[steps];
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), 0u);
        const unsigned incs = (AddressSpace[steps] - stepsBefore) & 0xFFu;
        EXPECT_TRUE(incs == 149 || incs == 150) << incs;
        const int64_t unbounded = int64_t{start} + 5 * incs + 3 * (299 - incs) - 76 * 299;
        const int64_t lift = int64_t{LineCycleCount} - unbounded;
        EXPECT_EQ(lift % 256, 0);
        if (c.mayLift) {
            EXPECT_GE(lift, 0);
        } else {
            EXPECT_EQ(lift, 0);
        }
        EXPECT_LT(LineCycleCount, -1000);
        EXPECT_GT(LineCycleCount, INT32_MIN / 2);
    }
}

}  // namespace
}  // namespace vexmor

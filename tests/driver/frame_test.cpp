// Whole frames of a standard kernel: which rows a frame writes, the playfield in both
// reflections, a player placed by RESP0 and moved by HMOVE, and the beam probe.
#include "core/frame/frame.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/driver/driver_test_support.h"

namespace vexmor {
namespace {

using test::Span;

class KernelTest : public test::DriverTest {
  protected:
    // Runs the reset code's short frame, which the first VSYNC ends after two lines.
    void SetUp() override {
        DriverTest::SetUp();
        Start("driver_kernel");
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    }

    // The row of `line` in the n-th whole frame after reset (see driver_kernel.asm).
    static std::vector<Span> KernelRow(int line, int n) {
        const uint8_t field = 0x1E, back = 0x84, player = 0x46;
        if (line >= 260) return {{0, 0x00}};  // vertical blank
        if (line >= 196) return {{0, field}, {16, back}, {80, field}, {96, back}};
        if (line >= 132) return {{0, field}, {16, back}, {144, field}};
        if (line >= 68)
            return {{0, field}, {16, back}, {42 + n, player}, {50 + n, back}, {144, field}};
        if (line >= 38) return {{0, 0x00}};  // overscan
        return {{0, test::kUntouched}};      // never reached: the frame ends in line 37
    }

    // X, the lines left in the band, as the kernel keeps it at LinesLeft in each line.
    static int LinesLeftAt(int line) {
        if (line >= 196) return line - 195;
        if (line >= 132) return line - 131;
        return line - 67;
    }
};

TEST_F(KernelTest, EachFrameWritesRows299DownTo38WithThePlayerMovedByHmove) {
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        MarkPicture();
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
        EXPECT_EQ(BeamLine, 37);
        for (int line = 299; line >= 0; --line) ASSERT_TRUE(RowIs(line, KernelRow(line, n)));
    }
}

TEST_F(KernelTest, ProbeCapturesTheObjectsAndPageZeroAtItsPixel) {
    struct Case {
        int line;
        int column;
        uint8_t objects;
    };
    // The first whole frame shows player 0 at pixels 43-50 of lines 131-68.
    const Case cases[] = {
        {100, 43, MaskPlayer0},   {100, 50, MaskPlayer0},    {100, 51, 0},
        {100, 5, MaskPlayfield},  {150, 150, MaskPlayfield}, {200, 150, 0},
        {200, 85, MaskPlayfield}, {68, 44, MaskPlayer0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << "/" << c.column);
        SetUp();
        Probe = BeamProbe{c.line, c.column, kNothingCaptured};
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
        EXPECT_EQ(Probe.capturedObjects, c.objects);
        EXPECT_EQ(Probe.probeColumn, kProbeDisarmed);
        // The snapshot is of that instant: the line's own count of lines left, and the
        // player's graphics, both changed again before the frame ended.
        EXPECT_EQ(PageZeroMirror[Label("LinesLeft")], LinesLeftAt(c.line));
        EXPECT_EQ(PageZeroMirror[GRP0], c.line < 132 ? 0xFF : 0x00);
    }
    EXPECT_EQ(AddressSpace[Label("LinesLeft")], 1);
    EXPECT_EQ(AddressSpace[GRP0], 0x00);
}

TEST_F(KernelTest, ProbeFiresOnceAndNeverBelowTheFramesLastLine) {
    Probe = BeamProbe{100, 46, kNothingCaptured};
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    ASSERT_EQ(Probe.capturedObjects, MaskPlayer0);
    Probe.capturedObjects = kNothingCaptured;  // as the window does once it has shown it
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    EXPECT_EQ(Probe.capturedObjects, kNothingCaptured);

    // Line 20 lies below line 38, the last that this kernel produces.
    Probe = BeamProbe{20, 46, kNothingCaptured};
    for (int frame = 0; frame < 2; ++frame)
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    EXPECT_EQ(Probe.capturedObjects, kNothingCaptured);
    EXPECT_EQ(Probe.probeColumn, 46);
}

class NoVsyncTest : public test::DriverTest {};

// A program that never writes VSYNC gets frames of 299 lines: rows 299 down to 1, never row 0,
// and so a probe at line 0 never fires while one at line 1 does.
TEST_F(NoVsyncTest, FrameWritesRows299DownTo1) {
    Start("driver_rsync");
    Cpu.PC = Label("VisibleRsync");
    Probe = BeamProbe{0, 10, kNothingCaptured};
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), 0u);
    EXPECT_EQ(BeamLine, 0);
    for (int line = 299; line >= 1; --line) ASSERT_TRUE(RowIs(line, {{0, 0x00}}));
    EXPECT_TRUE(RowIs(0, {{0, test::kUntouched}}));
    EXPECT_EQ(Probe.capturedObjects, kNothingCaptured);
    EXPECT_EQ(Probe.probeColumn, 10);

    Probe.probeLine = 1;
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), 0u);
    EXPECT_EQ(Probe.capturedObjects, 0);
    EXPECT_EQ(Probe.probeColumn, kProbeDisarmed);
}

TEST_F(KernelTest, FrameStartCopiesTheControllerBytesIntoTheArray) {
    Controllers = ControllerInputs{0xAF, 0x00, 0x0D};
    AddressSpace[kJoystickImage] = AddressSpace[kFireImage] = AddressSpace[kSwitchesImage] = 0x55;
    Probe = BeamProbe{299, 0, kNothingCaptured};
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    EXPECT_EQ(AddressSpace[kJoystickImage], 0xAF);
    EXPECT_EQ(AddressSpace[kSwitchesImage], 0x0D);
    EXPECT_EQ(PageZeroMirror[kFireImage], 0x00);  // in place before the first line ran
}

// Which objects a line draws, by the register images as whole bytes. The line is one WSYNC,
// so nothing changes while it is drawn.
class ObjectConditionsTest : public test::MachineTest {
  protected:
    static uint8_t DrawnAt40() {
        test::Poke(0x1000, {0x85, WSYNC});
        Cpu.PC = 0x1000;
        LineCycleCount = 0;
        EXPECT_EQ(RunScanLine(AddressSpace), StatusWsync);
        return Line.objectMask[40];
    }
};

TEST_F(ObjectConditionsTest, ObjectsAreDrawnOnlyAsTheirRegistersEnableThem) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<uint8_t, uint8_t>> images;  // register, value
        uint8_t delayed;  // delayedGrp0, delayedGrp1 and delayedEnabl
        uint8_t drawn;
    };
    const Case cases[] = {
        {"GRP0 set", {{GRP0, 0x80}}, 0x00, MaskPlayer0},
        {"GRP0 and VDELP0 clear", {{GRP0, 0x00}, {VDELP0, 0x00}}, 0xFF, 0},
        {"VDELP0 alone, delayed copy shown", {{VDELP0, 0x01}}, 0xFF, MaskPlayer0},
        {"GRP1 set", {{GRP1, 0x80}}, 0x00, MaskPlayer1},
        {"VDELP1 alone", {{VDELP1, 0x01}}, 0xFF, MaskPlayer1},
        {"ENAM0 D1", {{ENAM0, 0x02}}, 0x00, MaskMissile0},
        {"ENAM0 D0 only", {{ENAM0, 0xFD}}, 0x00, 0},
        {"ENAM0 D1 but RESMP0 D1", {{ENAM0, 0x02}, {RESMP0, 0x02}}, 0x00, 0},
        {"ENAM0 D1, RESMP0 other bits", {{ENAM0, 0x02}, {RESMP0, 0xFD}}, 0x00, MaskMissile0},
        {"ENAM1 D1", {{ENAM1, 0x02}}, 0x00, MaskMissile1},
        {"ENAM1 D1 but RESMP1 D1", {{ENAM1, 0x02}, {RESMP1, 0x02}}, 0x00, 0},
        {"ENABL D1", {{ENABL, 0x02}}, 0x00, MaskBall},
        {"ENABL D1, VDELBL D0, delayed clear", {{ENABL, 0x02}, {VDELBL, 0x01}}, 0x00, 0},
        {"ENABL clear, VDELBL D0, delayed D1", {{VDELBL, 0x01}}, 0x02, MaskBall},
        {"ENABL D1, VDELBL other bits", {{ENABL, 0x02}, {VDELBL, 0xFE}}, 0x00, MaskBall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PowerOnState();
        Tia.position.fill(40);
        for (const auto& [reg, value] : c.images) AddressSpace[reg] = value;
        Tia.delayedGrp0 = Tia.delayedGrp1 = Tia.delayedEnabl = c.delayed;
        EXPECT_EQ(DrawnAt40(), c.drawn);
    }
}

}  // namespace
}  // namespace vexmor

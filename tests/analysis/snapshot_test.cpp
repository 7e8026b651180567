// Snapshots of the whole machine, and the machine at any instruction of a frame: replayed from
// the frame's start it stands as the probe saw it, and the rest of the frame run from there
// gives the same picture and the same machine as the frame run straight through.
#include "analysis/snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "analysis/trace.h"
#include "tests/analysis/analysis_cart.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

// Success when everything a program or a reader can see is the same.
::testing::AssertionResult SameMachine(const MachineSnapshot& a, const MachineSnapshot& b) {
    if (a.space != b.space) return ::testing::AssertionFailure() << "address space differs";
    if (a.cpu.A != b.cpu.A || a.cpu.X != b.cpu.X || a.cpu.Y != b.cpu.Y || a.cpu.P != b.cpu.P ||
        a.cpu.S != b.cpu.S || a.cpu.PC != b.cpu.PC)
        return ::testing::AssertionFailure() << "registers differ";
    if (a.lineCycleCount != b.lineCycleCount || a.beamLine != b.beamLine ||
        a.frameNumber != b.frameNumber || a.vblankOn != b.vblankOn)
        return ::testing::AssertionFailure() << "beam or count differs";
    if (a.tia.position != b.tia.position || a.tia.collisionWord != b.tia.collisionWord ||
        a.tia.backgroundColour != b.tia.backgroundColour ||
        a.tia.delayedGrp0 != b.tia.delayedGrp0 || a.tia.PlayfieldBlocks != b.tia.PlayfieldBlocks)
        return ::testing::AssertionFailure() << "TIA differs";
    if (a.timer.count != b.timer.count || a.timer.prescaler != b.timer.prescaler ||
        a.timer.shift != b.timer.shift || a.timer.wrapped != b.timer.wrapped)
        return ::testing::AssertionFailure() << "timer differs";
    if (a.line.pixels != b.line.pixels) return ::testing::AssertionFailure() << "line differs";
    if (a.pageZeroMirror != b.pageZeroMirror || a.probe.capturedObjects != b.probe.capturedObjects)
        return ::testing::AssertionFailure() << "probe differs";
    for (std::size_t r = 0; r < a.tiaWriters.size(); ++r) {
        if (a.tiaWriters[r].pc != b.tiaWriters[r].pc ||
            a.tiaWriters[r].frame != b.tiaWriters[r].frame ||
            a.tiaWriters[r].cycle != b.tiaWriters[r].cycle)
            return ::testing::AssertionFailure() << "write log differs at " << r;
    }
    return ::testing::AssertionSuccess();
}

class SnapshotTest : public test::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        test::LoadAndReset(kCart);
        for (int k = 0; k < 3; ++k) RunFrame(AddressSpace, frame_.rows.data());
    }
    test::FrameBuffer frame_;
    // A snapshot is 10 KB: kept off the stack.
    std::unique_ptr<MachineSnapshot> start_ = std::make_unique<MachineSnapshot>();
    std::unique_ptr<MachineSnapshot> end_ = std::make_unique<MachineSnapshot>();
    std::unique_ptr<MachineSnapshot> again_ = std::make_unique<MachineSnapshot>();
};

TEST_F(SnapshotTest, RestoringRunsTheSameFrameAgain) {
    TakeSnapshot(*start_);
    const std::vector<uint8_t> before = frame_.pixels;
    ASSERT_EQ(RunFrame(AddressSpace, frame_.rows.data()), StatusVsync);
    TakeSnapshot(*end_);
    const std::vector<uint8_t> picture = frame_.pixels;

    RestoreSnapshot(*start_);
    TakeSnapshot(*again_);
    EXPECT_TRUE(SameMachine(*start_, *again_));
    frame_.pixels = before;
    ASSERT_EQ(RunFrame(AddressSpace, frame_.rows.data()), StatusVsync);
    TakeSnapshot(*again_);
    EXPECT_TRUE(SameMachine(*end_, *again_));
    EXPECT_EQ(frame_.pixels, picture);
}

// Paused after any instruction (in the horizontal blank, at its end, in the visible part) and
// continued, a frame ends as the frame run straight through.
TEST_F(SnapshotTest, AFramePausedAnywhereAndContinuedIsTheSameFrame) {
    TakeSnapshot(*start_);
    const std::vector<uint8_t> before = frame_.pixels;
    InstructionTrace trace;
    ASSERT_EQ(RunFrame(AddressSpace, frame_.rows.data(), trace), StatusVsync);
    TakeSnapshot(*end_);
    const std::vector<uint8_t> picture = frame_.pixels;
    const std::vector<TracedInstruction>& run = trace.Instructions();

    std::vector<std::size_t> stops;
    for (std::size_t k = 0; k < run.size(); k += 53) stops.push_back(k);
    stops.push_back(run.size() - 2);
    for (const std::size_t k : stops) {
        SCOPED_TRACE(k);
        frame_.pixels = before;
        ASSERT_TRUE(ReplayTo(*start_, k, frame_.rows.data()));
        EXPECT_EQ(Cpu.PC, k + 1 < run.size() ? run[k + 1].pc : Cpu.PC);
        EXPECT_EQ(LineCycleCount, run[k].cycle);
        EXPECT_EQ(BeamLine, run[k].line);
        EXPECT_EQ(Cpu.A, run[k].A);
        EXPECT_EQ(FinishFrame(frame_.rows.data()), StatusVsync);
        TakeSnapshot(*again_);
        EXPECT_TRUE(SameMachine(*end_, *again_));
        EXPECT_EQ(frame_.pixels, picture);
    }
    // The last instruction ends the frame; past it there is nothing to stop at.
    EXPECT_FALSE(ReplayTo(*start_, run.size(), frame_.rows.data()));
}

// Replayed to the last instruction before the probe's pixel, the machine stands as the probe
// captured it: page zero and the TIA's state.
TEST_F(SnapshotTest, ReplayStandsWhereTheProbeCaptured) {
    struct Point {
        int32_t line;
        int32_t column;
    };
    // Band 1 before and after the mid-line store, band 2, the vertical blank.
    const Point points[] = {{230, 40}, {230, 81}, {230, 120}, {150, 60}, {280, 10}};
    for (const Point& point : points) {
        SCOPED_TRACE(::testing::Message() << point.line << "," << point.column);
        Probe = BeamProbe{point.line, point.column, kNothingCaptured};
        TakeSnapshot(*start_);
        InstructionTrace trace;
        ASSERT_EQ(RunFrame(AddressSpace, frame_.rows.data(), trace), StatusVsync);
        ASSERT_EQ(Probe.probeColumn, kProbeDisarmed);
        const std::vector<uint8_t> captured(std::begin(PageZeroMirror), std::end(PageZeroMirror));
        const TiaState seen = ProbeCapture.tia;

        // The instructions before the probe: earlier lines, and on its line those that act at
        // or before its pixel (an instruction acts before the beam draws its pixel).
        const auto& run = trace.Instructions();
        const auto after = std::find_if(run.begin(), run.end(), [&](const TracedInstruction& e) {
            return e.line < point.line || (e.line == point.line && e.pixel > point.column);
        });
        ASSERT_NE(after, run.begin());
        const auto index = static_cast<std::size_t>(after - run.begin()) - 1;

        ASSERT_TRUE(ReplayTo(*start_, index, frame_.rows.data()));
        EXPECT_TRUE(std::equal(captured.begin(), captured.end(), std::begin(AddressSpace)));
        EXPECT_EQ(Tia.position, seen.position);
        EXPECT_EQ(Tia.backgroundColour, seen.backgroundColour);
        EXPECT_EQ(Tia.PlayfieldBlocks, seen.PlayfieldBlocks);
        EXPECT_EQ(Tia.delayedGrp0, seen.delayedGrp0);
        EXPECT_EQ(Tia.copyCount, seen.copyCount);
        FinishFrame(frame_.rows.data());
    }
}

}  // namespace
}  // namespace vexmor

// Snapshots of the whole machine, and the machine at any instruction of a frame: replayed from
// the frame's start it stands as the probe saw it, and the rest of the frame run from there
// gives the same picture and the same machine as the frame run straight through.
#include "analysis/snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "analysis/trace.h"
#include "core/machine/bus.h"
#include "tests/analysis/analysis_cart.h"
#include "tests/perf/machine_snapshot.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

using test::SameMachine;

class SnapshotTest : public test::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        test::LoadAndReset(kCart);
        for (int k = 0; k < 3; ++k) RunFrame(AddressSpace, frame_.rows.data());
    }
    test::FrameBuffer frame_;
    // A snapshot is over 40 KB: kept off the stack.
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

// Power-on reads the same list as the snapshot: after frames of a bank-switched cartridge with
// RAM, every variable is back to its program-start value.
TEST(SnapshotCartridgeTest, PowerOnPutsBackEveryVariableTheSnapshotHolds) {
    PowerOnState();
    auto programStart = std::make_unique<MachineSnapshot>();
    TakeSnapshot(*programStart);
    // A snapshot as made holds the same machine.
    EXPECT_TRUE(SameMachine(*programStart, *std::make_unique<MachineSnapshot>()));
    test::FrameBuffer frame;
    test::LoadAndReset("bank_f8sc");
    Probe = BeamProbe{150, 40, kNothingCaptured};
    for (int k = 0; k < 3; ++k) RunFrame(AddressSpace, frame.rows.data());
    auto ran = std::make_unique<MachineSnapshot>();
    TakeSnapshot(*ran);
    EXPECT_FALSE(SameMachine(*programStart, *ran));
    PowerOnState();
    TakeSnapshot(*ran);
    EXPECT_TRUE(SameMachine(*programStart, *ran));
}

// A snapshot holds the cartridge too: restored after a cartridge of another bank scheme was
// loaded, it runs exactly the frames of the first, banks, hot spots and cartridge RAM included.
TEST(SnapshotCartridgeTest, RestoredAfterAnotherCartridgeRunsTheFirstOnesFrames) {
    struct Case {
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"bank_f8", "bank_e0"},         {"bank_e0", "bank_3f"},           {"bank_f8sc", "bank_f6"},
        {"bank_3f", "analysis_kernel"}, {"analysis_kernel", "bank_f4sc"},
    };
    constexpr int kFrames = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        PowerOnState();
        test::FrameBuffer frame;
        test::LoadAndReset(c.first);
        RunFrame(AddressSpace, frame.rows.data());
        const test::MachineSnapshot start = test::MachineSnapshot::Take(frame);
        std::vector<std::vector<uint8_t>> pictures;
        for (int k = 0; k < kFrames; ++k) {
            RunFrame(AddressSpace, frame.rows.data());
            pictures.push_back(frame.pixels);
        }
        const test::MachineSnapshot end = test::MachineSnapshot::Take(frame);

        test::LoadAndReset(c.second);
        RunFrame(AddressSpace, frame.rows.data());
        start.Restore(frame);
        for (int k = 0; k < kFrames; ++k) {
            RunFrame(AddressSpace, frame.rows.data());
            EXPECT_EQ(frame.pixels, pictures[std::size_t(k)]) << "frame " << k;
        }
        EXPECT_TRUE(SameMachine(end, test::MachineSnapshot::Take(frame)));
    }
}

// The cartridge's banks and RAM are part of the machine: a frame of the E7 cartridge, which
// switches slices and writes its RAM pages, runs again the same from a snapshot, and a snapshot
// puts back RAM that was written and banks that were switched after it.
TEST_F(SnapshotTest, CartridgeBanksAndRamComeBackWithTheSnapshot) {
    PowerOnState();
    test::LoadAndReset("bank_e7");
    for (int k = 0; k < 2; ++k) RunFrame(AddressSpace, frame_.rows.data());
    TakeSnapshot(*start_);
    ASSERT_EQ(RunFrame(AddressSpace, frame_.rows.data()), StatusVsync);
    TakeSnapshot(*end_);
    const std::vector<uint8_t> picture = frame_.pixels;

    RestoreSnapshot(*start_);
    Cartridge.ram[0x410] = 0x99;  // RAM page 0 of the 256-byte window, as no program wrote it
    BusRead(AddressSpace, 0x1FE7);
    BusWrite(AddressSpace, 0x1003, 0x77);
    ASSERT_EQ(Cartridge.ram[3], 0x77);
    RestoreSnapshot(*start_);
    TakeSnapshot(*again_);
    EXPECT_TRUE(SameMachine(*start_, *again_));
    EXPECT_EQ(Cartridge.ram[0x410], 0x40);
    EXPECT_EQ(Cartridge.ram[3], 0);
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
        // The trace marks the last register read as none before each instruction; the replay
        // does not trace.
        EXPECT_TRUE(SameMachine(*end_, *again_, {"LastRegisterRead", "LastRegisterWrite"}));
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

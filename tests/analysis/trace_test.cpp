// The frame's instruction trace on a cartridge of our own: where each instruction acted, what
// it stored or read, the status it raised; the frame it records is the frame without it; a
// record too small says so; and the text a line of it gives.
#include "analysis/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analysis/labels.h"
#include "analysis/symbols.h"
#include "core/cpu/cpu.h"
#include "core/riot/riot.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

constexpr const char* kCart = "analysis_kernel";

class TraceTest : public test::MachineTest {
  protected:
    // Reset, and the first frame (the reset code, cut short by the first VSYNC) run plainly.
    void SetUp() override {
        MachineTest::SetUp();
        test::LoadAndReset(kCart);
        RunFrame(AddressSpace, frame_.rows.data());
    }
    std::vector<TracedInstruction> At(const InstructionTrace& trace, const char* label) const {
        const unsigned address = test::Symbol(kCart, label) & kAddressMask;
        std::vector<TracedInstruction> found;
        for (const TracedInstruction& entry : trace.Instructions())
            if ((entry.pc & kAddressMask) == address) found.push_back(entry);
        return found;
    }
    test::FrameBuffer frame_;
};

TEST_F(TraceTest, RecordsTheMidLineStoreWhereItActs) {
    InstructionTrace trace;
    ASSERT_EQ(RunFrame(AddressSpace, frame_.rows.data(), trace), StatusVsync);
    const std::vector<TracedInstruction> mid = At(trace, "MidLine");
    const std::vector<TracedInstruction> start = At(trace, "LineStart");
    ASSERT_EQ(mid.size(), 64u);
    ASSERT_EQ(start.size(), 64u);
    for (std::size_t k = 0; k < mid.size(); ++k) {
        SCOPED_TRACE(k);
        // STA COLUBK ending at cycle 50 acts at pixel 3 * 50 - 69.
        EXPECT_EQ(mid[k].cycle, 50);
        EXPECT_EQ(mid[k].pixel, 81);
        EXPECT_EQ(mid[k].line, mid[0].line - static_cast<int32_t>(k));
        EXPECT_EQ(mid[k].access, TracedAccess::Store);
        EXPECT_EQ(mid[k].address, COLUBK);
        EXPECT_EQ(mid[k].value, 0x2E);
        EXPECT_EQ(mid[k].A, 0x2E);
        EXPECT_EQ(mid[k].X, 64 - k);
        EXPECT_EQ(mid[k].bytes[0], 0x85);
        EXPECT_EQ(mid[k].bytes[1], COLUBK);
        // After WSYNC the line starts at cycle 0: LDA # ends at 2, STA zp at 5, in the blank.
        EXPECT_EQ(start[k].cycle, 5);
        EXPECT_EQ(start[k].pixel, -1);
        EXPECT_EQ(start[k].line, mid[k].line);
        EXPECT_EQ(start[k].value, 0x84);
    }
}

TEST_F(TraceTest, RecordsTimerReadsAndTheHaltingStatuses) {
    InstructionTrace trace;
    ASSERT_EQ(RunFrame(AddressSpace, frame_.rows.data(), trace), StatusVsync);
    const std::vector<TracedInstruction> polls = At(trace, "WaitVblank");
    ASSERT_GT(polls.size(), 10u);
    for (const TracedInstruction& poll : polls) {
        EXPECT_EQ(poll.access, TracedAccess::Read);
        EXPECT_EQ(poll.address, 0x284);  // INTIM
        EXPECT_EQ(poll.value, poll.A);
    }
    EXPECT_EQ(polls.back().value, 0);
    // The timer counts down one every 64 cycles, so polls a line apart read fewer.
    EXPECT_LT(polls.back().value, polls.front().value);

    const TracedInstruction& last = trace.Instructions().back();
    EXPECT_EQ(last.status, StatusVsync);
    EXPECT_EQ(last.access, TracedAccess::Store);
    EXPECT_EQ(last.address, VSYNC);
    EXPECT_EQ(last.value, 2);
    const auto wsyncs = std::count_if(
        trace.Instructions().begin(), trace.Instructions().end(),
        [](const TracedInstruction& e) { return e.status == StatusWsync && e.address == WSYNC; });
    // 3 of VSYNC, 1 after the vertical blank, 64 + 1 + 127 + 1 visible, 30 of overscan.
    EXPECT_EQ(wsyncs, 3 + 1 + 64 + 1 + 127 + 1 + 30);
}

TEST_F(TraceTest, RecordsRamStoresAndReadModifyWrites) {
    InstructionTrace trace;
    const uint8_t before = AddressSpace[0x80];
    ASSERT_EQ(RunFrame(AddressSpace, frame_.rows.data(), trace), StatusVsync);
    const auto inc = std::find_if(trace.Instructions().begin(), trace.Instructions().end(),
                                  [](const TracedInstruction& e) { return e.bytes[0] == 0xE6; });
    ASSERT_NE(inc, trace.Instructions().end());  // INC FrameCount
    EXPECT_EQ(inc->access, TracedAccess::Store);
    EXPECT_EQ(inc->address, 0x80);
    EXPECT_EQ(inc->value, static_cast<uint8_t>(before + 1));
}

TEST_F(TraceTest, TheTracedFrameIsThePlainFrame) {
    // Two frames plainly, then the same two traced from the same start.
    for (int k = 0; k < 2; ++k) RunFrame(AddressSpace, frame_.rows.data());
    const std::vector<uint8_t> picture = frame_.pixels;
    const std::vector<uint8_t> space(std::begin(AddressSpace), std::end(AddressSpace));
    const CpuRegisters cpu = Cpu;
    const int32_t count = LineCycleCount;
    const uint8_t timer = Timer.count;

    PowerOnState();
    test::LoadAndReset(kCart);
    test::FrameBuffer traced;
    RunFrame(AddressSpace, traced.rows.data());
    InstructionTrace trace;
    for (int k = 0; k < 2; ++k) RunFrame(AddressSpace, traced.rows.data(), trace);
    EXPECT_EQ(traced.pixels, picture);
    EXPECT_TRUE(std::equal(space.begin(), space.end(), std::begin(AddressSpace)));
    EXPECT_EQ(Cpu.PC, cpu.PC);
    EXPECT_EQ(Cpu.A, cpu.A);
    EXPECT_EQ(LineCycleCount, count);
    EXPECT_EQ(Timer.count, timer);
}

TEST_F(TraceTest, ARecordTooSmallStopsAtItsCapacityAndSaysSo) {
    InstructionTrace small(10);
    EXPECT_EQ(RunFrame(AddressSpace, frame_.rows.data(), small), StatusVsync);
    EXPECT_TRUE(small.Full());
    EXPECT_EQ(small.Instructions().size(), 10u);

    InstructionTrace whole;
    EXPECT_EQ(RunFrame(AddressSpace, frame_.rows.data(), whole), StatusVsync);
    EXPECT_FALSE(whole.Full());
    EXPECT_GT(whole.Instructions().size(), 1000u);
    // The next frame replaces the record.
    const std::size_t size = whole.Instructions().size();
    EXPECT_EQ(RunFrame(AddressSpace, frame_.rows.data(), whole), StatusVsync);
    EXPECT_EQ(whole.Instructions().size(), size);
}

TEST(TraceText, OneLinePerInstructionWithItsAccess) {
    TracedInstruction store;
    store.line = 197;
    store.cycle = 50;
    store.pixel = 81;
    store.pc = 0xF0A2;
    store.bytes = {0x85, 0x09, 0x00};
    store.A = 0x2E;
    store.X = 0x40;
    store.S = 0xFF;
    store.P = 0x24;
    store.access = TracedAccess::Store;
    store.address = 0x09;
    store.value = 0x2E;
    EXPECT_EQ(FormatTracedInstruction(store),
              " 197    50    81 F0A2 85 09    STA COLUBK       A=2E X=40 Y=00 S=FF P=24 "
              "COLUBK<-2E");

    TracedInstruction read;
    read.line = 262;
    read.cycle = 12;
    read.pixel = -1;
    read.pc = 0x1040;
    read.bytes = {0xAD, 0x84, 0x02};
    read.A = 0x2C;
    read.access = TracedAccess::Read;
    read.address = 0x284;
    read.value = 0x2C;
    EXPECT_EQ(FormatTracedInstruction(read),
              " 262    12     - 1040 AD 84 02 LDA INTIM        A=2C X=00 Y=00 S=00 P=00 INTIM->2C");

    const Labels symbols(ParseSymbols("Count 0085\nLoop f044\n"));
    TracedInstruction ram;
    ram.line = 40;
    ram.cycle = 7;
    ram.pc = 0xF044;
    ram.bytes = {0xE6, 0x85, 0x00};
    ram.access = TracedAccess::Store;
    ram.address = 0x85;
    ram.value = 0x01;
    EXPECT_EQ(FormatTracedInstruction(ram, &symbols),
              "  40     7     - F044 E6 85    INC Count        A=00 X=00 Y=00 S=00 P=00 Count<-01");
    EXPECT_EQ(FormatTracedInstruction(ram),
              "  40     7     - F044 E6 85    INC $85          A=00 X=00 Y=00 S=00 P=00 0085<-01");
    EXPECT_EQ(TraceHeader().rfind("line cycle pixel addr bytes", 0), 0u);
}

}  // namespace
}  // namespace vexmor

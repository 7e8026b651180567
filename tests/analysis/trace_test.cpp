// The frame's instruction trace on a cartridge of our own: where each instruction acted, what
// it stored or read, the status it raised; the frame it records is the frame without it; a
// record too small says so; and the text a line of it gives.
#include "analysis/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/labels.h"
#include "analysis/symbols.h"
#include "core/cpu/cpu.h"
#include "core/riot/riot.h"
#include "tests/analysis/analysis_cart.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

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
        // STA COLUBK ending at cycle 50 acts at pixel 3 * 50 - 68.
        EXPECT_EQ(mid[k].cycle, 50);
        EXPECT_EQ(mid[k].pixel, 82);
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

// Traces of bank-switched cartridges of ours: each instruction carries the bank that the
// cartridge showed at its address when it was fetched.
class BankTraceTest : public test::MachineTest {
  protected:
    // Reset and the start-up frame plainly, then one whole frame traced.
    const std::vector<TracedInstruction>& TraceAFrame(const char* stem) {
        test::LoadAndReset(stem);
        RunFrame(AddressSpace, frame_.rows.data());
        EXPECT_EQ(RunFrame(AddressSpace, frame_.rows.data(), trace_), StatusVsync);
        return trace_.Instructions();
    }
    static unsigned Operand(const TracedInstruction& entry) {
        return (entry.bytes[1] | unsigned{entry.bytes[2]} << 8) & kAddressMask;
    }
    test::FrameBuffer frame_;
    InstructionTrace trace_;
};

// F8 starts in bank 1, which switches to bank 0 by a load at 1FF8h; bank 0 switches back by a
// store at 1FF9h. The switching instruction comes from the old bank, the next one from the new
// bank at the next address.
TEST_F(BankTraceTest, AnF8SwitchShowsTheOldBankThenTheNew) {
    const std::vector<TracedInstruction>& run = TraceAFrame("bank_f8");
    ASSERT_GT(run.size(), 100u);
    EXPECT_EQ(run.front().bank, 1);
    std::vector<std::size_t> switches;
    for (std::size_t k = 0; k + 1 < run.size(); ++k) {
        const TracedInstruction& entry = run[k];
        SCOPED_TRACE(FormatTracedInstruction(entry));
        const bool absolute = entry.bytes[0] == 0xAD || entry.bytes[0] == 0x8D;
        const unsigned operand = Operand(entry);
        if (!absolute || (operand != 0x1FF8 && operand != 0x1FF9)) {
            EXPECT_EQ(run[k + 1].bank, entry.bank);
            continue;
        }
        switches.push_back(k);
        const int chosen = static_cast<int>(operand - 0x1FF8);
        EXPECT_EQ(entry.bank, 1 - chosen);
        EXPECT_EQ(run[k + 1].bank, chosen);
        EXPECT_EQ(run[k + 1].pc, entry.pc + 3);
    }
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(run[switches[0]].bytes[0], 0xAD);  // LDA $FFF8 in bank 1
    EXPECT_EQ(run[switches[1]].bytes[0], 0x8D);  // STA $FFF9 in bank 0

    // In the text the bank stands before the address; the header leaves room for it.
    const TracedInstruction& load = run[switches[0]];
    char address[8];
    std::snprintf(address, sizeof address, "%04X", load.pc);
    const std::string text = FormatTracedInstruction(load);
    EXPECT_EQ(text.substr(17, 7), std::string("1:") + address + ' ') << text;
    EXPECT_EQ(TraceHeader(true).find("addr   bytes"), TraceHeader().find("addr bytes"));
}

// E0 runs from slice 7, always at 1C00h, and calls each slice in the 1 KB segment whose hot spot
// it chose: 1FE0h + 8 x segment + slice.
TEST_F(BankTraceTest, AnE0TraceShowsTheSliceAtThePc) {
    const std::vector<TracedInstruction>& run = TraceAFrame("bank_e0");
    int calls = 0;
    for (std::size_t k = 0; k + 2 < run.size(); ++k) {
        const TracedInstruction& entry = run[k];
        SCOPED_TRACE(FormatTracedInstruction(entry));
        if ((entry.pc & kAddressMask) >= 0x1C00) {
            EXPECT_EQ(entry.bank, 7);
        }
        const unsigned operand = Operand(entry);
        const bool absolute = entry.bytes[0] == 0xAD || entry.bytes[0] == 0x8D;
        if (!absolute || operand < 0x1FE0 || operand > 0x1FF7) continue;
        ++calls;
        const unsigned segment = (operand - 0x1FE0) / 8;
        const int slice = static_cast<int>((operand - 0x1FE0) % 8);
        EXPECT_EQ(run[k + 1].bytes[0], 0x20);  // JSR, still in slice 7
        EXPECT_EQ(run[k + 1].bank, 7);
        EXPECT_EQ(run[k + 2].pc & kAddressMask, 0x1000 + segment * 0x400);
        EXPECT_EQ(run[k + 2].bank, slice);
    }
    EXPECT_EQ(calls, 7);
}

// 3F runs from its last 2 KB bank (3 of 4) at 1800h and calls the bank at 1000h that a store to
// 3Fh chose: the stored value modulo 4.
TEST_F(BankTraceTest, A3FTraceShowsTheTwoKilobyteBankAtThePc) {
    const std::vector<TracedInstruction>& run = TraceAFrame("bank_3f");
    int calls = 0;
    for (std::size_t k = 0; k + 2 < run.size(); ++k) {
        const TracedInstruction& entry = run[k];
        SCOPED_TRACE(FormatTracedInstruction(entry));
        if ((entry.pc & kAddressMask) >= 0x1800) {
            EXPECT_EQ(entry.bank, 3);
        }
        if (entry.bytes[0] != 0x85 || entry.bytes[1] != 0x3F) continue;
        ++calls;
        EXPECT_EQ(run[k + 1].bytes[0], 0x20);  // JSR, still in bank 3
        EXPECT_EQ(run[k + 1].bank, 3);
        EXPECT_EQ(run[k + 2].pc & kAddressMask, 0x1000u);
        EXPECT_EQ(run[k + 2].bank, entry.A % 4);
    }
    EXPECT_EQ(calls, 4);
}

// E7 runs from slice 7 at 1A00h and calls each slice it shows at 1000h: the JSR comes from
// slice 7, the routine from the slice that the load or store before it chose.
TEST_F(BankTraceTest, AnE7TraceShowsTheSliceAtThePc) {
    const std::vector<TracedInstruction>& run = TraceAFrame("bank_e7");
    std::vector<int> called;
    for (std::size_t k = 0; k + 1 < run.size(); ++k) {
        const TracedInstruction& entry = run[k];
        SCOPED_TRACE(FormatTracedInstruction(entry));
        if ((entry.pc & kAddressMask) >= 0x1A00) {
            EXPECT_EQ(entry.bank, 7);
        }
        if (entry.bytes[0] == 0x20) called.push_back(run[k + 1].bank);
    }
    EXPECT_EQ(called, (std::vector<int>{0, 3, 6, 1}));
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

    // Fetched from bank 1 of a bank-switched cartridge; and from a slice above 9.
    TracedInstruction banked = ram;
    banked.pc = 0xF123;
    banked.bank = 1;
    EXPECT_EQ(FormatTracedInstruction(banked),
              "  40     7     - 1:F123 E6 85    INC $85          A=00 X=00 Y=00 S=00 P=00 "
              "0085<-01");
    banked.bank = 12;
    EXPECT_EQ(FormatTracedInstruction(banked).rfind("  40     7     - 12:F123 E6 85 ", 0), 0u);
    // From bank 255 of a 512 KB 3F image, and from cartridge RAM page 3.
    banked.bank = 255;
    EXPECT_EQ(TracedAddressText(banked), "255:F123");
    banked.bank = kRamBank + 3;
    EXPECT_EQ(TracedAddressText(banked), "R3:F123");
    EXPECT_EQ(TraceHeader(true).rfind("line cycle pixel addr   bytes    instruction", 0), 0u);
}

}  // namespace
}  // namespace vexmor

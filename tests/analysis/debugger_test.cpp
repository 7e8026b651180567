// The live debugger on a small kernel: each kind of condition stops the frame right after the
// instruction that meets it, continuing gives the frames of never stopping, steps go where they
// say, going back and forth again gives the same machine, an edit of RESP0 moves the player
// from the stop's line, and a kept frame's memory is bounded.
#include "analysis/debugger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/machine/bus.h"
#include "tests/perf/machine_snapshot.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

constexpr const char* kDebugCart = "debugger_kernel";

// The cartridge's labels, read once.
const SymbolTable& CartSymbols() {
    static const SymbolTable symbols = [] {
        SymbolTable table;
        for (const auto& [name, value] : test::ReadSymbols(kDebugCart)) table.emplace(name, value);
        return table;
    }();
    return symbols;
}

uint16_t Label(const char* name) {
    const auto label = CartSymbols().find(name);
    EXPECT_NE(label, CartSymbols().end()) << name;
    return label == CartSymbols().end() ? 0 : label->second & kAddressMask;
}

// The first pixel (0-159) of a picture row that shows colour `colour`, or -1.
int FirstPixelOf(const test::FrameBuffer& frame, int line, uint8_t colour) {
    const uint8_t* row = frame.rows[static_cast<std::size_t>(line)];
    for (int x = 0; x < kPictureWidth / 2; ++x)
        if (row[2 * x] == colour) return x;
    return -1;
}

class DebuggerTest : public test::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        test::LoadAndReset(kDebugCart);
        // Past the reset code: the machine stands at the start of a whole frame.
        for (int k = 0; k < 2; ++k) RunFrame(AddressSpace, frame_.rows.data());
        start_ = test::MachineSnapshot::Take(frame_);
        // The frame run straight through, traced: where each stop must land.
        InstructionTrace trace;
        RunFrame(AddressSpace, frame_.rows.data(), trace);
        reference_ = trace.Instructions();
        referenceLines_ = FrameLinesTaken();
        start_.Restore(frame_);
    }

    // The row of the reference frame's trace that first meets `is`.
    std::size_t RowWhere(const std::function<bool(const TracedInstruction&)>& is) const {
        for (std::size_t row = 0; row < reference_.size(); ++row)
            if (is(reference_[row])) return row;
        ADD_FAILURE() << "no such instruction in the frame";
        return 0;
    }

    // The stop stands right after reference row `row`.
    void ExpectStopAfter(const DebugStop& stop, std::size_t row) const {
        ASSERT_LT(row, reference_.size());
        EXPECT_TRUE(stop.midFrame);
        EXPECT_EQ(stop.instruction, row + 1);
        EXPECT_EQ(stop.last.line, reference_[row].line);
        EXPECT_EQ(stop.last.cycle, reference_[row].cycle);
        EXPECT_EQ(stop.last.pc & kAddressMask, reference_[row].pc & kAddressMask);
        EXPECT_EQ(BeamLine, reference_[row].line);
        EXPECT_EQ(LineCycleCount, reference_[row].cycle);
    }

    test::FrameBuffer frame_;
    test::MachineSnapshot start_;
    std::vector<TracedInstruction> reference_;
    int referenceLines_ = 0;
    Debugger debugger_;
};

TEST_F(DebuggerTest, EachKindOfConditionStopsRightAfterItsInstruction) {
    const SymbolTable& symbols = CartSymbols();
    using Entry = TracedInstruction;
    const auto at = [](const char* label) {
        return [label](const Entry& e) { return (e.pc & kAddressMask) == Label(label); };
    };
    const auto storeTo = [](const char* label) {
        return [label](const Entry& e) {
            return e.access == TracedAccess::Store && e.address == Label(label);
        };
    };
    const int32_t shipLine = reference_[RowWhere(at("ShipStore"))].line;
    // Y on line 150 before the line's DEY, and after it.
    const uint8_t y150 = reference_[RowWhere([](const Entry& e) { return e.line == 150; })].Y;
    char yAfterDey[32];
    std::snprintf(yAfterDey, sizeof yAfterDey, "line 150 y=%02X", y150 - 1);
    struct Case {
        std::string condition;
        std::function<bool(const Entry&)> is;  // the instruction it must stop after
    };
    for (const Case& c : {
             Case{"at MidKernel", at("MidKernel")},
             Case{"at fffc", [](const Entry&) { return false; }},  // the reset vector: never run
             Case{"write GRP1 FF", at("ShipStore")},
             Case{"write grp1",  // 00h at the frame's start: the first store
                  [](const Entry& e) {
                      return e.access == TracedAccess::Store && e.address == 0x1C;
                  }},
             Case{"write GRP1 77", [](const Entry&) { return false; }},
             Case{"read INTIM", at("WaitVblank")},
             Case{"read INPT4", at("ReadFire")},
             Case{"write Same 05", storeTo("Same")},
             Case{"change Same", [](const Entry&) { return false; }},  // 05h stays 05h
             Case{"change Counter", storeTo("Counter")},
             // The players overlap from the line after the store, at pixels 42-49: the first
             // instruction acting past pixel 42 there sees the latch set.
             Case{"collision CXPPMM D7",
                  [&](const Entry& e) { return e.line == shipLine - 1 && e.pixel > 42; }},
             Case{"collision CXPPMM D6", [](const Entry&) { return false; }},
             Case{"line 150", [](const Entry& e) { return e.line == 150; }},
             Case{yAfterDey, [&](const Entry& e) { return e.line == 150 && e.Y == y150 - 1; }},
             Case{"line 150 and at MidKernel",
                  [&](const Entry& e) { return e.line == 150 && at("MidKernel")(e); }},
         }) {
        SCOPED_TRACE(c.condition);
        start_.Restore(frame_);
        const ParsedConditionTerms parsed = ParseConditionText(c.condition, &symbols);
        ASSERT_FALSE(parsed.terms.empty()) << parsed.error;
        const DebugStop stop = debugger_.RunUntil(parsed.terms, 1, frame_.rows.data());
        if (std::none_of(reference_.begin(), reference_.end(), c.is)) {
            EXPECT_EQ(stop.reason, StopReason::FramesDone);
            EXPECT_FALSE(stop.midFrame);
            EXPECT_EQ(stop.framesEnded, 1u);
            continue;
        }
        EXPECT_EQ(stop.reason, StopReason::Breakpoint);
        ExpectStopAfter(stop, RowWhere(c.is));
    }
}

// Stopped wherever breakpoints and steps stop it, and continued, the frames are those of never
// stopping: the same pictures, and the same machine after them.
TEST_F(DebuggerTest, ContinuingGivesTheFramesOfNeverStopping) {
    constexpr int kFrames = 3;
    std::vector<std::vector<uint8_t>> pictures;
    for (int k = 0; k < kFrames; ++k) {
        RunFrame(AddressSpace, frame_.rows.data());
        pictures.push_back(frame_.pixels);
    }
    const test::MachineSnapshot end = test::MachineSnapshot::Take(frame_);

    start_.Restore(frame_);
    const SymbolTable& symbols = CartSymbols();
    std::string error;
    ASSERT_TRUE(debugger_.AddBreakpoint("at MidKernel and line 150", &symbols, error)) << error;
    ASSERT_TRUE(debugger_.AddBreakpoint("collision CXPPMM D7", &symbols, error)) << error;
    ASSERT_TRUE(debugger_.AddBreakpoint("read INTIM", &symbols, error)) << error;
    debugger_.EnableBreakpoint(2, false);
    debugger_.KeepFrames(true);
    int stops = 0;
    std::size_t frame = 0;
    while (frame < kFrames) {
        // Steps between the breakpoints' stops.
        DebugStop stop = debugger_.Run(1, frame_.rows.data());
        if (stop.midFrame) {
            ++stops;
            EXPECT_NE(stop.breakpoint, 2);
            stop = debugger_.StepInstruction(frame_.rows.data());
            if (stop.midFrame) stop = debugger_.StepLine(frame_.rows.data());
        }
        if (stop.framesEnded == 0) continue;
        ASSERT_EQ(stop.framesEnded, 1u);
        EXPECT_EQ(frame_.pixels, pictures[frame]) << "frame " << frame;
        ++frame;
    }
    EXPECT_EQ(stops, 2 * kFrames);
    EXPECT_TRUE(test::SameMachine(end, test::MachineSnapshot::Take(frame_)));
    EXPECT_EQ(debugger_.KeptCount(), std::size_t{kFrames});
}

// The steps go where they say: one instruction, the next line's first instruction, the next
// frame's start.
TEST_F(DebuggerTest, StepsGoToTheNextInstructionLineAndFrame) {
    const SymbolTable& symbols = CartSymbols();
    const ParsedConditionTerms at = ParseConditionText("line 150 and at MidKernel", &symbols);
    DebugStop stop = debugger_.RunUntil(at.terms, 1, frame_.rows.data());
    const std::size_t row = stop.instruction - 1;
    stop = debugger_.StepInstruction(frame_.rows.data());
    ExpectStopAfter(stop, row + 1);
    EXPECT_EQ(stop.reason, StopReason::Step);
    stop = debugger_.StepLine(frame_.rows.data());
    const std::size_t next = RowWhere([](const TracedInstruction& e) { return e.line == 149; });
    ExpectStopAfter(stop, next);
    stop = debugger_.StepFrame(frame_.rows.data());
    EXPECT_FALSE(stop.midFrame);
    EXPECT_EQ(stop.framesEnded, 1u);
    EXPECT_EQ(stop.frameStatus, StatusVsync);
    EXPECT_EQ(FrameLinesTaken(), referenceLines_);
}

// Stopped mid-line, the line is drawn up to the pixel where the stop's instruction acted, and
// DrawLineSoFar puts that part into its row as the line's end does.
TEST_F(DebuggerTest, TheStopsLineIsDrawnUpToTheBeam) {
    const SymbolTable& symbols = CartSymbols();
    // DEY after the branch acts past player 0's first pixel, 42.
    const ParsedConditionTerms at = ParseConditionText("line 150 and at NoShip", &symbols);
    const DebugStop stop = debugger_.RunUntil(at.terms, 1, frame_.rows.data());
    ASSERT_TRUE(stop.midFrame);
    const int32_t pixel = stop.last.pixel;
    ASSERT_GT(pixel, 42);
    EXPECT_EQ(PixelsDrawn, pixel);
    DrawLineSoFar(frame_.rows.data());
    const uint8_t* row = frame_.rows[150];
    const auto bytes = static_cast<std::ptrdiff_t>(2 * pixel);
    const std::vector<uint8_t> soFar(row, row + bytes);
    EXPECT_EQ(FirstPixelOf(frame_, 150, 0x1E), 42);
    debugger_.Run(1, frame_.rows.data());
    EXPECT_EQ(std::vector<uint8_t>(row, row + bytes), soFar);
}

// Going back replays from the kept frame start: back an instruction, a line or a frame and
// forward again, the machine is the same; running on from a kept frame with its kept input gives
// the kept frames, other input starts a new timeline there.
TEST_F(DebuggerTest, SteppingBackAndForwardGivesTheSameMachine) {
    const SymbolTable& symbols = CartSymbols();
    debugger_.KeepFrames(true);
    std::vector<std::vector<uint8_t>> pictures;
    for (int k = 0; k < 3; ++k) {
        debugger_.Run(1, frame_.rows.data());
        pictures.push_back(frame_.pixels);
    }
    ASSERT_EQ(debugger_.KeptCount(), 3u);
    const ParsedConditionTerms at = ParseConditionText("line 150 and at MidKernel", &symbols);
    DebugStop stop = debugger_.RunUntil(at.terms, 1, frame_.rows.data());
    ASSERT_TRUE(stop.midFrame);
    const test::MachineSnapshot there = test::MachineSnapshot::Take(frame_);
    const std::size_t row = stop.instruction - 1;

    for (int k = 0; k < 3; ++k) debugger_.StepInstruction(frame_.rows.data());
    for (int k = 0; k < 3; ++k) stop = debugger_.StepBackInstruction(frame_.rows.data());
    ExpectStopAfter(stop, row);
    EXPECT_TRUE(test::SameMachine(there, test::MachineSnapshot::Take(frame_)));

    // Back a line: the first instruction of line 151.
    stop = debugger_.StepBackLine(frame_.rows.data());
    ExpectStopAfter(stop, RowWhere([](const TracedInstruction& e) { return e.line == 151; }));
    stop = debugger_.StepLine(frame_.rows.data());
    ExpectStopAfter(stop, RowWhere([](const TracedInstruction& e) { return e.line == 150; }));

    // Back to the frame's start: the kept start of frame 3 (index 3, the fourth kept).
    stop = debugger_.StepBackFrame(frame_.rows.data());
    EXPECT_FALSE(stop.midFrame);
    EXPECT_EQ(debugger_.CurrentKept(), 2);
    auto now = std::make_unique<MachineSnapshot>();
    TakeSnapshot(*now);
    EXPECT_TRUE(test::SameMachine(*debugger_.KeptFrame(3), *now));
    // Its picture is the frame before it.
    EXPECT_EQ(frame_.pixels, pictures[2]);

    // From the first kept frame on with the kept input: the kept frames again.
    stop = debugger_.ShowKeptFrame(0, frame_.rows.data());
    EXPECT_EQ(stop.framesEnded, 1u);
    EXPECT_EQ(frame_.pixels, pictures[0]);
    for (std::size_t k = 1; k < 3; ++k) {
        EXPECT_TRUE(debugger_.UseKeptInput());
        debugger_.Run(1, frame_.rows.data());
        EXPECT_EQ(frame_.pixels, pictures[k]) << "frame " << k;
    }
    EXPECT_EQ(debugger_.KeptCount(), 4u);
    // Other input after going back: the kept frames after it go.
    debugger_.ShowKeptFrame(0, frame_.rows.data());
    Controllers.joystick = static_cast<uint8_t>(~debugger_.KeptFrame(1)->controllers.joystick);
    debugger_.Run(1, frame_.rows.data());
    EXPECT_EQ(debugger_.KeptCount(), 2u);
    EXPECT_EQ(debugger_.CurrentKept(), 1);
}

TEST_F(DebuggerTest, AnEditOfResp0MovesThePlayerFromTheStopsLine) {
    const SymbolTable& symbols = CartSymbols();
    debugger_.KeepFrames(true);
    debugger_.Run(2, frame_.rows.data());
    const ParsedConditionTerms at = ParseConditionText("line 150 and at MidKernel", &symbols);
    const DebugStop stop = debugger_.RunUntil(at.terms, 1, frame_.rows.data());
    ASSERT_TRUE(stop.midFrame);
    ASSERT_EQ(stop.last.cycle, 32);
    EXPECT_FALSE(debugger_.Edited());
    EXPECT_TRUE(debugger_.WriteChipRegister(0x10, 0x00));  // RESP0
    EXPECT_TRUE(debugger_.Edited());
    EXPECT_FALSE(debugger_.WriteChipRegister(0x02, 0x00));  // WSYNC
    EXPECT_FALSE(debugger_.WriteChipRegister(0x80, 0x00));  // RAM is no chip register
    debugger_.Run(1, frame_.rows.data());
    // Player 0 (colour 1Eh, drawn over player 1) starts at 3e - 63 for a store ending at e.
    EXPECT_EQ(FirstPixelOf(frame_, 151, 0x1E), 42);
    EXPECT_EQ(FirstPixelOf(frame_, 149, 0x1E), 3 * 32 - 63);
    EXPECT_EQ(FirstPixelOf(frame_, 100, 0x1E), 3 * 32 - 63);
}

// Between frames, a step back goes into the frame that ended: after its last instruction but the
// one that ended it (VSYNC, after which no frame pauses), and a line back from there.
TEST_F(DebuggerTest, SteppingBackFromBetweenFramesGoesIntoTheFrameThatEnded) {
    debugger_.KeepFrames(true);
    debugger_.Run(1, frame_.rows.data());
    const std::size_t last = reference_.size() - 1;
    ASSERT_EQ(reference_[last].status, StatusVsync);
    DebugStop stop = debugger_.StepBackInstruction(frame_.rows.data());
    ExpectStopAfter(stop, last - 1);
    const int32_t line = reference_[last - 1].line;
    stop = debugger_.StepBackLine(frame_.rows.data());
    ExpectStopAfter(stop, RowWhere([&](const TracedInstruction& e) { return e.line == line + 1; }));
    // Nothing kept before the first frame: back to its start.
    debugger_.StepBackFrame(frame_.rows.data());
    EXPECT_EQ(debugger_.CurrentKept(), -1);
    EXPECT_EQ(debugger_.StepBackFrame(frame_.rows.data()).reason, StopReason::Nothing);
}

// The registers, a flag, PC and RAM edited at a stop; stepping back takes the edits back, and an
// edit after going back drops the kept frames after it. A load forgets the edits.
TEST_F(DebuggerTest, EditsAreTakenBackByGoingBackAndStartANewTimeline) {
    const SymbolTable& symbols = CartSymbols();
    debugger_.KeepFrames(true);
    debugger_.Run(3, frame_.rows.data());
    ASSERT_EQ(debugger_.KeptCount(), 3u);
    debugger_.StepBackFrame(frame_.rows.data());  // the start of the third kept frame
    debugger_.StepBackFrame(frame_.rows.data());  // the start of the second
    ASSERT_EQ(debugger_.CurrentKept(), 0);
    const ParsedConditionTerms at = ParseConditionText("line 150 and at MidKernel", &symbols);
    ASSERT_TRUE(debugger_.RunUntil(at.terms, 1, frame_.rows.data()).midFrame);
    EXPECT_EQ(debugger_.KeptCount(), 3u) << "the same input: the same timeline";

    EXPECT_TRUE(debugger_.SetCpuRegister('y', 0x42));
    EXPECT_FALSE(debugger_.SetCpuRegister('Q', 0x00));
    debugger_.SetFlag(FlagC, true);
    debugger_.SetFlag(FlagZ, false);
    debugger_.SetPc(Label("NoShip"));
    EXPECT_TRUE(debugger_.SetRam(0x81, 0x99));
    EXPECT_FALSE(debugger_.SetRam(0x7F, 0x99));
    EXPECT_EQ(Cpu.Y, 0x42);
    EXPECT_EQ(Cpu.P & (FlagC | FlagZ), FlagC);
    EXPECT_EQ(AddressSpace[0x81], 0x99);
    EXPECT_TRUE(debugger_.Edited());
    EXPECT_EQ(debugger_.KeptCount(), 2u) << "the frames after the edited one are dropped";

    // Going on from the edit: PC at NoShip runs DEY with Y = 42h.
    const DebugStop step = debugger_.StepInstruction(frame_.rows.data());
    EXPECT_EQ(step.last.pc & kAddressMask, Label("NoShip"));
    EXPECT_EQ(step.last.Y, 0x41);

    // Back to the frame's start: the machine as kept, without the edits.
    debugger_.StepBackFrame(frame_.rows.data());
    auto now = std::make_unique<MachineSnapshot>();
    TakeSnapshot(*now);
    EXPECT_TRUE(test::SameMachine(*debugger_.KeptFrame(1), *now));
    EXPECT_TRUE(debugger_.Edited()) << "until the next load";
    debugger_.ForgetMachine();
    EXPECT_FALSE(debugger_.Edited());
    EXPECT_EQ(debugger_.KeptCount(), 0u);
}

// A kept frame copies the cartridge's RAM only as far as its scheme has RAM: 600 frames of a
// 4 KB cartridge, and of one with 32 KB of RAM, stay within a few tens of MB.
TEST(DebuggerMemoryTest, AKeptFrameCopiesOnlyTheSchemesRam) {
    struct Case {
        const char* cart;
        std::size_t ram;
    };
    for (const Case& c :
         {Case{kDebugCart, 0}, Case{"bank_3e", kLargestCartridgeRam}, Case{"bank_e7", 0x800}}) {
        SCOPED_TRACE(c.cart);
        PowerOnState();
        test::LoadAndReset(c.cart);
        test::FrameBuffer frame;
        Debugger debugger;
        debugger.KeepFrames(true);
        debugger.Run(2, frame.rows.data());
        ASSERT_EQ(debugger.KeptCount(), 2u);
        const std::size_t bytes = KeptFrameBytes(*debugger.KeptFrame(1));
        EXPECT_EQ(bytes, sizeof(MachineSnapshot) + c.ram);
        EXPECT_LT(sizeof(MachineSnapshot), std::size_t{16 * 1024});
        EXPECT_LT(Debugger::kKeptFrames * bytes, std::size_t{30} << 20);
    }
}

// The text form of a condition: each fault said in words, and keywords in any case.
TEST(ConditionTextTest, SaysWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;  // empty: two terms or one, accepted
    };
    for (const Case& c : {
             Case{"", "no condition"},
             Case{"jump F000",
                  "unknown condition 'jump' (at, write, change, read, collision, line)"},
             Case{"at", "at: no target"},
             Case{"at F000 F002", "unexpected 'F002'"},
             Case{"at x:F000", "not a bank: x"},
             Case{"write COLUBK 2E 3", "unexpected '3'"},
             Case{"write COLUBK GG", "not a byte: GG"},
             Case{"write 7F", "not a RAM byte (80 to FF): 7F"},
             Case{"change 80 05", "unexpected '05'"},
             Case{"read COLUBK", "not a register: COLUBK"},
             Case{"collision CXP0FB D5", "a collision latch has bits D7 and D6: D5"},
             Case{"line 0", "not a line from 1 to 299: 0"},
             Case{"at F000 and", "'and' needs a condition on both sides"},
             Case{"and at F000", "'and' needs a condition on both sides"},
             Case{"AT 1:f000 AND Write ColuBK 2e", ""},
             Case{"write 0180 and change FF and read intim", ""},
         }) {
        SCOPED_TRACE(c.text);
        const ParsedConditionTerms parsed = ParseConditionText(c.text, nullptr);
        EXPECT_EQ(parsed.error, c.error);
        EXPECT_EQ(parsed.terms.empty(), *c.error != '\0');
    }
    const ConditionTerms terms = ParseConditionText("AT 1:f000 AND Write ColuBK 2e", nullptr).terms;
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_EQ(terms[0].kind, RunCondition::Kind::ReachesAddress);
    EXPECT_EQ(terms[0].address, 0x1000);
    EXPECT_EQ(terms[0].bank, 1);
    EXPECT_EQ(terms[1].kind, RunCondition::Kind::WritesRegister);
    EXPECT_EQ(terms[1].name, "COLUBK");
    EXPECT_EQ(terms[1].value, 0x2E);
    // 0180h is a mirror of RAM byte 80h.
    const ConditionTerms ram = ParseConditionText("write 0180", nullptr).terms;
    ASSERT_EQ(ram.size(), 1u);
    EXPECT_EQ(ram[0].kind, RunCondition::Kind::WritesRam);
    EXPECT_EQ(ram[0].address, 0x80);
}

// On a bank-switched image an address stops only in the bank named: both banks of the F8 test
// cartridge run the same code at the same addresses.
TEST(DebuggerBankTest, AnAddressStopsInItsBankOnly) {
    PowerOnState();
    test::LoadAndReset("bank_f8");
    test::FrameBuffer frame;
    RunFrame(AddressSpace, frame.rows.data());
    const test::MachineSnapshot start = test::MachineSnapshot::Take(frame);
    InstructionTrace trace;
    RunFrame(AddressSpace, frame.rows.data(), trace);
    const std::vector<TracedInstruction> rows = trace.Instructions();
    // An address that both banks run in this frame.
    const auto inBoth = std::find_if(rows.begin(), rows.end(), [&](const TracedInstruction& e) {
        return e.bank == 1 &&
               std::any_of(rows.begin(), rows.end(),
                           [&](const TracedInstruction& o) { return o.bank == 0 && o.pc == e.pc; });
    });
    ASSERT_NE(inBoth, rows.end());
    const uint16_t pc = inBoth->pc & kAddressMask;
    Debugger debugger;
    for (int bank : {0, 1}) {
        SCOPED_TRACE(bank);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const TracedInstruction& e) {
            return (e.pc & kAddressMask) == pc && e.bank == bank;
        });
        ASSERT_NE(row, rows.end());
        start.Restore(frame);
        char text[24];
        std::snprintf(text, sizeof text, "at %d:%04X", bank, pc);
        const DebugStop stop =
            debugger.RunUntil(ParseConditionText(text, nullptr).terms, 1, frame.rows.data());
        ASSERT_TRUE(stop.midFrame);
        EXPECT_EQ(stop.instruction, static_cast<std::size_t>(row - rows.begin()) + 1);
        EXPECT_EQ(stop.last.bank, bank);
    }
}

}  // namespace
}  // namespace vexmor

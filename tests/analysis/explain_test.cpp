// Why an object is or is not drawn at the probed pixel: the reasons on a cartridge of our own
// (copies under VDELP, a player the playfield covers, the enables, the blank), and on random
// register settings, at every pixel, "drawn" against the objects the probe saw drawn.
#include "analysis/explain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "core/tia/drawing_rules.h"
#include "tests/analysis/analysis_cart.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

enum Index { kPlayfield, kBall, kPlayer0, kMissile0, kPlayer1, kMissile1 };

class ExplainTest : public test::MachineTest {
  protected:
    // Reset, two frames, then a third with the probe armed at line, column.
    std::array<ObjectExplanation, 6> Probed(int32_t line, int32_t column,
                                            std::string_view cart = kCart) {
        PowerOnState();
        test::LoadAndReset(cart);
        for (int k = 0; k < 2; ++k) RunFrame(AddressSpace, frame_.rows.data());
        Probe = BeamProbe{line, column, kNothingCaptured};
        RunFrame(AddressSpace, frame_.rows.data());
        EXPECT_EQ(Probe.probeColumn, kProbeDisarmed);
        return ExplainProbedPixel();
    }
    test::FrameBuffer frame_;
};

TEST_F(ExplainTest, NamesTheObjectsInTheCheckBoxesOrder) {
    const auto e = Probed(150, 100);
    const char* names[] = {"Playfield", "Ball", "Player 0", "Missile 0", "Player 1", "Missile 1"};
    for (unsigned k = 0; k < 6; ++k) EXPECT_STREQ(e[k].object, names[k]);
}

TEST_F(ExplainTest, CopiesUnderVerticalDelay) {
    struct Case {
        int32_t column;
        bool drawn;
        const char* reason;
    };
    // Player 0: three copies 16 apart from 42, showing the older GRP0 (F0h), not the 0Fh stored
    // after it.
    const Case cases[] = {
        {42, true,
         "drawn and visible: VDELP0 shows the older GRP0 (F0h): GRP0 bit 7 is 1 at this column "
         "(copy 1 of 3, starting at pixel 42)"},
        {46, false,
         "VDELP0 shows the older GRP0 (F0h): GRP0 bit 3 is 0 at this column (copy 1 of 3, "
         "starting at pixel 42)"},
        {61, true,
         "drawn and visible: VDELP0 shows the older GRP0 (F0h): GRP0 bit 4 is 1 at this column "
         "(copy 2 of 3, starting at pixel 58)"},
        {90, false, "no copy of player 0 reaches pixel 90 (copies at 42, 58, 74; NUSIZ0 = 03h)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const auto e = Probed(150, c.column);
        EXPECT_EQ(e[kPlayer0].drawn, c.drawn);
        EXPECT_EQ(e[kPlayer0].visible, c.drawn);
        EXPECT_EQ(e[kPlayer0].reason, c.reason);
    }
}

TEST_F(ExplainTest, ThePlayfieldCoversAPlayerWithPriority) {
    // Player 1's D7 at pixel 66 lies under PF2 D4 (pixels 64-67), and CTRLPF D2 is set.
    const auto e = Probed(150, 66);
    EXPECT_TRUE(e[kPlayer1].drawn);
    EXPECT_FALSE(e[kPlayer1].visible);
    EXPECT_EQ(e[kPlayer1].reason,
              "drawn but covered by the playfield (CTRLPF D2 gives it priority)");
    EXPECT_TRUE(e[kPlayfield].drawn);
    EXPECT_TRUE(e[kPlayfield].visible);
    EXPECT_EQ(e[kPlayfield].reason, "drawn and visible: PF2 bit 4 is 1 for this block");
    // Its D0 at pixel 73 is clear of the playfield.
    const auto clear = Probed(150, 73);
    EXPECT_TRUE(clear[kPlayer1].visible);
    EXPECT_FALSE(clear[kPlayfield].drawn);
}

// Score mode (tia_playfield_rules.asm, whose marker line is 258): on line 255 player 1 at
// 60-67 lies under the left half's playfield, which takes player 0's priority; on line 246 the
// ball at 140-147 lies under the right half's, which takes player 1's colour.
TEST_F(ExplainTest, ScoreModeGivesThePlayfieldThePlayersPriority) {
    struct Case {
        int32_t line, column;
        Index covered;
        const char* player;
    };
    for (const Case& c : {Case{255, 62, kPlayer1, "player 0"}, Case{246, 142, kBall, "player 1"}}) {
        SCOPED_TRACE(c.column);
        const auto e = Probed(c.line, c.column, "tia_playfield_rules");
        EXPECT_TRUE(e[c.covered].drawn);
        EXPECT_FALSE(e[c.covered].visible);
        EXPECT_EQ(e[c.covered].reason, std::string("drawn but covered by the playfield (score "
                                                   "mode gives it ") +
                                           c.player + "'s colour and priority)");
        EXPECT_TRUE(e[kPlayfield].visible);
    }
    // Player 0 stays in front of the playfield in the right half.
    const auto front = Probed(255, 130, "tia_playfield_rules");
    EXPECT_TRUE(front[kPlayer0].visible);
    EXPECT_EQ(front[kPlayfield].reason, "drawn but covered by player 0");
}

// CTRLPF D0 set by a store ending at cycle 50 (pixel 82) leaves the right half of its line
// unreflected (tia_playfield_rules.asm, line 237); one ending at 49 reflects it (line 239).
TEST_F(ExplainTest, AReflectionStoredPastTheMiddleWaitsForTheNextLine) {
    const auto late = Probed(237, 84, "tia_playfield_rules");
    EXPECT_TRUE(late[kPlayfield].drawn);
    EXPECT_EQ(late[kPlayfield].reason,
              "drawn and visible: PF0 bit 5 is 1 for this block (CTRLPF D0 stored at cycle 50, "
              "past the middle of the line, reflects the right half from the next line on)");
    const auto early = Probed(239, 150, "tia_playfield_rules");
    EXPECT_EQ(early[kPlayfield].reason, "drawn and visible: PF0 bit 6 is 1 for this block");
}

TEST_F(ExplainTest, EnablesPositionsAndTheBlank) {
    const auto e = Probed(150, 100);
    EXPECT_EQ(e[kPlayfield].reason, "PF1 bit 6 is 0 for this block");  // the right half repeats
    EXPECT_EQ(e[kBall].reason, "ENABL is 0");
    EXPECT_EQ(e[kMissile1].reason, "ENAM1 is 0");
    EXPECT_EQ(e[kPlayer1].reason, "player 1 at pixels 66\u201373, not here");
    // NUSIZ0 = 03h gives missile 0 three copies too.
    EXPECT_EQ(e[kMissile0].reason,
              "no copy of missile 0 reaches pixel 100 (copies at 119, 135, 151; NUSIZ0 = 03h)");
    for (const ObjectExplanation& x : e) EXPECT_FALSE(x.drawn) << x.object;

    const auto missile = Probed(150, 119);
    EXPECT_TRUE(missile[kMissile0].visible);
    // Missile 0's counter passes 0 at pixel 115, four clocks before its copy at 119; player 0's
    // at 37 (RESP0 at cycle 35), so at 119 it reads 82. The playfield has no counter.
    EXPECT_EQ(missile[kMissile0].counter, 4);
    EXPECT_EQ(missile[kPlayer0].counter, 82);
    EXPECT_EQ(missile[kPlayfield].counter, -1);
    EXPECT_EQ(missile[kMissile0].reason,
              "drawn and visible: copy 1 of 3 of missile 0, at pixel 119");
    // In the vertical blank the missile is drawn, but the line is not shown.
    const auto blank = Probed(280, 119);
    EXPECT_TRUE(blank[kMissile0].drawn);
    EXPECT_FALSE(blank[kMissile0].visible);
    EXPECT_EQ(blank[kMissile0].reason, "VBLANK was on for this line");
}

// The playfield bit that the explanation names is the one whose register write turns the block
// on: every single bit of PF0-PF2, normal and reflected.
TEST_F(ExplainTest, PlayfieldBitsAreTheOnesTheRegistersSet) {
    for (const bool reflected : {false, true}) {
        TiaWrite[CTRLPF](AddressSpace, CTRLPF, reflected ? 0x01 : 0x00);
        for (const TiaRegister reg : {PF0, PF1, PF2}) {
            for (unsigned bit = 0; bit < 8; ++bit) {
                for (const TiaRegister r : {PF0, PF1, PF2}) TiaWrite[r](AddressSpace, r, 0);
                TiaWrite[reg](AddressSpace, reg, static_cast<uint8_t>(1u << bit));
                for (unsigned pixel = 0; pixel < 160; ++pixel) {
                    const PlayfieldBit named = PlayfieldBitAt(pixel, reflected);
                    const bool on = PlayfieldBlockOn(PlayfieldGroups(), pixel);
                    ASSERT_EQ(on, named.reg == reg && named.bit == bit)
                        << "pixel " << pixel << " reg " << +reg << " bit " << bit;
                }
            }
        }
    }
}

// Random settings of every register that decides what a pixel shows, held all frame by a
// program that does nothing but WSYNC; at every pixel of a line, what the explanation calls
// drawn is what the probe saw drawn.
TEST_F(ExplainTest, DrawnAgreesWithTheProbeOnRandomFrames) {
    std::mt19937 random(20261216u);
    const auto byte = [&] { return static_cast<uint8_t>(random() & 0xFFu); };
    for (int setting = 0; setting < 12; ++setting) {
        SCOPED_TRACE(setting);
        PowerOnState();
        test::Poke(0x1000, {0x85, 0x02, 0x4C, 0x00, 0x10});  // STA WSYNC, JMP 1000
        Cpu.PC = 0x1000;
        std::vector<std::pair<TiaRegister, uint8_t>> writes = {
            {NUSIZ0, byte()}, {NUSIZ1, byte()}, {REFP0, byte()},  {REFP1, byte()},
            {GRP0, byte()},   {GRP1, byte()},   {GRP0, byte()},   {ENAM0, byte()},
            {ENAM1, byte()},  {ENABL, byte()},  {VDELP0, byte()}, {VDELP1, byte()},
            {VDELBL, byte()}, {RESMP0, byte()}, {RESMP1, byte()}, {CTRLPF, byte()},
            {PF0, byte()},    {PF1, byte()},    {PF2, byte()},    {GRP1, byte()},
        };
        std::shuffle(writes.begin(), writes.end(), random);
        for (const auto& [reg, value] : writes) TiaWrite[reg](AddressSpace, reg, value);
        // Positions that keep every copy inside the line, so that nothing is carried over.
        const auto place = [&](MovableObject object, int32_t extent) {
            Tia.position[object] = static_cast<int32_t>(random() % unsigned(160 - extent + 1));
        };
        // The main copy begins a start delay after its decode, so it is placed that far in.
        const auto extent = [&](MovableObject object) {
            const CopyDecodes decodes = DecodesOf(object);
            return decodes.value[decodes.count - 1] + static_cast<int32_t>(CopyWidth(object)) +
                   StartDelay(object);
        };
        const auto placeWithDelay = [&](MovableObject object) {
            place(object, extent(object));
            Tia.position[object] += StartDelay(object);
        };
        placeWithDelay(Player0);
        placeWithDelay(Missile0);
        placeWithDelay(Player1);
        placeWithDelay(Missile1);
        placeWithDelay(Ball);

        for (int32_t column = 0; column < 160; ++column) {
            Probe = BeamProbe{200, column, kNothingCaptured};
            RunFrame(AddressSpace, frame_.rows.data());
            ASSERT_NE(Probe.capturedObjects, kNothingCaptured);
            const auto e = ExplainProbedPixel();
            unsigned drawn = 0;
            for (unsigned k = 0; k < 6; ++k) drawn |= e[k].drawn ? 1u << k : 0u;
            ASSERT_EQ(drawn, Probe.capturedObjects) << "column " << column;
            // Exactly the objects whose colour the pixel shows are visible, and one at least
            // when anything is drawn.
            const bool anyVisible = std::any_of(
                e.begin(), e.end(), [](const ObjectExplanation& x) { return x.visible; });
            EXPECT_EQ(anyVisible, drawn != 0) << "column " << column;
        }
    }
}

// A copy whose width changed inside it counts its graphics bits at the new pace, and a copy that
// ran past the right edge of the line before is named as one run on from before the line's start.
// tia_player_width.asm row 12 (line 246): player 0 at 57, NUSIZ0 := 07h stored at pixel 58, GRP0
// = FFh: 57-77. tia_right_edge.asm row 8 (line 250): a quad copy of AAh at 157 on the line before.
TEST_F(ExplainTest, CopiesWhoseWidthChangedOrThatRunOnFromTheLineBefore) {
    struct Case {
        std::string_view cart;
        int32_t line;
        int32_t column;
        bool drawn;
        const char* reason;
    };
    const Case cases[] = {
        // Bit 3 at pixel 60, the width still single there; bit 7, the last, at 77 at quad width.
        {"tia_player_width", 246, 60, true,
         "drawn and visible: GRP0 bit 4 is 1 at this column (copy 1 of 1, starting at pixel 57)"},
        {"tia_player_width", 246, 77, true,
         "drawn and visible: GRP0 bit 0 is 1 at this column (the copy starting at pixel 57)"},
        {"tia_player_width", 246, 78, false, nullptr},
        // Bit 0 of the copy at 157 (D7) at pixels 157-159 and 0, bit 1 at 1-4.
        {"tia_right_edge", 250, 0, true,
         "drawn and visible: GRP0 bit 7 is 1 at this column (the copy run on from before the "
         "line's start (pixel -3))"},
        {"tia_right_edge", 250, 2, false,
         "GRP0 bit 6 is 0 at this column (the copy run on from before the line's start (pixel "
         "-3))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cart << " " << c.line << "/" << c.column);
        const auto e = Probed(c.line, c.column, c.cart);
        EXPECT_EQ(e[kPlayer0].drawn, c.drawn);
        if (c.reason != nullptr) {
            EXPECT_EQ(e[kPlayer0].reason, c.reason);
        }
    }
}

}  // namespace
}  // namespace vexmor

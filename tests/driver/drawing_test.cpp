// Exact pixels of whole frames on the path that ships, RunFrame: objects placed and moved in the
// middle of a line, objects that run past the right edge, the HMOVE bar, and the frame whose
// every line makes the driver bring its late drawing up to the beam (perf_edges.asm). The expected
// rows follow from the hardware's rules as the cartridges' comments work them out.
#include <cstdint>
#include <string>
#include <vector>

#include "core/frame/frame.h"
#include "tests/driver/driver_test_support.h"

namespace vexmor {
namespace {

using test::Span;

struct RowCase {
    int line;
    std::vector<Span> spans;
};

class DrawingTest : public test::DriverTest {
  protected:
    void ExpectRows(const std::vector<RowCase>& rows) {
        for (const RowCase& row : rows) {
            SCOPED_TRACE("line " + std::to_string(row.line));
            EXPECT_TRUE(RowIs(row.line, row.spans));
        }
    }
};

TEST_F(DrawingTest, ResetsPlaceTheBallAtOncePlayersFromTheNextLineAndVisibleHmoveMovesNothing) {
    Start("driver_positions");
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    EXPECT_EQ(BeamLine, 294);
    const uint8_t back = 0x44, ball = 0x1E, player = 0x46;
    ExpectRows({
        {298, {{0, ball}, {1, back}, {65, ball}, {66, back}}},
        {297, {{0, player}, {1, back}, {65, ball}, {66, back}}},
        {296, {{0, back}, {65, ball}, {66, player}, {67, back}}},
        {295, {{0, back}, {65, ball}, {66, player}, {67, back}}},
    });
}

TEST_F(DrawingTest, LateDrawingIsBroughtUpToTheBeamBeforeEveryChange) {
    Start("perf_edges");
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusBrk);
    EXPECT_EQ(BeamLine, 288);
    const uint8_t back = 0x44, ball = 0x1E, field = 0x1E;
    ExpectRows({
        {299, {{0, 0x00}, {28, back}}},
        {298, {{0, 0x00}, {8, back}, {41, 0x00}, {49, back}}},  // the ball in colour 0
        // Players 0 and 1 at 160 of line 298 go on in this line with the graphics stored in its
        // blank: player 1 at 0-7, player 0 at 0-14, the double width stored in the blank pacing it
        // from its second clock (colour 0).
        {297, {{0, 0x00}, {15, back}}},
        {296, {{0, 0x00}, {17, back}}},  // players 0 (double, from 1) and 1 at 0, colour 0
        {295, {{0, back}, {91, 0x00}, {107, back}}},
        {294, {{0, back}, {90, 0x00}, {94, back}, {106, 0x00}, {110, back}}},
        {293, {{0, back}, {58, 0x00}, {62, back}}},  // the reset's +16 copy in its own line
        {292, {{0, back}, {42, 0x00}, {46, back}, {58, 0x00}, {61, back}}},  // F0h, then E0h
        {291, {{0, back}, {41, ball}, {49, back}}},
        {290, {{0, back}, {41, ball}, {43, back}}},  // disabled by PHP at pixel 43
        {289, {{0, back}, {16, field}, {48, back}, {96, field}, {128, back}}},
        {288, {{0, test::kUntouched}}},  // abandoned by BRK: its row is not written
    });
    // D5-D0 of a latch read keep the last byte on the bus: the operand, 37h.
    EXPECT_EQ(AddressSpace[Label("EarlyLatch")], 0x37);
    EXPECT_EQ(AddressSpace[Label("LateLatch")], 0xB7);
    // The abandoned line was drawn up to the pixel before BRK.
    for (int x = 0; x < 85; ++x) {
        const bool on = (x >= 16 && x < 48);
        ASSERT_EQ(Line.pixels[static_cast<std::size_t>(x)], on ? field : back) << "pixel " << x;
    }
}

// A copy that runs past pixel 159 goes on at the start of the next line, with the registers as
// they stand there, taking part in priority, collisions and the probe; an HMOVE in the
// horizontal blank blacks out the first 8 pixels of its line in the picture only.
TEST_F(DrawingTest, ObjectsWrapAtTheRightEdgeAndHmoveInTheBlankShowsTheBar) {
    Start("driver_wrap");
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    EXPECT_EQ(BeamLine, 293);
    const uint8_t back = 0x44, missile = 0x46, player = 0x86;
    ExpectRows({
        {298, {{0, missile}, {8, back}}},
        {297, {{0, back}, {158, missile}}},                         // an 8-pixel missile at 158
        {296, {{0, 0x00}, {8, back}, {100, player}, {101, back}}},  // the bar, ENAM0 = 0
        // ENAM0 set in the blank: the rest of the missile begun at 158 on line 296, over player
        // 1's copy at 4.
        {295, {{0, missile}, {6, back}, {100, player}, {101, back}, {158, missile}}},
        {294, {{0, missile}, {6, back}, {100, player}, {101, back}, {158, missile}}},
    });
    // CXM0P D7: missile 0 and player 1; D5-D0 keep the operand byte on the bus, 30h.
    EXPECT_EQ(AddressSpace[Label("Collided")], 0xB0);
}

TEST_F(DrawingTest, TheProbeSeesWrappedPixelsAlsoUnderTheHmoveBar) {
    struct Case {
        int line;
        int column;
        uint8_t objects;
    };
    // Line 296 clears ENAM0 in its blank, so the missile's rest is not drawn under the bar; line
    // 295 sets it again, and the rest of the missile begun on line 296 covers player 1's copy.
    const Case cases[] = {
        {296, 0, 0},
        {296, 5, 0},
        {296, 6, 0},
        {295, 4, MaskMissile0 | MaskPlayer1},
        {294, 4, MaskMissile0 | MaskPlayer1},
        {294, 5, MaskMissile0},
        {297, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << "/" << c.column);
        PowerOnState();  // the positions and what lies past the edge survive a reset
        Start("driver_wrap");
        Probe = BeamProbe{c.line, c.column, kNothingCaptured};
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
        EXPECT_EQ(Probe.capturedObjects, c.objects);
    }
}

}  // namespace
}  // namespace vexmor

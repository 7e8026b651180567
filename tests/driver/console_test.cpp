// The TIA's rules at the colour clock, each held by a line of tia_console.asm. The pixels are
// those the console shows for the same code, measured on a reference emulator with the
// cartridge run in a frame loop; they are written here as fixed values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/frame.h"
#include "tests/driver/driver_test_support.h"

namespace vexmor {
namespace {

using test::Span;

constexpr uint8_t kNone = 0x00;   // the background where not said otherwise
constexpr uint8_t kP0 = 0x1E;     // player 0
constexpr uint8_t kBack = 0x44;   // COLUBK where set
constexpr uint8_t kField = 0x3A;  // COLUPF
constexpr uint8_t kP1 = 0x44;     // player 1
constexpr uint8_t kNew = 0x86;    // a colour stored in the middle of a line

struct ConsoleRow {
    int line;
    std::string what;
    std::vector<Span> spans;
};

// Runs a console cartridge: the reset frame, then the frame whose lines the tests look at.
class ConsoleCartTest : public test::DriverTest {
  protected:
    void StartCart(std::string_view stem) {
        Start(stem);
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
    }
    // Each row's `line` is the frame's line, or with a marker line, the row's distance below
    // it (line marker - row.line).
    static constexpr int kNoMarker = -1;
    void ExpectRows(const std::vector<ConsoleRow>& rows, int marker = kNoMarker) {
        for (const ConsoleRow& row : rows) {
            SCOPED_TRACE("line " + std::to_string(row.line) + ": " + row.what);
            EXPECT_TRUE(RowIs(marker == kNoMarker ? row.line : marker - row.line, row.spans));
        }
    }
};

class ConsoleTest : public ConsoleCartTest {
  protected:
    // The reset frame ends after the clearing; the lines of the second frame are fixed.
    void SetUp() override {
        DriverTest::SetUp();
        StartCart("tia_console");
    }
};

// A reset in the horizontal blank starts the counter with the line: player 0 at 3, its +16 copy
// at 19. A reset in the visible part places the main copy from the next line on, while the
// copies the counter reaches after it show in the reset's own line (the retrigger).
TEST_F(ConsoleTest, ResetsStartTheCounterWithTheChipsDelays) {
    ExpectRows({
        {296,
         "RESP0 ending at cycle 8",
         {{0, kNone}, {3, kP0}, {4, kNone}, {19, kP0}, {20, kNone}}},
        {294,
         "RESP0 ending at 36 and 55 on every line",
         {{0, kNone}, {61, kP0}, {62, kNone}, {118, kP0}, {119, kNone}}},
        {292,
         "RESP0 ending at 36 on every line",
         {{0, kNone}, {45, kP0}, {46, kNone}, {61, kP0}, {62, kNone}}},
    });
}

// A COLUBK store ending at pixel p (3e - 69) shows from p + 1.
TEST_F(ConsoleTest, ColourStoresShowFromTheClockAfterTheirCycle) {
    ExpectRows({
        {290, "COLUBK ending at pixel 0", {{0, kNone}, {1, kBack}}},
        {289, "COLUBK ending at pixel 3", {{0, kNone}, {4, kBack}}},
        {288, "COLUBK ending at pixel 6", {{0, kNone}, {7, kBack}}},
        {287, "COLUBK ending at pixel 9", {{0, kNone}, {10, kBack}}},
        {286, "COLUBK ending at pixel 12", {{0, kNone}, {13, kBack}}},
    });
}

// A quad-width player begins a pixel later than a single one; its graphics are shifted out as
// the beam passes, so a GRP store inside a copy changes the rest of it, one clock after the
// store's pixel; under VDELP0 the GRP1 store that latches GRP0 does.
TEST_F(ConsoleTest, PlayerGraphicsAreShiftedOutAsTheBeamPasses) {
    ExpectRows({
        {284, "quad player 0, RESP0 ending at cycle 33", {{0, kNone}, {37, kP0}, {69, kNone}}},
        {283, "GRP0 := 0 ending at cycle 40", {{0, kNone}, {37, kP0}, {53, kNone}}},
        {281, "GRP0 := 0 ending at cycle 42", {{0, kNone}, {57, kP0}, {59, kNone}}},
        {279, "VDELP0, GRP1 ending at cycle 43", {{0, kNone}, {57, kP0}, {62, kNone}}},
        {278, "VDELP0, GRP0 := 0 ending at cycle 42", {{0, kNone}, {57, kP0}, {65, kNone}}},
    });
}

// A block takes its playfield bit two clocks before its first pixel.
TEST_F(ConsoleTest, PlayfieldStoresShowFromTheBlockThatTakesThem) {
    ExpectRows({
        {276,
         "PF1 ending at cycle 27 (pixel 13)",
         {{0, kNone}, {16, kField}, {48, kNone}, {96, kField}, {128, kNone}}},
        {275,
         "PF1 ending at cycle 28 (pixel 16)",
         {{0, kNone}, {20, kField}, {48, kNone}, {96, kField}, {128, kNone}}},
        {274,
         "PF1 ending at cycle 29 (pixel 19)",
         {{0, kNone}, {24, kField}, {48, kNone}, {96, kField}, {128, kNone}}},
        {273,
         "PF2 ending at cycle 39 (pixel 49)",
         {{0, kNone}, {52, kField}, {80, kNone}, {128, kField}}},
    });
}

// HMOVE's extra clocks count where the counters stand still: in the horizontal blank and under
// the bar. Player 0 starts each case at 57.
TEST_F(ConsoleTest, HmoveMovesByTheClocksThatFallInTheBlank) {
    ExpectRows({
        {270, "HMOVE ending at 73, HMP0 = 00h", {{0, kBack}, {49, kP0}, {57, kBack}}},
        {267, "HMOVE ending at 74, HMP0 = 70h", {{0, kBack}, {42, kP0}, {50, kBack}}},
        {263, "HMOVE ending at 75, HMP0 = 70h", {{0, kNone}, {8, kBack}, {50, kP0}, {58, kBack}}},
        {260, "HMOVE at 3, HMCLR at 6", {{0, kNone}, {8, kBack}, {57, kP0}, {65, kBack}}},
        {258, "HMOVE at 3, HMCLR at 12", {{0, kNone}, {8, kBack}, {57, kP0}, {65, kBack}}},
        {256, "HMOVE at 3, HMP0 = 70h", {{0, kNone}, {8, kBack}, {50, kP0}, {58, kBack}}},
        {254, "HMOVE at 10, HMP0 = 70h", {{0, kNone}, {8, kBack}, {55, kP0}, {63, kBack}}},
        {252, "HMOVE at 21, HMP0 = 70h", {{0, kBack}, {57, kP0}, {65, kBack}}},
        {249, "HMOVE at 40, HMP0 = 80h", {{0, kBack}, {57, kP0}, {65, kBack}}},
    });
}

// TIM8T := 78h ending at cycle 6, INTIM loaded ending d cycles later: 77h up to d = 8, 76h for
// 9-16, 75h from 17; TIM64T: 77h up to d = 65, 76h from 66. A load of INPT0 reads, in the bits
// the TIA does not drive, the byte the bus carried in the cycle before: LDY $08 the operand
// byte, 08h; LDA $28,X (X = 10h) the byte read at 28h first, 28h; LDA $0428,Y the high byte,
// 04h; LDA (Pointer),Y and LDA (Pointer2,X) the pointers' high bytes, 08h and 0Ch (each shown
// as PF1 on its line of the cartridge, where the console shows the same bits).
TEST_F(ConsoleTest, TheTimerAndTheUndrivenBitsAsALoadReadsThem) {
    const uint16_t timer8 = Label("Timer8");
    const uint8_t expected8[] = {0x77, 0x76, 0x76, 0x75, 0x75};  // d = 8, 9, 16, 17, 24
    for (unsigned k = 0; k < 5; ++k) EXPECT_EQ(AddressSpace[timer8 + k], expected8[k]) << k;
    EXPECT_EQ(AddressSpace[Label("Timer64")], 0x77);      // d = 64
    EXPECT_EQ(AddressSpace[Label("Timer64") + 1], 0x76);  // d = 66
    EXPECT_EQ(AddressSpace[Label("Timer64") + 2], 0x77);  // d = 65
    const uint16_t undriven = Label("Undriven");
    const uint8_t expectedUndriven[] = {0x08, 0x28, 0x04, 0x08, 0x0C};
    for (unsigned k = 0; k < 5; ++k)
        EXPECT_EQ(AddressSpace[undriven + k], expectedUndriven[k]) << k;
}

// A read-modify-write stores twice, the byte it read one cycle before the result: ROR COLUPF,X
// ending at cycle 40 reads INPT0 as 00h, which shows from pixel 49 for one cycle, and stores
// 80h (the carry rotated in), which shows from 52 as a store ending at cycle 40 does.
TEST_F(ConsoleTest, AReadModifyWriteStoresTheByteItReadACycleBeforeTheResult) {
    ExpectRows({
        {229, "ROR COLUPF,X ending at cycle 40", {{0, kField}, {49, 0x00}, {52, 0x80}}},
    });
}

// The probe sees the same: the byte read at pixels 49-51, stored in the instruction's cycle 39,
// and the result from 52.
TEST_F(ConsoleTest, TheProbeSeesBothStoresOfAReadModifyWrite) {
    struct Case {
        int32_t column;
        uint8_t colour;
        int32_t cycle;  // the line cycle of the store, -1 for one on an earlier line
    };
    const Case cases[] = {{48, kField, -1}, {49, 0x00, 39}, {51, 0x00, 39}, {52, 0x80, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        DriverTest::SetUp();
        Start("tia_console");
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
        Probe = BeamProbe{229, c.column, kNothingCaptured};
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
        EXPECT_EQ(Probe.capturedObjects, MaskPlayfield);
        const TiaWriteRecord& writer = ProbeCapture.writers[COLUPF];
        EXPECT_EQ(writer.value, c.colour);
        if (c.cycle < 0) {
            EXPECT_GT(writer.line, 229);  // the lines count down
        } else {
            EXPECT_EQ(writer.line, 229);
            EXPECT_EQ(writer.cycle, c.cycle);
        }
    }
}

// ---- Cartridges whose rows are counted from a marker line ----
//
// tia_playfield_rules.asm and tia_object_rules.asm: row n lies n lines below the marker line
// (COLUBK = 0Eh across the line), that is on line kMarker - n; the marker's line follows from
// the cartridge's fixed vertical blank.
template <const char* Cart, int kMarker>
class MarkedCartTest : public ConsoleCartTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        StartCart(Cart);
        for (int l = 0; l < 300; ++l) ASSERT_TRUE(RowIs(kMarker, {{0, 0x0E}}));
    }
    void ExpectRows(const std::vector<ConsoleRow>& rows) {
        ConsoleCartTest::ExpectRows(rows, kMarker);
    }
};

constexpr char kPlayfieldRules[] = "tia_playfield_rules";
constexpr char kObjectRules[] = "tia_object_rules";
using PlayfieldRulesTest = MarkedCartTest<kPlayfieldRules, 258>;
using ObjectRulesTest = MarkedCartTest<kObjectRules, 258>;

// Score mode gives the playfield player 0's colour and priority in the left half and player
// 1's in the right: it covers player 1 and the ball in the left half, the ball in the right,
// and only player 0 stays in front of it there. With the playfield over the players (D2) it is
// drawn in COLUPF. The ball out of the playfield keeps COLUPF and its own priority. The
// playfield at 0-15, 48-95, 128-159; player 1 at 60, player 0 at 129.
TEST_F(PlayfieldRulesTest, ScoreModeGivesThePlayfieldThePlayersColourAndPriority) {
    ExpectRows({
        {2,
         "CTRLPF = 00h",
         {{0, kField},
          {16, kNone},
          {48, kField},
          {60, kP1},
          {68, kField},
          {96, kNone},
          {128, kField},
          {129, kP0},
          {137, kField}}},
        {3,
         "CTRLPF = 02h: player 1 hidden in the left half",
         {{0, kP0},
          {16, kNone},
          {48, kP0},
          {80, kP1},
          {96, kNone},
          {128, kP1},
          {129, kP0},
          {137, kP1}}},
        {4, "CTRLPF = 04h", {{0, kField}, {16, kNone}, {48, kField}, {96, kNone}, {128, kField}}},
        {5,
         "CTRLPF = 06h: COLUPF",
         {{0, kField}, {16, kNone}, {48, kField}, {96, kNone}, {128, kField}}},
        {6,
         "CTRLPF = 03h: the halves meet at 80 in the reflected playfield too",
         {{0, kP0},
          {16, kNone},
          {48, kP0},
          {80, kP1},
          {112, kNone},
          {129, kP0},
          {137, kNone},
          {144, kP1}}},
        {9,
         "CTRLPF = 32h, the ball at 59-66 in the left half's playfield",
         {{0, kP0}, {16, kNone}, {48, kP0}, {80, kP1}, {96, kNone}, {128, kP1}}},
        {10,
         "CTRLPF = 36h, the ball in the playfield",
         {{0, kField}, {16, kNone}, {48, kField}, {96, kNone}, {128, kField}}},
        {12,
         "CTRLPF = 32h, the ball at 140-147 in the right half's playfield",
         {{0, kP0},
          {16, kNone},
          {48, kP0},
          {80, kP1},
          {96, kNone},
          {128, kP1},
          {129, kP0},
          {137, kP1}}},
        {14,
         "CTRLPF = 32h, the ball at 38-45 under player 1 at 22-53, no playfield there",
         {{0, kP0}, {16, kNone}, {22, kP1}, {54, kNone}, {80, kP1}, {96, kNone}}},
        {15,
         "CTRLPF = 36h, the ball over player 1",
         {{0, kField},
          {16, kNone},
          {22, kP1},
          {38, kField},
          {46, kP1},
          {54, kNone},
          {80, kField},
          {96, kNone}}},
    });
}

// The right half takes CTRLPF D0 as it stands at the middle of the line: a store that takes
// effect by pixel 79 reflects (or stops reflecting) the right half, one at 82 leaves it as it
// was. The playfield at 0-15 and 80-95, reflected at 144-159.
TEST_F(PlayfieldRulesTest, TheRightHalfTakesTheReflectionAtTheMiddle) {
    const std::vector<Span> normal = {{0, kField}, {16, kNone}, {80, kField}, {96, kNone}};
    const std::vector<Span> reflected = {{0, kField}, {16, kNone}, {144, kField}};
    ExpectRows({
        {17, "CTRLPF := 01h ending at cycle 40 (pixel 52)", reflected},
        {19, "CTRLPF := 01h ending at cycle 49 (pixel 79)", reflected},
        {21, "CTRLPF := 01h ending at cycle 50 (pixel 82)", normal},
        {22, "CTRLPF = 01h from the line before", reflected},
        {23, "CTRLPF := 00h ending at cycle 49 (pixel 79)", normal},
        {25, "CTRLPF := 00h ending at cycle 50 (pixel 82)", reflected},
        {26, "CTRLPF = 00h from the line before", normal},
    });
}

// Priority and score mode act from the pixel of the store; so do the colours, inside a
// playfield block too. Player 0 at 57 over the playfield at 48-79 and 128-159.
TEST_F(PlayfieldRulesTest, PriorityScoreAndColoursActFromTheStoresPixel) {
    ExpectRows({
        {28,
         "CTRLPF := 04h ending at cycle 42 (pixel 58)",
         {{0, kNone}, {48, kField}, {57, kP0}, {58, kField}, {80, kNone}, {128, kField}}},
        {30,
         "CTRLPF := 04h ending at cycle 43 (pixel 61)",
         {{0, kNone}, {48, kField}, {57, kP0}, {61, kField}, {80, kNone}, {128, kField}}},
        {32,
         "CTRLPF := 02h ending at cycle 43 (pixel 61)",
         {{0, kNone}, {48, kField}, {57, kP0}, {80, kNone}, {128, kP1}}},
        {34,
         "CTRLPF := 02h ending at cycle 38 (pixel 46)",
         {{0, kNone}, {48, kP0}, {80, kNone}, {128, kP1}}},
        {36,
         "COLUPF := 86h ending at cycle 25 (pixel 7)",
         {{0, kField}, {7, kNew}, {16, kNone}, {80, kNew}, {96, kNone}}},
        {38,
         "COLUPF := 86h ending at cycle 26 (pixel 10)",
         {{0, kField}, {10, kNew}, {16, kNone}, {80, kNew}, {96, kNone}}},
        {40,
         "COLUPF := 86h ending at cycle 27 (pixel 13)",
         {{0, kField}, {13, kNew}, {16, kNone}, {80, kNew}, {96, kNone}}},
        {42,
         "COLUP0 := 86h ending at cycle 26 (pixel 10) in score mode",
         {{0, kP0}, {10, kNew}, {16, kNone}, {80, kP1}, {96, kNone}}},
    });
}

// ---- tia_object_rules.asm: stores inside a copy, RESMP, HMOVE's motion ----

// A store inside a copy changes the rest of it: a colour from the store's pixel, NUSIZ's copies
// wherever the counter reaches them afterwards, NUSIZ's width three clocks after the store's
// pixel (below, tia_player_width.asm), REFP, ENAM and ENABL
// from the pixel after the store; a missile's size from the store's pixel, the ball's from the
// pixel after. Player 0 at 57 (8 pixels), missile 0 and the ball at 56 (8 pixels).
TEST_F(ObjectRulesTest, StoresInsideACopyChangeTheRestOfIt) {
    ExpectRows({
        {3,
         "COLUP0 := 86h ending at cycle 42 (pixel 58)",
         {{0, kNone}, {57, kP0}, {58, kNew}, {65, kNone}}},
        {5,
         "NUSIZ0 := 03h ending at cycle 44 (pixel 64)",
         {{0, kNone}, {57, kP0}, {65, kNone}, {73, kP0}, {81, kNone}, {89, kP0}, {97, kNone}}},
        {7,
         "NUSIZ0 := 07h ending at cycle 42 (pixel 58): quad width from 61",
         {{0, kNone}, {57, kP0}, {78, kNone}}},
        {9,
         "GRP0 = F0h, REFP0 := 08h ending at cycle 42 (pixel 58)",
         {{0, kNone}, {57, kP0}, {59, kNone}, {61, kP0}, {65, kNone}}},
        {11,
         "GRP0 = F0h, REFP0 := 08h ending at cycle 43 (pixel 61)",
         {{0, kNone}, {57, kP0}, {61, kNone}, {62, kP0}, {65, kNone}}},
        {12,
         "GRP0 = F0h reflected, REFP0 := 00h ending at cycle 43",
         {{0, kNone}, {61, kP0}, {62, kNone}}},
        {15, "ENAM0 := 00h ending at cycle 42 (pixel 58)", {{0, kNone}, {56, kP0}, {59, kNone}}},
        {16, "ENAM0 := 02h ending at cycle 42 (pixel 58)", {{0, kNone}, {59, kP0}, {64, kNone}}},
        {17,
         "NUSIZ0 := 00h (missile 1 pixel) ending at cycle 42",
         {{0, kNone}, {56, kP0}, {58, kNone}}},
        {18,
         "NUSIZ0 := 30h ending at cycle 40, before the missile",
         {{0, kNone}, {56, kP0}, {64, kNone}}},
        {20,
         "RESBL ending at cycle 40: the ball on the same line",
         {{48, kNone}, {56, kField}, {64, kNone}}},
        {21, "ENABL := 00h ending at cycle 42 (pixel 58)", {{0, kNone}, {56, kField}, {59, kNone}}},
        {22, "ENABL := 02h ending at cycle 42 (pixel 58)", {{0, kNone}, {59, kField}, {64, kNone}}},
        {23,
         "CTRLPF := 00h (ball 1 pixel) ending at cycle 42",
         {{0, kNone}, {56, kField}, {59, kNone}}},
        {24,
         "CTRLPF := 30h ending at cycle 40, before the ball",
         {{0, kNone}, {56, kField}, {64, kNone}}},
        {25,
         "CTRLPF := 10h (ball 2 pixels) ending at cycle 43 (pixel 61)",
         {{0, kNone}, {56, kField}, {62, kNone}}},
    });
}

// RESMP0 stored 0 while it is 0 leaves missile 0 where it is; released (D1 from 1 to 0) it puts
// the missile at the middle of player 0 (at 57) as wide as NUSIZ0 makes it.
TEST_F(ObjectRulesTest, ReleasingResmpPutsTheMissileAtThePlayersMiddle) {
    ExpectRows({
        {28,
         "RESMP0 := 00h while 00h: missile 0 stays at 41",
         {{0, kNone}, {41, kP0}, {42, kNone}}},
        {29, "RESMP0 := 02h: missile 0 hidden", {{0, kNone}}},
        {31, "RESMP0 released, single width", {{0, kNone}, {61, kP0}, {62, kNone}}},
        {34, "RESMP0 released, double width", {{0, kNone}, {64, kP0}, {65, kNone}}},
        {37, "RESMP0 released, quad width", {{0, kNone}, {68, kP0}, {69, kNone}}},
    });
}

// HMOVE ending at cycle 3 on every line with HMP1 = 80h moves player 1 8 pixels right a line:
// from 135 its copy 64 pixels on (NUSIZ1 = 04h) shows at the left on the same line as the move.
TEST_F(ObjectRulesTest, ACopyCarriedPastTheEdgeByHmoveShowsOnItsLine) {
    ExpectRows({
        {40, "player 1 at 143", {{0, kNone}, {47, kP1}, {55, kNone}, {143, kP1}, {151, kNone}}},
        {41, "player 1 at 151", {{0, kNone}, {55, kP1}, {63, kNone}, {151, kP1}, {159, kNone}}},
        {42, "player 1 at 159", {{0, kNone}, {63, kP1}, {71, kNone}, {159, kP1}}},
        {43,
         "player 1 at 7, under the bar",
         {{0, kNone}, {8, kP1}, {15, kNone}, {71, kP1}, {79, kNone}}},
    });
}

// HMCLR stored from cycle 18 to 24 after an HMOVE ending at cycle 3 with HMP0 = 70h: the line
// moves player 0 by 7 pixels as if nothing were cleared, but the motion goes on in the blank of
// every later line (17 pixels a line) until the next HMOVE; from cycle 25 on it stops as it
// should. An HMOVE ending at 21 or 22 blanks no line and moves nothing; one ending at 20 blanks
// its line and gives 2 extra clocks. Player 0 at 57 before each case; COLUBK = 02h.
TEST_F(ObjectRulesTest, HmclrAfterHmoveAndHmoveLateInTheBlank) {
    constexpr uint8_t kGrey = 0x02;
    const std::vector<Span> moved = {{0, kNone}, {8, kGrey}, {50, kP0}, {58, kGrey}};
    const std::vector<Span> goesOn = {{0, kGrey}, {33, kP0}, {41, kGrey}};
    const std::vector<Span> stopped = {{0, kGrey}, {50, kP0}, {58, kGrey}};
    const std::vector<Span> still = {{0, kGrey}, {57, kP0}, {65, kGrey}};
    std::vector<ConsoleRow> rows;
    for (int cycle = 18; cycle <= 27; ++cycle) {
        const int line = 48 + 3 * (cycle - 18);
        rows.push_back({line, "HMCLR at cycle " + std::to_string(cycle), moved});
        rows.push_back({line + 1, "the line after HMCLR at " + std::to_string(cycle),
                        cycle <= 24 ? goesOn : stopped});
    }
    rows.push_back({78, "HMOVE ending at cycle 22", still});
    rows.push_back({79, "the line after HMOVE at 22", still});
    rows.push_back({81, "HMOVE ending at cycle 21", still});
    rows.push_back({82, "the line after HMOVE at 21", still});
    rows.push_back(
        {84, "HMOVE ending at cycle 20", {{0, kNone}, {8, kGrey}, {63, kP0}, {71, kGrey}}});
    rows.push_back({85, "the line after HMOVE at 20", {{0, kGrey}, {63, kP0}, {71, kGrey}}});
    rows.push_back(
        {87, "HMOVE at 3, HMCLR at 6", {{0, kNone}, {8, kGrey}, {57, kP0}, {65, kGrey}}});
    rows.push_back({88, "the line after HMCLR at 6", still});
    ExpectRows(rows);
}

// ---- tia_player_width.asm: NUSIZ0's width changed inside a copy ----
//
// Player 0 at 57 (its decode at 52), NUSIZ0 set in the blank and stored again ending at the
// cycle named, GRP0 = FFh for the copy's extent and AAh, F0h or 0Fh for which bit shows where.
// The new width paces the graphics from three clocks after the store's pixel: a copy goes on
// from the bit it has reached, stepping every clock at single width and at double and quad
// width on the clocks where a wide copy of the player steps (58 + 2k, 58 + 4k); a width that
// acts by the decode + 5 decides where the copy starts (57 single, 58 double and quad).

constexpr char kPlayerWidth[] = "tia_player_width";
using PlayerWidthTest = MarkedCartTest<kPlayerWidth, 258>;

TEST_F(PlayerWidthTest, AWiderPlayerGoesOnFromTheBitItReached) {
    ExpectRows({
        {4,
         "single to double at cycle 42 (pixel 58), GRP0 = FFh",
         {{0, kNone}, {57, kP0}, {70, kNone}}},
        {5,
         "single to double at cycle 43 (pixel 61), GRP0 = FFh",
         {{0, kNone}, {57, kP0}, {66, kNone}}},
        {6,
         "single to double at cycle 44 (pixel 64), GRP0 = FFh",
         {{0, kNone}, {57, kP0}, {65, kNone}}},
        {8,
         "single to double at cycle 42 (pixel 58), GRP0 = AAh",
         {{0, kNone},
          {57, kP0},
          {58, kNone},
          {59, kP0},
          {60, kNone},
          {62, kP0},
          {64, kNone},
          {66, kP0},
          {68, kNone}}},
        {9,
         "single to double at cycle 43 (pixel 61), GRP0 = AAh",
         {{0, kNone},
          {57, kP0},
          {58, kNone},
          {59, kP0},
          {60, kNone},
          {61, kP0},
          {62, kNone},
          {63, kP0},
          {64, kNone}}},
        {10,
         "single to double at cycle 44 (pixel 64), GRP0 = AAh",
         {{0, kNone},
          {57, kP0},
          {58, kNone},
          {59, kP0},
          {60, kNone},
          {61, kP0},
          {62, kNone},
          {63, kP0},
          {64, kNone}}},
        {12,
         "single to quad at cycle 42 (pixel 58), GRP0 = FFh",
         {{0, kNone}, {57, kP0}, {78, kNone}}},
        {13,
         "single to quad at cycle 43 (pixel 61), GRP0 = FFh",
         {{0, kNone}, {57, kP0}, {70, kNone}}},
        {14,
         "single to quad at cycle 44 (pixel 64), GRP0 = FFh",
         {{0, kNone}, {57, kP0}, {65, kNone}}},
        {16,
         "single to quad at cycle 42 (pixel 58), GRP0 = AAh",
         {{0, kNone},
          {57, kP0},
          {58, kNone},
          {59, kP0},
          {60, kNone},
          {62, kP0},
          {66, kNone},
          {70, kP0},
          {74, kNone}}},
        {17,
         "single to quad at cycle 43 (pixel 61), GRP0 = AAh",
         {{0, kNone},
          {57, kP0},
          {58, kNone},
          {59, kP0},
          {60, kNone},
          {61, kP0},
          {62, kNone},
          {63, kP0},
          {66, kNone}}},
        {18,
         "single to quad at cycle 44 (pixel 64), GRP0 = AAh",
         {{0, kNone},
          {57, kP0},
          {58, kNone},
          {59, kP0},
          {60, kNone},
          {61, kP0},
          {62, kNone},
          {63, kP0},
          {64, kNone}}},
        {47,
         "double to quad at cycle 42 (pixel 58), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {86, kNone}}},
        {48,
         "double to quad at cycle 43 (pixel 61), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {86, kNone}}},
        {49,
         "double to quad at cycle 44 (pixel 64), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {82, kNone}}},
        {50,
         "double to quad at cycle 45 (pixel 67), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {78, kNone}}},
        {51,
         "double to quad at cycle 46 (pixel 70), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {74, kNone}}},
        {52,
         "double to quad at cycle 42 (pixel 58), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {60, kNone},
          {62, kP0},
          {66, kNone},
          {70, kP0},
          {74, kNone},
          {78, kP0},
          {82, kNone}}},
        {53,
         "double to quad at cycle 43 (pixel 61), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {60, kNone},
          {62, kP0},
          {66, kNone},
          {70, kP0},
          {74, kNone},
          {78, kP0},
          {82, kNone}}},
        {54,
         "double to quad at cycle 44 (pixel 64), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {60, kNone},
          {62, kP0},
          {64, kNone},
          {66, kP0},
          {70, kNone},
          {74, kP0},
          {78, kNone}}},
        {55,
         "double to quad at cycle 45 (pixel 67), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {60, kNone},
          {62, kP0},
          {64, kNone},
          {66, kP0},
          {68, kNone},
          {70, kP0},
          {74, kNone}}},
        {56,
         "double to quad at cycle 46 (pixel 70), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {60, kNone},
          {62, kP0},
          {64, kNone},
          {66, kP0},
          {68, kNone},
          {70, kP0},
          {72, kNone}}},
        {57,
         "single to quad at cycle 42 (pixel 58), GRP0 = F0h",
         {{0, kNone}, {57, kP0}, {62, kNone}}},
        {58,
         "single to quad at cycle 42 (pixel 58), GRP0 = 0Fh",
         {{0, kNone}, {62, kP0}, {78, kNone}}},
    });
}

TEST_F(PlayerWidthTest, ANarrowerPlayerGoesOnFromTheBitItReached) {
    ExpectRows({
        {19,
         "quad to single at cycle 42 (pixel 58), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {68, kNone}}},
        {20,
         "quad to single at cycle 43 (pixel 61), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {70, kNone}}},
        {21,
         "quad to single at cycle 44 (pixel 64), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {72, kNone}}},
        {22,
         "quad to single at cycle 46 (pixel 70), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {77, kNone}}},
        {23,
         "quad to single at cycle 48 (pixel 76), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {81, kNone}}},
        {24,
         "quad to single at cycle 50 (pixel 82), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {86, kNone}}},
        {25,
         "quad to single at cycle 42 (pixel 58), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {61, kNone},
          {62, kP0},
          {63, kNone},
          {64, kP0},
          {65, kNone},
          {66, kP0},
          {67, kNone}}},
        {26,
         "quad to single at cycle 43 (pixel 61), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {62, kNone},
          {64, kP0},
          {65, kNone},
          {66, kP0},
          {67, kNone},
          {68, kP0},
          {69, kNone}}},
        {27,
         "quad to single at cycle 44 (pixel 64), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {62, kNone},
          {66, kP0},
          {67, kNone},
          {68, kP0},
          {69, kNone},
          {70, kP0},
          {71, kNone}}},
        {28,
         "quad to single at cycle 46 (pixel 70), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {62, kNone},
          {66, kP0},
          {70, kNone},
          {73, kP0},
          {74, kNone},
          {75, kP0},
          {76, kNone}}},
        {29,
         "quad to single at cycle 48 (pixel 76), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {62, kNone},
          {66, kP0},
          {70, kNone},
          {74, kP0},
          {78, kNone},
          {79, kP0},
          {80, kNone}}},
        {30,
         "quad to single at cycle 50 (pixel 82), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {62, kNone},
          {66, kP0},
          {70, kNone},
          {74, kP0},
          {78, kNone},
          {82, kP0},
          {85, kNone}}},
        {31,
         "quad to double at cycle 42 (pixel 58), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {76, kNone}}},
        {32,
         "quad to double at cycle 43 (pixel 61), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {76, kNone}}},
        {33,
         "quad to double at cycle 44 (pixel 64), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {78, kNone}}},
        {34,
         "quad to double at cycle 46 (pixel 70), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {82, kNone}}},
        {35,
         "quad to double at cycle 48 (pixel 76), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {84, kNone}}},
        {36,
         "quad to double at cycle 50 (pixel 82), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {88, kNone}}},
        {37,
         "double to single at cycle 42 (pixel 58), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {67, kNone}}},
        {38,
         "double to single at cycle 43 (pixel 61), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {69, kNone}}},
        {39,
         "double to single at cycle 44 (pixel 64), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {70, kNone}}},
        {40,
         "double to single at cycle 45 (pixel 67), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {72, kNone}}},
        {41,
         "double to single at cycle 46 (pixel 70), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {73, kNone}}},
        {42,
         "double to single at cycle 42 (pixel 58), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {60, kNone},
          {61, kP0},
          {62, kNone},
          {63, kP0},
          {64, kNone},
          {65, kP0},
          {66, kNone}}},
        {43,
         "double to single at cycle 43 (pixel 61), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {60, kNone},
          {62, kP0},
          {64, kNone},
          {65, kP0},
          {66, kNone},
          {67, kP0},
          {68, kNone}}},
        {44,
         "double to single at cycle 44 (pixel 64), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {60, kNone},
          {62, kP0},
          {64, kNone},
          {66, kP0},
          {67, kNone},
          {68, kP0},
          {69, kNone}}},
        {45,
         "double to single at cycle 45 (pixel 67), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {60, kNone},
          {62, kP0},
          {64, kNone},
          {66, kP0},
          {68, kNone},
          {70, kP0},
          {71, kNone}}},
        {46,
         "double to single at cycle 46 (pixel 70), GRP0 = AAh",
         {{0, kNone},
          {58, kP0},
          {60, kNone},
          {62, kP0},
          {64, kNone},
          {66, kP0},
          {68, kNone},
          {70, kP0},
          {72, kNone}}},
    });
}

TEST_F(PlayerWidthTest, AWidthStoredBeforeTheCopyDecidesWhereItStarts) {
    ExpectRows({
        {3,
         "single to double at cycle 41 (pixel 55), GRP0 = FFh",
         {{0, kNone}, {57, kP0}, {72, kNone}}},
        {7,
         "single to double at cycle 41 (pixel 55), GRP0 = AAh",
         {{0, kNone},
          {57, kP0},
          {58, kNone},
          {60, kP0},
          {62, kNone},
          {64, kP0},
          {66, kNone},
          {68, kP0},
          {70, kNone}}},
        {11,
         "single to quad at cycle 41 (pixel 55), GRP0 = FFh",
         {{0, kNone}, {57, kP0}, {86, kNone}}},
        {15,
         "single to quad at cycle 41 (pixel 55), GRP0 = AAh",
         {{0, kNone},
          {57, kP0},
          {58, kNone},
          {62, kP0},
          {66, kNone},
          {70, kP0},
          {74, kNone},
          {78, kP0},
          {82, kNone}}},
        {59,
         "single to quad at cycle 40 (pixel 52), GRP0 = F0h",
         {{0, kNone}, {58, kP0}, {74, kNone}}},
        {60,
         "single to quad at cycle 40 (pixel 52), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {90, kNone}}},
        {61,
         "single to quad at cycle 39 (pixel 49), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {90, kNone}}},
        {62,
         "single to double at cycle 40 (pixel 52), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {74, kNone}}},
        {63,
         "quad to single at cycle 40 (pixel 52), GRP0 = FFh",
         {{0, kNone}, {57, kP0}, {65, kNone}}},
        {64,
         "quad to single at cycle 41 (pixel 55), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {66, kNone}}},
        {65,
         "double to single at cycle 41 (pixel 55), GRP0 = FFh",
         {{0, kNone}, {58, kP0}, {66, kNone}}},
    });
}

// ---- tia_right_edge.asm: a copy that runs past the right edge ----
//
// Player 0 put at 156 (a quad copy at 157) on line 0 of each case; its copy on each later line
// runs past the edge (the first case's line 1 shows what the frame before left, and is not held).
// The counter and the graphics stand still in the horizontal blank, so the rest of the copy shows
// where the counter runs again, with GRP0 and NUSIZ0 as they stand then: at pixel 0, or 8 under the
// HMOVE bar, less the extra clocks HMOVE gave in the blank, which step the graphics on unseen (HMP0
// = 00h: 8 of them, the rest from 8 as without the bar; 80h: none, the rest from 8; 70h: 15).
// Background 02h, the bar 00h.

constexpr char kRightEdge[] = "tia_right_edge";
using RightEdgeTest = MarkedCartTest<kRightEdge, 258>;
constexpr uint8_t kGrey = 0x02;
constexpr uint8_t kBar = 0x00;

TEST_F(RightEdgeTest, TheRestOfACopyShowsAtTheStartOfTheNextLine) {
    ExpectRows({
        {4, "single, GRP0 = 0Fh, HMP0 = 00h, line 2", {{0, kP0}, {4, kGrey}}},
        {5, "single, GRP0 = 0Fh, HMP0 = 00h, line 3", {{0, kP0}, {4, kGrey}}},
        {6, "single, GRP0 = 0Fh, HMP0 = 00h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
        {8,
         "quad, GRP0 = AAh, HMP0 = 00h, line 1",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {9,
         "quad, GRP0 = AAh, HMP0 = 00h, line 2",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {10,
         "quad, GRP0 = AAh, HMP0 = 00h, line 3",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {11, "quad, GRP0 = AAh, HMP0 = 00h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
    });
}

TEST_F(RightEdgeTest, HmovesExtraClocksStepTheRestOnBehindTheBar) {
    ExpectRows({
        {13, "single, GRP0 = 0Fh, HMP0 = 00h, line 1", {{0, kP0}, {4, kGrey}}},
        {14, "single, GRP0 = 0Fh, HMP0 = 00h, line 2, HMOVE at cycle 3", {{0, kBar}, {8, kGrey}}},
        {15, "single, GRP0 = 0Fh, HMP0 = 00h, line 3", {{0, kP0}, {4, kGrey}}},
        {16, "single, GRP0 = 0Fh, HMP0 = 00h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
        {18, "single, GRP0 = 0Fh, HMP0 = 80h, line 1", {{0, kP0}, {4, kGrey}}},
        {19,
         "single, GRP0 = 0Fh, HMP0 = 80h, line 2, HMOVE at cycle 3",
         {{0, kBar}, {8, kP0}, {12, kGrey}}},
        {20, "single, GRP0 = 0Fh, HMP0 = 80h, line 3", {{0, kGrey}, {8, kP0}, {12, kGrey}}},
        {21, "single, GRP0 = 0Fh, HMP0 = 80h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
        {23, "single, GRP0 = 0Fh, HMP0 = 70h, line 1", {{0, kGrey}}},
        {24,
         "single, GRP0 = 0Fh, HMP0 = 70h, line 2, HMOVE at cycle 3",
         {{0, kBar}, {8, kGrey}, {153, kP0}, {157, kGrey}}},
        {25, "single, GRP0 = 0Fh, HMP0 = 70h, line 3", {{0, kGrey}, {153, kP0}, {157, kGrey}}},
        {26, "single, GRP0 = 0Fh, HMP0 = 70h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
        {28,
         "quad, GRP0 = AAh, HMP0 = 00h, line 1",
         {{0, kP0}, {2, kGrey}, {6, kP0}, {10, kGrey}, {14, kP0}, {18, kGrey}, {157, kP0}}},
        {29,
         "quad, GRP0 = AAh, HMP0 = 00h, line 2, HMOVE at cycle 3",
         {{0, kBar},
          {8, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {30,
         "quad, GRP0 = AAh, HMP0 = 00h, line 3",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {31, "quad, GRP0 = AAh, HMP0 = 00h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
        {33,
         "quad, GRP0 = AAh, HMP0 = 80h, line 1",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {34,
         "quad, GRP0 = AAh, HMP0 = 80h, line 2, HMOVE at cycle 3",
         {{0, kBar},
          {8, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {29, kP0},
          {33, kGrey}}},
        {35,
         "quad, GRP0 = AAh, HMP0 = 80h, line 3",
         {{0, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {29, kP0},
          {33, kGrey}}},
        {36, "quad, GRP0 = AAh, HMP0 = 80h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
        {38, "quad, GRP0 = AAh, HMP0 = 70h, line 1", {{0, kGrey}, {157, kP0}}},
        {39,
         "quad, GRP0 = AAh, HMP0 = 70h, line 2, HMOVE at cycle 3",
         {{0, kBar},
          {8, kP0},
          {10, kGrey},
          {14, kP0},
          {18, kGrey},
          {150, kP0},
          {154, kGrey},
          {158, kP0}}},
        {40,
         "quad, GRP0 = AAh, HMP0 = 70h, line 3",
         {{0, kP0},
          {2, kGrey},
          {6, kP0},
          {10, kGrey},
          {14, kP0},
          {18, kGrey},
          {150, kP0},
          {154, kGrey},
          {158, kP0}}},
        {41, "quad, GRP0 = AAh, HMP0 = 70h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
        {43,
         "quad, GRP0 = AAh, HMP0 = C0h, line 1",
         {{0, kP0}, {2, kGrey}, {6, kP0}, {10, kGrey}, {14, kP0}, {18, kGrey}, {157, kP0}}},
        {44,
         "quad, GRP0 = AAh, HMP0 = C0h, line 2, HMOVE at cycle 3",
         {{0, kBar},
          {8, kGrey},
          {9, kP0},
          {13, kGrey},
          {17, kP0},
          {21, kGrey},
          {25, kP0},
          {29, kGrey}}},
        {45,
         "quad, GRP0 = AAh, HMP0 = C0h, line 3",
         {{0, kGrey},
          {1, kP0},
          {5, kGrey},
          {9, kP0},
          {13, kGrey},
          {17, kP0},
          {21, kGrey},
          {25, kP0},
          {29, kGrey}}},
        {46, "quad, GRP0 = AAh, HMP0 = C0h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
    });
}

TEST_F(RightEdgeTest, ALateHmoveDelaysTheRestBehindTheNextLinesBar) {
    ExpectRows({
        {48, "single, GRP0 = 0Fh, HMP0 = 80h, line 1, HMOVE at cycle 75", {{0, kGrey}}},
        {49,
         "single, GRP0 = 0Fh, HMP0 = 80h, line 2, the late HMOVE's bar",
         {{0, kBar}, {8, kP0}, {12, kGrey}}},
        {50, "single, GRP0 = 0Fh, HMP0 = 80h, line 3", {{0, kGrey}, {8, kP0}, {12, kGrey}}},
        {51, "single, GRP0 = 0Fh, HMP0 = 80h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
        {53, "single, GRP0 = 0Fh, HMP0 = 00h, line 1, HMOVE at cycle 75", {{0, kGrey}}},
        {54,
         "single, GRP0 = 0Fh, HMP0 = 00h, line 2, the late HMOVE's bar",
         {{0, kBar}, {8, kGrey}}},
        {55, "single, GRP0 = 0Fh, HMP0 = 00h, line 3", {{0, kP0}, {4, kGrey}}},
        {56, "single, GRP0 = 0Fh, HMP0 = 00h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
        {58,
         "quad, GRP0 = AAh, HMP0 = 80h, line 1, HMOVE at cycle 75",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {59,
         "quad, GRP0 = AAh, HMP0 = 80h, line 2, the late HMOVE's bar",
         {{0, kBar},
          {8, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {29, kP0},
          {33, kGrey}}},
        {60,
         "quad, GRP0 = AAh, HMP0 = 80h, line 3",
         {{0, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {29, kP0},
          {33, kGrey}}},
        {61, "quad, GRP0 = AAh, HMP0 = 80h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
        {63, "quad, GRP0 = AAh, HMP0 = 00h, line 1, HMOVE at cycle 75", {{0, kGrey}, {157, kP0}}},
        {64,
         "quad, GRP0 = AAh, HMP0 = 00h, line 2, the late HMOVE's bar",
         {{0, kBar},
          {8, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {65,
         "quad, GRP0 = AAh, HMP0 = 00h, line 3",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {66, "quad, GRP0 = AAh, HMP0 = 00h, line 4, GRP0 := 0 in the blank", {{0, kGrey}}},
    });
}

// NUSIZ0 and GRP0 stored in the blank act on the rest of a copy from the line before: GRP0 at
// once, a new width from the rest's second clock (a quad copy at 157 going on at double width
// from its first pixel in the next line: bit 0 at 0, bit 1 at 1-2).
TEST_F(RightEdgeTest, TheRestOfACopyTakesTheRegistersStoredInTheBlank) {
    ExpectRows({
        {67,
         "quad, line 0, NUSIZ0 := 07h and GRP0 := AAh in the blank",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {68,
         "quad, line 1",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {69,
         "quad, line 2",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {70,
         "quad, line 3",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {71,
         "quad, line 4",
         {{0, kP0},
          {1, kGrey},
          {5, kP0},
          {9, kGrey},
          {13, kP0},
          {17, kGrey},
          {21, kP0},
          {25, kGrey},
          {157, kP0}}},
        {72, "quad, line 5, GRP0 := 0 in the blank", {{0, kGrey}}},
        {74,
         "double, line 0, NUSIZ0 := 05h and GRP0 := AAh in the blank",
         {{0, kP0},
          {1, kGrey},
          {3, kP0},
          {5, kGrey},
          {7, kP0},
          {9, kGrey},
          {11, kP0},
          {13, kGrey},
          {157, kP0},
          {159, kGrey}}},
        {75,
         "double, line 1",
         {{0, kGrey},
          {1, kP0},
          {3, kGrey},
          {5, kP0},
          {7, kGrey},
          {9, kP0},
          {11, kGrey},
          {157, kP0},
          {159, kGrey}}},
        {76,
         "double, line 2",
         {{0, kGrey},
          {1, kP0},
          {3, kGrey},
          {5, kP0},
          {7, kGrey},
          {9, kP0},
          {11, kGrey},
          {157, kP0},
          {159, kGrey}}},
        {77,
         "double, line 3",
         {{0, kGrey},
          {1, kP0},
          {3, kGrey},
          {5, kP0},
          {7, kGrey},
          {9, kP0},
          {11, kGrey},
          {157, kP0},
          {159, kGrey}}},
        {78,
         "double, line 4",
         {{0, kGrey},
          {1, kP0},
          {3, kGrey},
          {5, kP0},
          {7, kGrey},
          {9, kP0},
          {11, kGrey},
          {157, kP0},
          {159, kGrey}}},
        {79, "double, line 5, GRP0 := 0 in the blank", {{0, kGrey}}},
        {81,
         "single, line 0, NUSIZ0 := 00h and GRP0 := 0Fh in the blank",
         {{0, kGrey}, {3, kP0}, {7, kGrey}}},
        {82, "single, line 1", {{0, kP0}, {4, kGrey}}},
        {83, "single, line 2", {{0, kP0}, {4, kGrey}}},
        {84, "single, line 3", {{0, kP0}, {4, kGrey}}},
        {85, "single, line 4", {{0, kP0}, {4, kGrey}}},
        {86, "single, line 5, GRP0 := 0 in the blank", {{0, kGrey}}},
        {88,
         "quad, line 0, NUSIZ0 := 07h and GRP0 := FFh in the blank",
         {{0, kP0}, {13, kGrey}, {157, kP0}}},
        {89, "quad, line 1", {{0, kP0}, {29, kGrey}, {157, kP0}}},
        {90, "quad, line 2", {{0, kP0}, {29, kGrey}, {157, kP0}}},
        {91, "quad, line 3", {{0, kP0}, {29, kGrey}, {157, kP0}}},
        {92, "quad, line 4", {{0, kP0}, {29, kGrey}, {157, kP0}}},
        {93, "quad, line 5, GRP0 := 0 in the blank", {{0, kGrey}}},
        {95,
         "double, line 0, NUSIZ0 := 05h and GRP0 := FFh in the blank",
         {{0, kP0}, {15, kGrey}, {157, kP0}}},
        {96, "double, line 1", {{0, kP0}, {13, kGrey}, {157, kP0}}},
        {97, "double, line 2", {{0, kP0}, {13, kGrey}, {157, kP0}}},
        {98, "double, line 3", {{0, kP0}, {13, kGrey}, {157, kP0}}},
        {99, "double, line 4", {{0, kP0}, {13, kGrey}, {157, kP0}}},
        {100, "double, line 5, GRP0 := 0 in the blank", {{0, kGrey}}},
    });
}

// ---- tia_motion_mark.asm: an object whose motion mark stays set ----
//
// After an HMOVE ending at cycle 3 with HMP0 = HMM0 = 70h, an HMCLR ending at cycle 20 leaves the
// marks set: the objects take 17 extra clocks in every later blank and none show in the visible
// part, which draws them as the counter stands. Where the extra clocks run the counter through a
// decode in the blank, the copy begun there goes on at the start of the line, the first of its
// pixels stepped on unseen (player 0 at 16 on one line: its next copy begun in the blank shows
// its bits 1-7 at 0-6, the copy of the counter's next pass at 159). Player 0 starts at 57,
// missile 0 at 74. (The reference emulator shows no missile on line 2 of the missile's case,
// where the analyzer draws it at 50-57; that line is not held.)

constexpr char kMotionMark[] = "tia_motion_mark";
using MotionMarkTest = MarkedCartTest<kMotionMark, 258>;

TEST_F(MotionMarkTest, ACopyBegunInTheBlanksExtraClocksGoesOnAtTheLinesStart) {
    ExpectRows({
        {3,
         "single, GRP0 = AAh, line 1: HMOVE at cycle 3, HMCLR at 20",
         {{0, kNone},
          {50, kP0},
          {51, kNone},
          {52, kP0},
          {53, kNone},
          {54, kP0},
          {55, kNone},
          {56, kP0},
          {57, kNone}}},
        {4,
         "single, GRP0 = AAh, line 2: 17 extra clocks in the blank",
         {{0, kNone},
          {33, kP0},
          {34, kNone},
          {35, kP0},
          {36, kNone},
          {37, kP0},
          {38, kNone},
          {39, kP0},
          {40, kNone}}},
        {5,
         "single, GRP0 = AAh, line 3: 17 more",
         {{0, kNone},
          {16, kP0},
          {17, kNone},
          {18, kP0},
          {19, kNone},
          {20, kP0},
          {21, kNone},
          {22, kP0},
          {23, kNone}}},
        {6,
         "single, GRP0 = AAh, line 4: 17 more",
         {{0, kNone},
          {1, kP0},
          {2, kNone},
          {3, kP0},
          {4, kNone},
          {5, kP0},
          {6, kNone},
          {159, kP0}}},
        {7,
         "single, GRP0 = AAh, line 5: 17 more",
         {{0, kNone},
          {142, kP0},
          {143, kNone},
          {144, kP0},
          {145, kNone},
          {146, kP0},
          {147, kNone},
          {148, kP0},
          {149, kNone}}},
        {11,
         "quad, GRP0 = AAh, line 1: HMOVE at cycle 3, HMCLR at 20",
         {{0, kNone},
          {51, kP0},
          {55, kNone},
          {59, kP0},
          {63, kNone},
          {67, kP0},
          {71, kNone},
          {75, kP0},
          {79, kNone}}},
        {12,
         "quad, GRP0 = AAh, line 2: 17 extra clocks in the blank",
         {{0, kNone},
          {34, kP0},
          {38, kNone},
          {42, kP0},
          {46, kNone},
          {50, kP0},
          {54, kNone},
          {58, kP0},
          {62, kNone}}},
        {13,
         "quad, GRP0 = AAh, line 3: 17 more",
         {{0, kNone},
          {17, kP0},
          {21, kNone},
          {25, kP0},
          {29, kNone},
          {33, kP0},
          {37, kNone},
          {41, kP0},
          {45, kNone}}},
        {14,
         "quad, GRP0 = AAh, line 4: 17 more",
         {{0, kP0},
          {4, kNone},
          {8, kP0},
          {12, kNone},
          {16, kP0},
          {20, kNone},
          {24, kP0},
          {28, kNone}}},
        {15,
         "quad, GRP0 = AAh, line 5: 17 more",
         {{0, kP0},
          {3, kNone},
          {7, kP0},
          {11, kNone},
          {143, kP0},
          {147, kNone},
          {151, kP0},
          {155, kNone},
          {159, kP0}}},
        {19,
         "three close copies, GRP0 = AAh, line 1: HMOVE at cycle 3, HMCLR at 20",
         {{0, kNone},  {50, kP0},   {51, kNone}, {52, kP0},   {53, kNone}, {54, kP0},   {55, kNone},
          {56, kP0},   {57, kNone}, {66, kP0},   {67, kNone}, {68, kP0},   {69, kNone}, {70, kP0},
          {71, kNone}, {72, kP0},   {73, kNone}, {82, kP0},   {83, kNone}, {84, kP0},   {85, kNone},
          {86, kP0},   {87, kNone}, {88, kP0},   {89, kNone}}},
        {20,
         "three close copies, GRP0 = AAh, line 2: 17 extra clocks in the blank",
         {{0, kNone},  {33, kP0},   {34, kNone}, {35, kP0},   {36, kNone}, {37, kP0},   {38, kNone},
          {39, kP0},   {40, kNone}, {49, kP0},   {50, kNone}, {51, kP0},   {52, kNone}, {53, kP0},
          {54, kNone}, {55, kP0},   {56, kNone}, {65, kP0},   {66, kNone}, {67, kP0},   {68, kNone},
          {69, kP0},   {70, kNone}, {71, kP0},   {72, kNone}}},
        {21,
         "three close copies, GRP0 = AAh, line 3: 17 more",
         {{0, kNone},  {16, kP0},   {17, kNone}, {18, kP0},   {19, kNone}, {20, kP0},   {21, kNone},
          {22, kP0},   {23, kNone}, {32, kP0},   {33, kNone}, {34, kP0},   {35, kNone}, {36, kP0},
          {37, kNone}, {38, kP0},   {39, kNone}, {48, kP0},   {49, kNone}, {50, kP0},   {51, kNone},
          {52, kP0},   {53, kNone}, {54, kP0},   {55, kNone}}},
        {22,
         "three close copies, GRP0 = AAh, line 4: 17 more",
         {{0, kNone},  {1, kP0},  {2, kNone},  {3, kP0},  {4, kNone},  {5, kP0},
          {6, kNone},  {15, kP0}, {16, kNone}, {17, kP0}, {18, kNone}, {19, kP0},
          {20, kNone}, {21, kP0}, {22, kNone}, {31, kP0}, {32, kNone}, {33, kP0},
          {34, kNone}, {35, kP0}, {36, kNone}, {37, kP0}, {38, kNone}, {159, kP0}}},
        {23,
         "three close copies, GRP0 = AAh, line 5: 17 more",
         {{0, kP0},   {1, kNone},   {2, kP0},   {3, kNone},   {4, kP0},   {5, kNone},
          {14, kP0},  {15, kNone},  {16, kP0},  {17, kNone},  {18, kP0},  {19, kNone},
          {20, kP0},  {21, kNone},  {142, kP0}, {143, kNone}, {144, kP0}, {145, kNone},
          {146, kP0}, {147, kNone}, {148, kP0}, {149, kNone}, {158, kP0}, {159, kNone}}},
        {27,
         "missile 0, 8 pixels, line 1: HMOVE at cycle 3, HMCLR at 20",
         {{0, kNone}, {67, kP0}, {75, kNone}}},
        {29, "missile 0, 8 pixels, line 3: 17 more", {{0, kNone}, {33, kP0}, {41, kNone}}},
        {30, "missile 0, 8 pixels, line 4: 17 more", {{0, kNone}, {16, kP0}, {24, kNone}}},
        {31, "missile 0, 8 pixels, line 5: 17 more", {{0, kP0}, {7, kNone}, {159, kP0}}},
        {35,
         "double, GRP0 = F0h, line 1: HMOVE at cycle 3, HMCLR at 20",
         {{0, kNone}, {51, kP0}, {59, kNone}}},
        {36,
         "double, GRP0 = F0h, line 2: 17 extra clocks in the blank",
         {{0, kNone}, {34, kP0}, {42, kNone}}},
        {37, "double, GRP0 = F0h, line 3: 17 more", {{0, kNone}, {17, kP0}, {25, kNone}}},
        {38, "double, GRP0 = F0h, line 4: 17 more", {{0, kP0}, {8, kNone}}},
        {39, "double, GRP0 = F0h, line 5: 17 more", {{0, kNone}, {143, kP0}, {151, kNone}}},
    });
}

}  // namespace
}  // namespace vexmor

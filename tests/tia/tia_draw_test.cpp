// Lines drawn by the frame driver's span drawing: movable objects with their copies, sizes and
// reflection, the playfield with score mode, priority, colours and collisions.
#include <set>
#include <string>

#include "core/tia/tia.h"
#include "core/tia/tia_internal.h"
#include "tests/support/test_support.h"
#include "tests/tia/tia_test_support.h"

namespace vexmor {
namespace {

using test::DrawLine;
using test::Hex;
using test::Join;
using test::PixelsWith;
using test::Span;
using test::Store;

constexpr uint8_t kBackground = 0x02;
constexpr uint8_t kField = 0x3A;
constexpr uint8_t kColour0 = 0x1E;
constexpr uint8_t kColour1 = 0x44;

// The visible pixels that show `colour`.
std::set<int> PixelsColoured(uint8_t colour) {
    std::set<int> found;
    for (int i = 0; i < 160; ++i) {
        if (Line.pixels[static_cast<std::size_t>(i)] == colour) found.insert(i);
    }
    return found;
}

class TiaDrawTest : public test::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        Store(COLUBK, kBackground);
        Store(COLUPF, kField);
        Store(COLUP0, kColour0);
        Store(COLUP1, kColour1);
    }
};

// What a line draws past pixel 159 shows at p - 160 on the next line, which draws the same again.
// The copies follow the position counter: decodes at 0 and at the spacings NUSIZ selects.
TEST_F(TiaDrawTest, PlayerCopiesSizesAndReflection) {
    struct Case {
        unsigned side;
        uint8_t nusiz, grp, refp;
        int32_t position;
        std::set<int> pixels;
        std::set<int> wrapped;  // shown at the left edge from the next line on
    };
    // The position is where the main copy begins: its decode lies 5 pixels before (wrapping to
    // the end of the line before for a position below 5); double and quad width begin a pixel
    // later.
    const Case cases[] = {
        {0, 0x00, 0x81, 0x00, 10, {10, 17}, {}},
        {0, 0x00, 0x80, 0x00, 10, {10}, {}},
        {0, 0x00, 0x80, 0x08, 10, {17}, {}},
        {0, 0x00, 0x80, 0xF7, 10, {10}, {}},
        {0, 0x05, 0x80, 0x00, 10, {11, 12}, {}},
        {0, 0x05, 0x01, 0x00, 10, {25, 26}, {}},
        {0, 0x07, 0x80, 0x00, 10, {11, 12, 13, 14}, {}},
        {0, 0x07, 0x01, 0x08, 10, {11, 12, 13, 14}, {}},
        {0, 0x07, 0x41, 0x00, 10, {15, 16, 17, 18, 39, 40, 41, 42}, {}},
        {0, 0x01, 0xC0, 0x00, 10, {10, 11, 26, 27}, {}},
        {0, 0x02, 0x80, 0x00, 10, {10, 42}, {}},
        {0, 0x03, 0x80, 0x00, 10, {10, 26, 42}, {}},
        {0, 0x04, 0x80, 0x00, 10, {10, 74}, {}},
        {0, 0x06, 0x80, 0x00, 10, {10, 42, 74}, {}},
        {0, 0x04, 0x80, 0x00, 100, {100}, {4}},
        {0, 0x06, 0x80, 0x00, 100, {100, 132}, {4}},
        {0, 0x00, 0xFF, 0x00, 159, {159}, Span(0, 6)},
        {0, 0x07, 0xFF, 0x00, 155, {156, 157, 158, 159}, Span(0, 27)},
        {0, 0x00, 0x80, 0x00, 0, {}, {0}},
        {0, 0x00, 0x81, 0x00, 4, {}, {4, 11}},
        {0, 0x00, 0x80, 0x00, 158, {158}, {}},
        {0, 0x07, 0x01, 0x00, 3, {}, {32, 33, 34, 35}},
        {1, 0x00, 0x81, 0x00, 10, {10, 17}, {}},
        {1, 0x06, 0x80, 0x08, 20, {27, 59, 91}, {}},
        {1, 0x07, 0xFF, 0x00, 155, {156, 157, 158, 159}, Span(0, 27)},
        {1, 0x03, 0x80, 0x00, 140, {12, 140, 156}, {}},
        {1, 0x05, 0xF0, 0x00, 0, {}, Span(1, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("player " + std::to_string(c.side) + " NUSIZ " + Hex(c.nusiz) + " GRP " +
                     Hex(c.grp) + " REFP " + Hex(c.refp) + " at " + std::to_string(c.position));
        PowerOnTia();
        SetUp();
        const uint8_t colour = c.side == 0 ? kColour0 : kColour1;
        const ObjectMask mask = c.side == 0 ? MaskPlayer0 : MaskPlayer1;
        Store(c.side == 0 ? NUSIZ0 : NUSIZ1, c.nusiz);
        Store(c.side == 0 ? GRP0 : GRP1, c.grp);
        Store(c.side == 0 ? REFP0 : REFP1, c.refp);
        Tia.position[c.side == 0 ? Player0 : Player1] = c.position;
        for (int line = 0; line < 3; ++line) {
            SCOPED_TRACE("line " + std::to_string(line));
            DrawLine();
            const std::set<int> pixels = line == 0 ? c.pixels : Join(c.pixels, c.wrapped);
            EXPECT_EQ(PixelsWith(0xFF), pixels);
            EXPECT_EQ(PixelsWith(mask), pixels);
            EXPECT_EQ(PixelsColoured(colour), pixels);
        }
    }
}

// A player's graphics are shifted out as the beam passes: a GRP store shows from its pixel on,
// inside a copy too, and the copies begin where the counter says whether or not the player was
// drawn before.
TEST_F(TiaDrawTest, GraphicsStoresShowFromTheirPixelAndTheCopiesGoOn) {
    struct Case {
        const char* what;
        uint8_t vdelp0;
        int writeAt;
        uint8_t grp0Before, grp0After;
        std::set<int> pixels;
    };
    const Case cases[] = {
        {"on before the first copy", 0x00, 5, 0x00, 0x80, {10, 26}},
        {"on between the copies", 0x00, 15, 0x00, 0x80, {26}},
        {"on after the second copy", 0x00, 30, 0x00, 0x80, {}},
        {"off in the first copy", 0x00, 12, 0xFF, 0x00, Span(10, 11)},
        {"on in the first copy", 0x00, 14, 0x00, 0xFF, Join(Span(14, 17), Span(26, 33))},
        {"VDELP0 02h delays nothing", 0x02, 15, 0x00, 0x80, {26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(NUSIZ0, 0x01);  // copies at 10 and 26
        Store(VDELP0, c.vdelp0);
        Store(GRP0, c.grp0Before);
        Tia.position[Player0] = 10;
        DrawLine(c.writeAt, [&] { Store(GRP0, c.grp0After); });
        EXPECT_EQ(PixelsWith(MaskPlayer0), c.pixels);
    }
}

TEST_F(TiaDrawTest, VerticalDelayDrawsTheLatchedGraphics) {
    Tia.position[Player0] = 10;
    Tia.position[Player1] = 50;
    Store(GRP0, 0x80);
    Store(GRP1, 0x01);  // latches GRP0 = 80h
    Store(GRP0, 0x01);
    Store(VDELP0, 0x00);
    DrawLine();
    EXPECT_EQ(PixelsWith(MaskPlayer0), (std::set<int>{17}));
    Store(VDELP0, 0x01);
    DrawLine();
    EXPECT_EQ(PixelsWith(MaskPlayer0), (std::set<int>{10}));

    Store(GRP1, 0x80);  // latches GRP0 = 01h; GRP1's own latch keeps 01h
    DrawLine();
    EXPECT_EQ(PixelsWith(MaskPlayer0), (std::set<int>{17}));
    Store(VDELP1, 0x00);
    DrawLine();
    EXPECT_EQ(PixelsWith(MaskPlayer1), (std::set<int>{50}));
    Store(VDELP1, 0x01);
    DrawLine();
    EXPECT_EQ(PixelsWith(MaskPlayer1), (std::set<int>{57}));
}

TEST_F(TiaDrawTest, MissilesTakeTheirPlayersCopiesAndColour) {
    struct Case {
        unsigned side;
        uint8_t nusiz;
        int32_t position;
        std::set<int> pixels;
        std::set<int> wrapped;  // shown at the left edge from the next line on
    };
    const Case cases[] = {
        {1, 0x30, 40, Span(40, 47), {}},
        {1, 0x00, 40, {40}, {}},
        {0, 0x13, 20, {20, 21, 36, 37, 52, 53}, {}},
        {0, 0x27, 20, Span(20, 23), {}},  // a quad player has one copy
        // The counter wraps at 160: a decode past the edge starts a copy in the same line.
        {0, 0x36, 100, Join(Join(Span(100, 107), Span(132, 139)), Span(4, 11)), {}},
        {1, 0x34, 150, Join(Span(150, 157), Span(54, 61)), {}},
        {1, 0x30, 156, Span(156, 159), Span(0, 3)},
        {0, 0x30, 158, {158, 159}, Span(0, 5)},  // as RESM0 ending at cycle 74 puts it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("missile " + std::to_string(c.side) + " NUSIZ " + Hex(c.nusiz) + " at " +
                     std::to_string(c.position));
        PowerOnTia();
        SetUp();
        Store(c.side == 0 ? NUSIZ0 : NUSIZ1, c.nusiz);
        Store(c.side == 0 ? ENAM0 : ENAM1, 0x02);
        Tia.position[c.side == 0 ? Missile0 : Missile1] = c.position;
        for (int line = 0; line < 2; ++line) {
            SCOPED_TRACE("line " + std::to_string(line));
            DrawLine();
            const std::set<int> pixels = line == 0 ? c.pixels : Join(c.pixels, c.wrapped);
            EXPECT_EQ(PixelsWith(c.side == 0 ? MaskMissile0 : MaskMissile1), pixels);
            EXPECT_EQ(PixelsWith(0xFF), pixels);
            EXPECT_EQ(PixelsColoured(c.side == 0 ? kColour0 : kColour1), pixels);
        }
    }
}

TEST_F(TiaDrawTest, MissileLockedToItsPlayerAppearsInItsMiddleWhenReleased) {
    Store(NUSIZ0, 0x07);
    Store(GRP0, 0xFF);
    Store(ENAM0, 0x02);
    Tia.position[Player0] = 100;  // a quad player: pixels 101-132
    Store(RESMP0, 0x02);
    Store(RESMP0, 0x00);
    DrawLine();
    EXPECT_EQ(PixelsWith(MaskMissile0), (std::set<int>{111}));
    EXPECT_EQ(Line.objectMask[111], MaskPlayer0 | MaskMissile0);
    EXPECT_EQ(Line.pixels[111], kColour0);
    EXPECT_EQ(Tia.collisionWord, 0x0001);  // CXM0P D6
}

TEST_F(TiaDrawTest, BallKeepsItsPixelsAgainstLaterBlocks) {
    struct Case {
        uint8_t ctrlpf, colupf, vdelbl;
        int32_t position;
        std::set<int> ball;
        std::set<int> inFieldColour;
    };
    const Case cases[] = {
        {0x20, kField, 0x00, 6, Span(6, 9), Span(6, 9)},
        {0x30, kField, 0x00, 13, Span(13, 20), Span(13, 20)},
        {0x00, kField, 0x00, 159, {159}, {159}},
        {0x20, kField, 0x01, 6, {}, {}},  // the latched ENABL is still 0
        {0x20, 0x00, 0x00, 6, Span(6, 9), Span(6, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("CTRLPF " + Hex(c.ctrlpf) + " COLUPF " + Hex(c.colupf) + " at " +
                     std::to_string(c.position));
        Store(CTRLPF, c.ctrlpf);
        Store(COLUPF, c.colupf);
        Store(ENABL, 0x02);
        Store(VDELBL, c.vdelbl);
        Tia.position[Ball] = c.position;
        DrawLine();
        EXPECT_EQ(PixelsWith(MaskBall), c.ball);
        EXPECT_EQ(PixelsColoured(c.colupf), c.inFieldColour);
    }
    // Colour 0 is a colour like any other: a ball of colour 0 shows it over its whole width.
    EXPECT_EQ(Line.pixels[5], kBackground);
    for (std::size_t x = 6; x <= 9; ++x) EXPECT_EQ(Line.pixels[x], 0x00) << x;
    EXPECT_EQ(Line.pixels[10], kBackground);
}

TEST_F(TiaDrawTest, DelayedBallFollowsTheEnableLatchedByGrp1) {
    Store(VDELBL, 0x01);
    Store(ENABL, 0x02);
    Tia.position[Ball] = 30;
    DrawLine();
    EXPECT_EQ(PixelsWith(MaskBall), (std::set<int>{}));
    Store(GRP1, 0x00);
    Store(ENABL, 0x00);
    DrawLine();
    EXPECT_EQ(PixelsWith(MaskBall), (std::set<int>{30}));
}

TEST_F(TiaDrawTest, PlayfieldAndScoreMode) {
    // Blocks 0-11 in the left half: the halves of score mode meet at pixel 80 in the normal
    // playfield and at 112 in the reflected one.
    Store(PF0, 0xF0);
    Store(PF1, 0xFF);
    Store(ENABL, 0x02);
    Tia.position[Ball] = 120;
    const std::set<int> leftHalf = Span(0, 47);
    struct Case {
        uint8_t ctrlpf;
        std::set<int> rightHalf;
    };
    const Case cases[] = {{0x00, Span(80, 127)},
                          {0x01, Span(112, 159)},
                          {0x02, Span(80, 127)},
                          {0x03, Span(112, 159)}};
    for (const Case& c : cases) {
        SCOPED_TRACE("CTRLPF " + Hex(c.ctrlpf));
        Store(CTRLPF, c.ctrlpf);
        DrawLine();
        const std::set<int> field = Join(leftHalf, c.rightHalf);
        EXPECT_EQ(PixelsWith(MaskPlayfield), field);
        if (c.ctrlpf & 0x02) {
            // The playfield covers the ball in score mode, with player 1's colour there.
            EXPECT_EQ(PixelsColoured(kColour0), leftHalf);
            EXPECT_EQ(PixelsColoured(kColour1), c.rightHalf);
            EXPECT_EQ(PixelsColoured(kField), (std::set<int>{}));
        } else {
            EXPECT_EQ(PixelsColoured(kField), Join(field, {120}));
        }
    }
}

// The colour registers are used from the pixel at which a store takes effect; the playfield
// bits are taken per block, two pixels before the block begins.
TEST_F(TiaDrawTest, BackgroundChangesAtItsPixelAndPlayfieldPerBlock) {
    struct Case {
        int writeAt;
        int firstNew;
    };
    const Case cases[] = {{81, 81}, {84, 84}, {83, 83}, {0, 0}, {157, 157}};
    for (const Case& c : cases) {
        SCOPED_TRACE("COLUBK written at pixel " + std::to_string(c.writeAt));
        Store(COLUBK, kBackground);
        DrawLine(c.writeAt, [] { Store(COLUBK, 0x0E); });
        EXPECT_EQ(PixelsColoured(0x0E), Span(c.firstNew, 159));
    }

    // PF0 switched on at pixel 5: blocks 0 and 1 took their bits before it, blocks 2, 3 and
    // 20-23 show it.
    Store(COLUBK, kBackground);
    DrawLine(5, [] { Store(PF0, 0xF0); });
    EXPECT_EQ(PixelsWith(MaskPlayfield), Join(Span(8, 15), Span(80, 95)));
}

TEST_F(TiaDrawTest, PriorityTablesPickTheColourAndCollisionsIgnoreThem) {
    // Playfield on pixels 0-15, player 0 at 4 and 36, player 1 on 35 and 36, missile 1 on the
    // ball at 60.
    struct Case {
        uint8_t ctrlpf;
        int pixel;
        uint8_t colour;
    };
    const Case cases[] = {
        {0x00, 2, kField},       {0x04, 2, kField},        // playfield alone
        {0x00, 4, kColour0},     {0x04, 4, kField},        // player 0 on the playfield
        {0x00, 35, kColour1},    {0x04, 35, kColour1},     // player 1 alone
        {0x00, 36, kColour0},    {0x04, 36, kColour0},     // player 0 on player 1
        {0x00, 60, kColour1},    {0x04, 60, kField},       // missile 1 on the ball
        {0x00, 70, kBackground}, {0x04, 70, kBackground},  // nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("CTRLPF " + Hex(c.ctrlpf) + " pixel " + std::to_string(c.pixel));
        PowerOnTia();
        SetUp();
        Store(CTRLPF, c.ctrlpf);
        Store(PF0, 0xF0);
        Store(NUSIZ0, 0x02);
        Store(GRP0, 0x80);
        Tia.position[Player0] = 4;
        Store(GRP1, 0xC0);
        Tia.position[Player1] = 35;
        Store(ENAM1, 0x02);
        Tia.position[Missile1] = 60;
        Store(ENABL, 0x02);
        Tia.position[Ball] = 60;
        DrawLine();  // player 0's copy at 4 begins past the edge of the line before
        Tia.collisionWord = 0;
        DrawLine();
        EXPECT_EQ(Line.pixels[static_cast<std::size_t>(c.pixel)], c.colour);
        // player 0 and playfield, player 0 and player 1, missile 1 and ball, whatever shows
        EXPECT_EQ(Tia.collisionWord, 0x0020 | 0x8000 | 0x0400);
    }
}

TEST_F(TiaDrawTest, CollisionPairsOfMixedMasks) {
    struct Case {
        ObjectMask mask;
        uint16_t pairs;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {0x01, 0x0000}, {0x02, 0x0000}, {0x05, 0x0020}, {0x14, 0x8000},
        {0x3F, 0xEFFF}, {0x0C, 0x0001}, {0x18, 0x0002}, {0x30, 0x0004}, {0x24, 0x0008},
        {0x06, 0x0010}, {0x12, 0x0040}, {0x11, 0x0080}, {0x0A, 0x0100}, {0x09, 0x0200},
        {0x22, 0x0400}, {0x21, 0x0800}, {0x03, 0x2000}, {0x28, 0x4000}, {0x07, 0x2030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + Hex(c.mask));
        EXPECT_EQ(CollisionPairs[c.mask], c.pairs);
        Tia.collisionWord = 0x1000;  // latches already set stay set
        Line.objectMask[17] = c.mask;
        DrawSpan(AddressSpace, 17, 18);  // no block or object starts there: pixel 17 resolved
        EXPECT_EQ(Tia.collisionWord, c.pairs | 0x1000);
    }
}

TEST_F(TiaDrawTest, PriorityTablesByMask) {
    constexpr uint8_t kBk = 0, kPf = 1, kP1 = 2, kP0 = 3;
    // Score mode's left half: the playfield after player 0 and missile 0, before the rest.
    struct Case {
        ObjectMask mask;
        uint8_t normal, playfieldFirst, scoreLeft;
    };
    const Case cases[] = {
        {0x00, kBk, kBk, kBk}, {0x01, kPf, kPf, kPf}, {0x02, kPf, kPf, kPf}, {0x04, kP0, kP0, kP0},
        {0x08, kP0, kP0, kP0}, {0x10, kP1, kP1, kP1}, {0x20, kP1, kP1, kP1}, {0x05, kP0, kPf, kP0},
        {0x14, kP0, kP0, kP0}, {0x22, kP1, kPf, kP1}, {0x28, kP0, kP0, kP0}, {0x3F, kP0, kPf, kP0},
        {0x11, kP1, kPf, kPf}, {0x21, kP1, kPf, kPf}, {0x33, kP1, kPf, kPf}, {0x09, kP0, kPf, kP0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + Hex(c.mask));
        EXPECT_EQ(PriorityNormal[c.mask], c.normal);
        EXPECT_EQ(PriorityPlayfieldFirst[c.mask], c.playfieldFirst);
        EXPECT_EQ(PriorityScoreLeft[c.mask], c.scoreLeft);
    }

    // The layer index selects the buffer that a pixel's colour comes from (the playfield layer
    // holds the background where no block is on).
    Store(COLUBK, 0x11);
    Line.player1Colours[9] = 0x22;
    Line.player0Colours[9] = 0x33;
    const struct {
        ObjectMask mask;
        uint8_t colour;
    } layers[] = {{0x00, 0x11}, {0x01, 0x11}, {0x10, 0x22}, {0x04, 0x33}};
    for (const auto& l : layers) {
        Line.objectMask[9] = l.mask;
        DrawSpan(AddressSpace, 9, 10);
        EXPECT_EQ(Line.pixels[9], l.colour) << "mask " << Hex(l.mask);
    }
}

}  // namespace
}  // namespace vexmor

// The TIA's write registers: what each store keeps as its image and what it changes in the
// drawing state.
#include <set>
#include <string>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "core/tia/drawing_rules.h"
#include "core/tia/tia.h"
#include "tests/support/test_support.h"
#include "tests/tia/tia_test_support.h"

namespace vexmor {
namespace {

using test::Hex;
using test::Store;

class TiaWriteTest : public test::MachineTest {};

TEST_F(TiaWriteTest, EachRegisterKeepsItsImageMaskedOrNotAtAll) {
    const std::set<unsigned> strobes = {RSYNC, RESP0, RESP1, RESM0, RESM1, RESBL,
                                        HMOVE, HMCLR, CXCLR, 0x2D,  0x2E,  0x2F};
    const std::set<unsigned> fourBits = {AUDC0, AUDC1, AUDV0, AUDV1};
    const std::set<unsigned> fiveBits = {AUDF0, AUDF1};
    constexpr uint8_t kUntouched = 0x5A;
    constexpr uint8_t kValue = 0xF7;
    for (unsigned reg = 0; reg < kTiaWriteSlots; ++reg) {
        SCOPED_TRACE("register " + Hex(reg));
        AddressSpace[reg] = kUntouched;
        TiaWrite[reg](AddressSpace, reg, kValue);
        uint8_t image = kValue;
        if (strobes.count(reg)) image = kUntouched;
        if (fourBits.count(reg)) image = kValue & 0x0F;
        if (fiveBits.count(reg)) image = kValue & 0x1F;
        EXPECT_EQ(AddressSpace[reg], image);
    }
}

TEST_F(TiaWriteTest, OnlyVsyncVblankAndWsyncReportAStatus) {
    struct Case {
        TiaRegister reg;
        uint8_t value;
        RunStatus status;
        bool vblankOn;
    };
    const Case cases[] = {
        {VSYNC, 0x00, 0, false},
        {VSYNC, 0x02, StatusVsync, false},
        {VSYNC, 0xFD, 0, false},
        {VBLANK, 0x02, StatusVblankOn, true},
        {VBLANK, 0xFD, StatusVblankOff, false},
        {WSYNC, 0x00, StatusWsync, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.reg) + " := " + Hex(c.value));
        InstructionStatus = 0;
        VblankOn = false;
        Store(c.reg, c.value);
        EXPECT_EQ(InstructionStatus, c.status);
        EXPECT_EQ(VblankOn, c.vblankOn);
    }

    VblankOn = true;
    Store(VBLANK, 0x00);
    EXPECT_FALSE(VblankOn);

    for (unsigned reg = RSYNC; reg <= kLastTiaWriteRegister; ++reg) {
        SCOPED_TRACE("register " + Hex(reg));
        InstructionStatus = StatusBrk;
        Store(reg, 0xFF);
        EXPECT_EQ(InstructionStatus, StatusBrk);
    }
}

TEST_F(TiaWriteTest, RsyncRestartsTheLineCount) {
    LineCycleCount = 50;
    InstructionCycles = 3;
    Store(RSYNC, 0);
    EXPECT_EQ(LineCycleCount, -4);
}

TEST_F(TiaWriteTest, NusizSetsCopiesPixelWidthSpacingAndMissileWidth) {
    struct Expect {
        uint8_t copies, bitWidth;
        int32_t spacing;
    };
    const Expect byNumber[8] = {{1, 1, 0},  {2, 1, 16}, {2, 1, 32}, {3, 1, 16},
                                {2, 1, 64}, {1, 2, 0},  {3, 1, 32}, {1, 4, 0}};
    const uint8_t missileWidths[4] = {1, 2, 4, 8};
    for (unsigned side = 0; side < 2; ++side) {
        for (unsigned n = 0; n < 8; ++n) {
            for (unsigned size = 0; size < 4; ++size) {
                PowerOnState();
                const uint8_t value =
                    static_cast<uint8_t>(0xC8 | size << 4 | n);  // D7 D6 D3 unused
                SCOPED_TRACE("NUSIZ" + std::to_string(side) + " := " + Hex(value));
                Store(side == 0 ? NUSIZ0 : NUSIZ1, value);
                const Expect& e = byNumber[n];
                const unsigned player = side == 0 ? CopyPlayer0 : CopyPlayer1;
                const unsigned missile = side == 0 ? CopyMissile0 : CopyMissile1;
                const unsigned other = side == 0 ? CopyPlayer1 : CopyPlayer0;
                EXPECT_EQ(Tia.copyCount[player], e.copies);
                EXPECT_EQ(Tia.copyCount[missile], e.copies);
                EXPECT_EQ(Tia.copyCount[other], 0);
                EXPECT_EQ(side == 0 ? Tia.player0BitWidth : Tia.player1BitWidth, e.bitWidth);
                EXPECT_EQ(side == 0 ? Tia.player1BitWidth : Tia.player0BitWidth, 1);
                EXPECT_EQ(side == 0 ? Tia.copySpacing0 : Tia.copySpacing1, e.spacing);
                EXPECT_EQ(side == 0 ? Tia.copySpacing1 : Tia.copySpacing0, 0);
                EXPECT_EQ(side == 0 ? Tia.missile0Width : Tia.missile1Width, missileWidths[size]);
                EXPECT_EQ(side == 0 ? Tia.missile1Width : Tia.missile0Width, 1);
            }
        }
    }
}

TEST_F(TiaWriteTest, CtrlpfSetsWindowScoreModePriorityAndBallWidth) {
    struct Case {
        uint8_t value;
        uint8_t window;
        bool score;
        const PriorityTable* priority;
        uint8_t ballWidth;
    };
    const Case cases[] = {
        {0x00, 0, false, &PriorityNormal, 1},        {0x01, 5, false, &PriorityNormal, 1},
        {0x02, 0, true, &PriorityScoreLeft, 1},      {0x04, 0, false, &PriorityPlayfieldFirst, 1},
        {0x06, 0, true, &PriorityPlayfieldFirst, 1}, {0x13, 5, true, &PriorityScoreLeft, 2},
        {0x10, 0, false, &PriorityNormal, 2},        {0x20, 0, false, &PriorityNormal, 4},
        {0x30, 0, false, &PriorityNormal, 8},        {0x37, 5, true, &PriorityPlayfieldFirst, 8},
        {0xC8, 0, false, &PriorityNormal, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("CTRLPF := " + Hex(c.value));
        Store(CTRLPF, 0x37);  // every case must undo what this sets
        Store(CTRLPF, c.value);
        EXPECT_EQ(Tia.playfieldWindow, c.window);
        EXPECT_EQ(Tia.scoreMode, c.score);
        EXPECT_EQ(Tia.priorityTable, c.priority);
        EXPECT_EQ(Tia.ballWidth, c.ballWidth);
    }
}

TEST_F(TiaWriteTest, ColourRegistersKeepAllEightBits) {
    struct Case {
        TiaRegister reg;
        uint8_t TiaState::*colour;
    };
    const Case cases[] = {{COLUP0, &TiaState::player0Colour},
                          {COLUP1, &TiaState::player1Colour},
                          {COLUPF, &TiaState::playfieldColour},
                          {COLUBK, &TiaState::backgroundColour}};
    for (const Case& c : cases) {
        SCOPED_TRACE("register " + Hex(c.reg));
        PowerOnState();
        Store(c.reg, 0xFF);
        EXPECT_EQ(Tia.*c.colour, 0xFF);
        const int colourWritten = (Tia.player0Colour == 0xFF) + (Tia.player1Colour == 0xFF) +
                                  (Tia.playfieldColour == 0xFF) + (Tia.backgroundColour == 0xFF);
        EXPECT_EQ(colourWritten, 1);
    }
}

// The blocks 0-39 of a line that the playfield state shows.
std::set<int> ShownBlocks() {
    std::set<int> shown;
    for (unsigned block = 0; block < 40; ++block) {
        const unsigned entry = Tia.PlayfieldBlocks[Tia.playfieldWindow + block / 4];
        if ((entry >> (block % 4)) & 1) shown.insert(static_cast<int>(block));
    }
    return shown;
}

TEST_F(TiaWriteTest, PlayfieldRegistersSetTheBlocksOfBothWindows) {
    struct Case {
        TiaRegister reg;
        uint8_t value;
        std::set<int> normal;     // CTRLPF D0 clear
        std::set<int> reflected;  // CTRLPF D0 set
    };
    const std::set<int> pf0All = {0, 1, 2, 3};
    const Case cases[] = {
        {PF0, 0xF0, {0, 1, 2, 3, 20, 21, 22, 23}, {0, 1, 2, 3, 36, 37, 38, 39}},
        {PF0, 0x0F, {}, {}},
        {PF0, 0x10, {0, 20}, {0, 39}},
        {PF0, 0x80, {3, 23}, {3, 36}},
        {PF1, 0x80, {4, 24}, {4, 35}},
        {PF1, 0x01, {11, 31}, {11, 28}},
        {PF2, 0x01, {12, 32}, {12, 27}},
        {PF2, 0x80, {19, 39}, {19, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.reg) + " := " + Hex(c.value));
        PowerOnState();
        Store(c.reg, c.value);
        EXPECT_EQ(ShownBlocks(), c.normal);
        Store(CTRLPF, 0x01);
        EXPECT_EQ(ShownBlocks(), c.reflected);
    }
}

TEST_F(TiaWriteTest, PlayfieldShowsTheTwentyBitsInHardwareOrderThenRepeatsOrMirrors) {
    // Left to right: PF0 D4-D7, PF1 D7-D0, PF2 D0-D7.
    struct Bit {
        TiaRegister reg;
        int bit;
    };
    std::vector<Bit> order;
    for (int b = 4; b <= 7; ++b) order.push_back({PF0, b});
    for (int b = 7; b >= 0; --b) order.push_back({PF1, b});
    for (int b = 0; b <= 7; ++b) order.push_back({PF2, b});

    const uint8_t patterns[][3] = {{0xA0, 0x5A, 0x3C}, {0x50, 0xC3, 0x81}, {0xFF, 0x01, 0xFE}};
    for (const auto& p : patterns) {
        SCOPED_TRACE("PF0 PF1 PF2 = " + Hex(p[0]) + " " + Hex(p[1]) + " " + Hex(p[2]));
        Store(PF0, p[0]);
        Store(PF1, p[1]);
        Store(PF2, p[2]);
        std::set<int> normal, reflected;
        for (int block = 0; block < 20; ++block) {
            const Bit& b = order[static_cast<std::size_t>(block)];
            const uint8_t value = p[b.reg - PF0];
            if ((value >> b.bit) & 1) {
                normal.insert(block);
                normal.insert(block + 20);
                reflected.insert(block);
                reflected.insert(39 - block);
            }
        }
        Store(CTRLPF, 0x00);
        EXPECT_EQ(ShownBlocks(), normal);
        Store(CTRLPF, 0x01);
        EXPECT_EQ(ShownBlocks(), reflected);
    }
}

TEST_F(TiaWriteTest, ResetRegistersPlaceObjectsFromTheEndingCycle) {
    struct Case {
        int32_t lineCycles, instructionCycles;
        int32_t player, missile;  // the missile's position is also the ball's
    };
    // A store ending at cycle e resets the counter at pixel 3e - 68; the main copy begins 5
    // pixels on (a missile or the ball 4), wrapping past the right edge. In the horizontal
    // blank the counter waits for the line: a player at 3, a missile or the ball at 2.
    const Case cases[] = {
        {17, 3, 3, 2},   {18, 3, 3, 2}, {19, 3, 3, 2}, {27, 3, 27, 26},
        {26, 4, 27, 26}, {72, 3, 2, 1}, {73, 3, 4, 3}, {-20, 4, 3, 2},
    };
    const struct {
        TiaRegister reg;
        MovableObject object;
        bool player;
    } registers[] = {{RESP0, Player0, true},
                     {RESP1, Player1, true},
                     {RESM0, Missile0, false},
                     {RESM1, Missile1, false},
                     {RESBL, Ball, false}};
    for (const auto& r : registers) {
        for (const Case& c : cases) {
            SCOPED_TRACE("register " + Hex(r.reg) + " ending at cycle " +
                         std::to_string(c.lineCycles + c.instructionCycles));
            Tia.position.fill(77);
            LineCycleCount = c.lineCycles;
            InstructionCycles = c.instructionCycles;
            Store(r.reg, 0xFF);
            for (unsigned object = 0; object < 5; ++object) {
                const int32_t expected =
                    object == r.object ? (r.player ? c.player : c.missile) : 77;
                EXPECT_EQ(Tia.position[object], expected) << "object " << object;
            }
            EXPECT_EQ(LineCycleCount, c.lineCycles);
        }
    }
}

TEST_F(TiaWriteTest, MotionRegistersTakeTheNegatedHighNibble) {
    const TiaRegister registers[] = {HMP0, HMP1, HMM0, HMM1, HMBL};
    const MovableObject objects[] = {Player0, Player1, Missile0, Missile1, Ball};
    for (unsigned k = 0; k < 5; ++k) {
        for (unsigned nibble = 0; nibble < 16; ++nibble) {
            const uint8_t value = static_cast<uint8_t>(nibble << 4 | 0x0F);
            SCOPED_TRACE(Hex(registers[k]) + " := " + Hex(value));
            Store(registers[k], value);
            const int32_t signedNibble = nibble < 8 ? int32_t(nibble) : int32_t(nibble) - 16;
            EXPECT_EQ(Tia.motion[objects[k]], -signedNibble);
        }
    }
}

// An HMOVE ending at cycle 3 of a new line, its extra clocks given before the visible part.
void HmoveAfterWsync() {
    Line.hmoveBar = false;
    LineCycleCount = 0;
    InstructionCycles = 3;
    test::Store(HMOVE, 0);
    EndOfBlank();
}

TEST_F(TiaWriteTest, HmoveAddsTheMotionsAndWrapsOnce) {
    struct Case {
        TiaRegister reg;
        MovableObject object;
        uint8_t motion;
        int32_t from, to;
    };
    const Case cases[] = {
        {HMP0, Player0, 0x70, 3, 156},  {HMBL, Ball, 0x80, 155, 3},
        {HMM1, Missile1, 0xF0, 159, 0}, {HMP1, Player1, 0x10, 0, 159},
        {HMM0, Missile0, 0x80, 5, 13},  {HMP0, Player0, 0x10, 2, 1},
        {HMP1, Player1, 0x00, 50, 50},  {HMBL, Ball, 0x90, 80, 87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.reg) + " := " + Hex(c.motion) + " from " + std::to_string(c.from));
        Store(HMCLR, 0);
        Store(c.reg, c.motion);
        Tia.position[c.object] = c.from;
        HmoveAfterWsync();
        EXPECT_EQ(Tia.position[c.object], c.to);
    }

    // All five move at once, and every HMOVE moves them again.
    Store(HMCLR, 0);
    Tia.position = {10, 20, 30, 40, 50};  // ball, player 0, missile 0, player 1, missile 1
    Store(HMBL, 0x10);
    Store(HMP0, 0x20);
    Store(HMM0, 0xF0);
    Store(HMP1, 0x80);
    Store(HMM1, 0x70);
    HmoveAfterWsync();
    EXPECT_EQ(Tia.position, (std::array<int32_t, 5>{9, 18, 31, 48, 43}));
    HmoveAfterWsync();
    EXPECT_EQ(Tia.position, (std::array<int32_t, 5>{8, 16, 32, 56, 36}));
}

TEST_F(TiaWriteTest, HmclrClearsMotionsAndTheirImages) {
    for (unsigned reg = HMP0; reg <= HMBL; ++reg) Store(reg, 0x70);
    Tia.position = {10, 20, 30, 40, 50};
    Store(HMCLR, 0);
    for (unsigned reg = HMP0; reg <= HMBL; ++reg) EXPECT_EQ(AddressSpace[reg], 0) << Hex(reg);
    EXPECT_EQ(Tia.motion, (std::array<int32_t, 5>{}));
    HmoveAfterWsync();
    EXPECT_EQ(Tia.position, (std::array<int32_t, 5>{10, 20, 30, 40, 50}));
}

TEST_F(TiaWriteTest, GraphicsWritesLatchTheOtherSideForVerticalDelay) {
    Store(GRP0, 0xA1);
    Store(GRP1, 0xB2);
    Store(GRP0, 0xC3);
    EXPECT_EQ(Tia.delayedGrp1, 0xB2);
    EXPECT_EQ(Tia.delayedGrp0, 0xA1);
    EXPECT_EQ(AddressSpace[GRP0], 0xC3);
    EXPECT_EQ(AddressSpace[GRP1], 0xB2);

    // The ball's enable is latched by GRP1 only.
    Store(ENABL, 0x02);
    Store(GRP0, 0x00);
    EXPECT_EQ(Tia.delayedEnabl, 0x00);
    Store(GRP1, 0x00);
    EXPECT_EQ(Tia.delayedEnabl, 0x02);
    Store(ENABL, 0x00);
    EXPECT_EQ(Tia.delayedEnabl, 0x02);
    EXPECT_EQ(Tia.delayedGrp0, 0x00);
}

// Releasing RESMP (D1 from 1 to 0) puts the missile at the middle of its player: 4 pixels on at
// single width, 7 at double, 11 at quad, wrapping at the right edge. A store that leaves D1
// clear, or sets it, leaves the missile where it is.
TEST_F(TiaWriteTest, ReleasingResmpPutsTheMissileInsideItsPlayer) {
    struct Case {
        TiaRegister reg;
        MovableObject player, missile;
        uint8_t nusiz, before, value;
        int32_t playerAt, missileAfter;
    };
    const Case cases[] = {
        {RESMP0, Player0, Missile0, 0x00, 0x02, 0x00, 57, 61},
        {RESMP0, Player0, Missile0, 0x05, 0x02, 0xFD, 57, 64},
        {RESMP0, Player0, Missile0, 0x07, 0x02, 0x00, 57, 68},
        {RESMP1, Player1, Missile1, 0x07, 0x02, 0x00, 100, 111},
        {RESMP1, Player1, Missile1, 0x00, 0x02, 0x00, 158, 2},
        {RESMP0, Player0, Missile0, 0x00, 0x00, 0x00, 57, 7},
        {RESMP1, Player1, Missile1, 0x00, 0x00, 0x02, 57, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.reg) + " from " + Hex(c.before) + " := " + Hex(c.value));
        Store(NUSIZ0, c.nusiz);
        Store(NUSIZ1, c.nusiz);
        Store(c.reg, c.before);
        Tia.position.fill(7);
        Tia.position[c.player] = c.playerAt;
        Store(c.reg, c.value);
        EXPECT_EQ(Tia.position[c.missile], c.missileAfter);
        EXPECT_EQ(Tia.position[c.player], c.playerAt);
    }
}

TEST_F(TiaWriteTest, CxclrClearsTheLatchesAndTheirReadImagesOnly) {
    Tia.collisionWord = 0xFFFF;
    for (unsigned a = 0x30; a <= 0x3F; ++a) AddressSpace[a] = 0xFF;
    Store(CXCLR, 0);
    EXPECT_EQ(Tia.collisionWord, 0);
    for (unsigned a = 0x30; a <= 0x3F; ++a) {
        EXPECT_EQ(AddressSpace[a], a <= 0x37 ? 0x00 : 0xFF) << Hex(a);
    }
}

TEST_F(TiaWriteTest, PowerOnPutsTheTiaBackToProgramStart) {
    Store(NUSIZ0, 0x37);
    Store(CTRLPF, 0x37);
    Store(PF0, 0xF0);
    Store(HMP0, 0x70);
    Store(COLUBK, 0x44);
    Tia.collisionWord = 0x1234;
    Tia.position[Ball] = 9;
    Line.objectMask[3] = 5;
    Line.pixels[3] = 5;
    Copies.active[Player0] = 9;
    Copies.resetAt[Player0] = 2;
    Tia.hmoveStep = 3;

    PowerOnTia();
    EXPECT_EQ(Tia.copyCount, (std::array<uint8_t, 4>{}));
    EXPECT_EQ(Tia.missile0Width, 1);
    EXPECT_EQ(Tia.ballWidth, 1);
    EXPECT_EQ(Tia.playfieldWindow, 0);
    EXPECT_FALSE(Tia.scoreMode);
    EXPECT_EQ(Tia.priorityTable, &PriorityNormal);
    EXPECT_EQ(Tia.PlayfieldBlocks, (std::array<uint8_t, 15>{}));
    EXPECT_EQ(Tia.motion, (std::array<int32_t, 5>{}));
    EXPECT_EQ(Tia.position, (std::array<int32_t, 5>{}));
    EXPECT_EQ(Tia.backgroundColour, 0);
    EXPECT_EQ(Tia.collisionWord, 0);
    EXPECT_EQ(Line.objectMask[3], 0);
    EXPECT_EQ(Line.pixels[3], 0);
    EXPECT_EQ(Copies.active[Player0], kNoCopy);
    EXPECT_EQ(Copies.resetAt[Player0], kNoCopy);
    EXPECT_EQ(Tia.hmoveStep, TiaState::kHmoveDone);
}

// The frame driver draws a line late: a store of a register that the drawing reads first draws
// the line up to the beam (up to 2 pixels past it for the playfield, 1 for the graphics, the
// reflections and the enables). A store that leaves everything the drawing reads as it was
// needs nothing drawn first; one that changes anything, even a latch it fills, does.
TEST_F(TiaWriteTest, OnlyAStoreThatChangesWhatTheDrawingReadsDrawsUpToTheBeam) {
    struct Case {
        const char* what;
        unsigned reg;
        uint8_t before;  // stored first, with the beam in the blank
        uint8_t value;
        uint8_t latchedGrp1;  // Tia.delayedGrp1 before the store
        int drawnTo;          // PixelsDrawn after the store at pixel 40: 0 when nothing was drawn
    };
    const Case cases[] = {
        {"the same background", COLUBK, 0x44, 0x44, 0x00, 0},
        {"another background", COLUBK, 0x44, 0x46, 0x00, 40},
        {"the same player colour", COLUP1, 0x1E, 0x1E, 0x00, 0},
        {"the same PF1", PF1, 0x81, 0x81, 0x00, 0},
        {"another PF1", PF1, 0x81, 0x80, 0x00, 42},
        {"the same ENAM0", ENAM0, 0x02, 0x02, 0x00, 0},
        {"ENAM0 with another bit than D1", ENAM0, 0x02, 0x03, 0x00, 41},
        {"the same REFP0", REFP0, 0x08, 0x08, 0x00, 0},
        {"the same GRP0, GRP1 already latched", GRP0, 0x55, 0x55, 0x0F, 0},
        {"the same GRP0, GRP1 not yet latched", GRP0, 0x55, 0x55, 0x00, 41},
        {"another GRP0", GRP0, 0x55, 0x54, 0x0F, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PowerOnState();
        AddressSpace[GRP1] = 0x0F;
        BeamPixel = kBeamInBlank;
        TiaWrite[c.reg](AddressSpace, c.reg, c.before);
        Tia.delayedGrp1 = c.latchedGrp1;
        DriverLine.space = AddressSpace;
        DriverLine.probePixel = kVisiblePixels;
        EndLineCopies();
        BeginLineDrawing();
        PixelsDrawn = 0;
        BeamPixel = 40;
        TiaWrite[c.reg](AddressSpace, c.reg, c.value);
        EXPECT_EQ(PixelsDrawn, c.drawnTo);
        BeamPixel = kBeamInBlank;
    }
}

}  // namespace
}  // namespace vexmor

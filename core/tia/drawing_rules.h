// The rules by which the TIA decides what a line shows: whether an object is drawn at all, which
// graphics a player's copy shows and how wide each object is, where the copies of a player or
// missile start, and which playfield blocks are on in which colour. The drawing follows these
// functions, and a reader that explains a picture asks them for their reasons, so each rule
// stands here once. They read the register images in the address space and TiaState, and
// change nothing except the copy schedule (NextCopy).
#pragma once

#include <array>
#include <cstdint>

#include "core/tia/tia.h"

namespace vexmor {

// The registers of player 1 and its missile follow those of player 0, so `side` indexes them.
static_assert(GRP1 == GRP0 + 1 && REFP1 == REFP0 + 1 && VDELP1 == VDELP0 + 1 &&
              ENAM1 == ENAM0 + 1 && RESMP1 == RESMP0 + 1);

// ---- Enable rules ----

// Whether an object is drawn where its start lies, and if not, why not.
enum class ObjectGate : uint8_t {
    Drawn,
    NoGraphics,         // a player whose GRP and VDELP images are both 0
    LockedToPlayer,     // a missile while its RESMP D1 is set
    NotEnabled,         // a missile with ENAM D1 clear, the ball with ENABL D1 clear
    DelayedNotEnabled,  // the ball under VDELBL D0, whose delayed ENABL copy has D1 clear
};

// Player `side` (0 or 1) is drawn while its GRP image or its VDELP image, each as a whole byte,
// is not 0: with VDELP set it is drawn even when the delayed graphics are 0.
inline ObjectGate PlayerGate(const uint8_t* space, unsigned side) {
    return (space[GRP0 + side] | space[VDELP0 + side]) != 0 ? ObjectGate::Drawn
                                                            : ObjectGate::NoGraphics;
}

// Missile `side` is drawn while ENAM D1 is set, unless RESMP D1 holds it at its player.
inline ObjectGate MissileGate(const uint8_t* space, unsigned side) {
    if (space[RESMP0 + side] & 0x02) return ObjectGate::LockedToPlayer;
    return (space[ENAM0 + side] & 0x02) ? ObjectGate::Drawn : ObjectGate::NotEnabled;
}

// The ball follows ENABL D1, or under VDELBL D0 the copy of ENABL that the last GRP1 write
// latched.
inline ObjectGate BallGate(const uint8_t* space) {
    if (space[VDELBL] & 0x01) {
        return (Tia.delayedEnabl & 0x02) ? ObjectGate::Drawn : ObjectGate::DelayedNotEnabled;
    }
    return (space[ENABL] & 0x02) ? ObjectGate::Drawn : ObjectGate::NotEnabled;
}

// ---- Graphics and sizes ----

// What a copy of a player shows, taken when the beam reaches the copy's first pixel.
struct PlayerPattern {
    uint8_t bits;    // D7 is the leftmost bit drawn
    bool delayed;    // VDELP D0: the GRP value latched by the other player's last GRP write
    bool reflected;  // REFP D3: the graphics drawn D0 first
};

inline PlayerPattern PlayerPatternOf(const uint8_t* space, unsigned side) {
    const bool delayed = (space[VDELP0 + side] & 0x01) != 0;
    const bool reflected = (space[REFP0 + side] & 0x08) != 0;
    uint8_t bits = space[GRP0 + side];
    if (delayed) bits = side == 0 ? Tia.delayedGrp0 : Tia.delayedGrp1;
    if (reflected) bits = ReverseBits[bits];
    return {bits, delayed, reflected};
}

// Pixels per graphics bit of a player (1, 2 or 4; NUSIZ D2-D0), so a copy is 8 times as wide.
inline unsigned PlayerBitWidth(unsigned side) {
    return side == 0 ? Tia.player0BitWidth : Tia.player1BitWidth;
}

// Whether pixel `offset` of a player's copy (0 to 8 * bitWidth - 1) is drawn.
inline bool PlayerPixelOn(uint8_t bits, unsigned bitWidth, unsigned offset) {
    const unsigned shift = bitWidth >> 1;  // 1, 2, 4 pixels a bit: shift 0, 1, 2
    return ((unsigned{bits} << (offset >> shift)) & 0x80u) != 0;
}

// Missile width in pixels (1, 2, 4 or 8; NUSIZ D5-D4) and ball width (CTRLPF D5-D4).
inline unsigned MissileWidth(unsigned side) {
    return side == 0 ? Tia.missile0Width : Tia.missile1Width;
}
inline unsigned BallWidth() { return Tia.ballWidth; }

// A player and its missile share a colour (and a colour layer).
inline uint8_t SideColour(unsigned side) {
    return side == 0 ? Tia.player0Colour : Tia.player1Colour;
}

// ---- The copy schedule ----
//
// With NUSIZ's copy count c and spacing s, the copies of a player or missile start at p, p + s
// and p + 2s as far as c allows, p its position at the start of the line. The schedule moves on
// only past a copy that is drawn: a copy that the beam passes while its object is not drawn
// takes the later copies of the line with it.

inline unsigned SideOf(CopiedObject object) { return object < CopyPlayer1 ? 0u : 1u; }

inline int32_t CopySpacing(CopiedObject object) {
    return SideOf(object) == 0 ? Tia.copySpacing0 : Tia.copySpacing1;
}

// Whether another copy follows once `drawn` copies were drawn; a count of 0 (before any NUSIZ
// write) draws one copy, like 1.
inline bool CopyFollows(CopiedObject object, unsigned drawn) {
    return Tia.copyCount[object] > drawn;
}

// After a copy of `object` was drawn: counts it and moves the schedule on to the next copy.
inline void NextCopy(CopiedObject object) {
    const uint8_t drawn = ++Copies.copiesDrawn[object];
    if (CopyFollows(object, drawn)) Copies.copyStart[object] += CopySpacing(object);
}

// Where the copies of a line would start if every one were drawn, from its position p.
struct CopyStarts {
    unsigned count = 0;
    std::array<int32_t, 3> start{};
};

inline CopyStarts PlannedCopies(CopiedObject object, int32_t position) {
    CopyStarts plan;
    plan.start[0] = position;
    plan.count = 1;
    while (plan.count < plan.start.size() && CopyFollows(object, plan.count)) {
        plan.start[plan.count] = plan.start[plan.count - 1] + CopySpacing(object);
        ++plan.count;
    }
    return plan;
}

// ---- The playfield ----
//
// The line's 40 blocks of 4 pixels form 10 groups of 16 pixels; group g is drawn from entry
// playfieldWindow + g of PlayfieldBlocks, bit 0 its leftmost block. A block takes the registers
// as they stand when the beam reaches its first pixel.

// The ten groups of the line as the window selects them.
inline const uint8_t* PlayfieldGroups() { return Tia.PlayfieldBlocks.data() + Tia.playfieldWindow; }

// Whether the block that holds `pixel` (0 to 159) is on.
inline bool PlayfieldBlockOn(const uint8_t* groups, unsigned pixel) {
    return ((unsigned{groups[pixel >> 4]} >> ((pixel >> 2) & 3u)) & 1u) != 0;
}

// Which register bit turns on the block that holds `pixel`: PF0 D4-D7, PF1 D7-D0 and PF2 D0-D7
// from the left edge to the middle, and the same again in the right half, or under CTRLPF D0 the
// same mirrored. (The register writes build PlayfieldBlocks by this order; the explanations name
// the bit by it.)
struct PlayfieldBit {
    TiaRegister reg;
    unsigned bit;
};
inline PlayfieldBit PlayfieldBitAt(unsigned pixel, bool reflected) {
    unsigned block = (pixel % 80) >> 2;  // 0-19 across a half
    if (pixel >= 80 && reflected) block = 19 - block;
    if (block < 4) return {PF0, 4 + block};
    if (block < 12) return {PF1, 11 - block};
    return {PF2, block - 12};
}

// The colour of a block that is on: COLUPF, or in score mode the colour of player 0 in the left
// half (pixels 0-79) and of player 1 in the right. The ball keeps COLUPF.
inline uint8_t PlayfieldColourAt(unsigned pixel) {
    if (!Tia.scoreMode) return Tia.playfieldColour;
    return pixel < 80 ? Tia.player0Colour : Tia.player1Colour;
}

}  // namespace vexmor

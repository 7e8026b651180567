// The rules by which the TIA decides what a line shows: whether an object is drawn at all, which
// graphics a player's copy shows and how wide each object is, where the copies of a player or
// missile start, and which playfield blocks are on in which colour. The drawing follows these
// functions, and a reader that explains a picture asks them for their reasons, so each rule
// stands here once. They read the register images in the address space, TiaState and the
// line's copy state, and change nothing.
#pragma once

#include <array>
#include <cstdint>

#include "core/tia/tia.h"

namespace vexmor {

// The registers of player 1 and its missile follow those of player 0, so `side` indexes them.
static_assert(GRP1 == GRP0 + 1 && REFP1 == REFP0 + 1 && VDELP1 == VDELP0 + 1 &&
              ENAM1 == ENAM0 + 1 && RESMP1 == RESMP0 + 1);

// The middle of the line: the left half is pixels 0-79, the right half 80-159.
inline constexpr unsigned kHalfLine = 80;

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

// A player's graphics reach the picture one clock after the shift register: a GRP store that
// takes effect at pixel r shows from pixel r + 1. So do REFP, ENAM, ENABL and the ball's size
// (CTRLPF D5-D4), inside a copy too; NUSIZ's missile size and the colours act at r.
inline constexpr int32_t kGraphicsLatchLead = 1;

// Pixels per graphics bit of a player (1, 2 or 4; NUSIZ D2-D0), so a copy is 8 times as wide.
inline unsigned PlayerBitWidth(unsigned side) {
    return side == 0 ? Tia.player0BitWidth : Tia.player1BitWidth;
}

// The graphics bit (0 the leftmost, 7 the last) that a player's copy shows at pixel `offset`,
// counted from the copy's origin (0 to 8 * bitWidth - 1; see the width rule below).
inline unsigned PlayerColumn(unsigned bitWidth, unsigned offset) {
    return offset >> (bitWidth >> 1);  // 1, 2, 4 pixels a bit: shift 0, 1, 2
}

// Whether pixel `offset` of a player's copy, counted from its origin, is drawn.
inline bool PlayerPixelOn(uint8_t bits, unsigned bitWidth, unsigned offset) {
    return ((unsigned{bits} << PlayerColumn(bitWidth, offset)) & 0x80u) != 0;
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

// ---- Copies: the position counters ----
//
// Each movable object has a position counter that counts the visible colour clocks of a line
// (160 a line) and the extra clocks that HMOVE sends in the horizontal blank. A copy starts
// when the counter passes one of its decodes: 0 for every object, and for a player or missile
// the further decodes that NUSIZ D2-D0 selects (16, 32 and 64 clocks on). The graphics of a
// copy begin a fixed delay after its decode: 5 clocks for a player (one more at double and quad
// width), 4 for a missile or the ball. Tia.position holds where the main copy (decode 0) begins,
// 0-159; a reset by RESP0-RESM1 sets the counter to 0 without a decode, so the main copy that
// the reset places is drawn only from the next line on, while the further copies are drawn in
// the reset's own line wherever the counter reaches them. RESBL starts the ball's copy at once.

inline constexpr int32_t kPlayerStartDelay = 5;
inline constexpr int32_t kMissileStartDelay = 4;  // and the ball

constexpr bool IsPlayer(MovableObject object) { return object == Player0 || object == Player1; }
constexpr unsigned SideOf(MovableObject object) {
    return object == Player1 || object == Missile1 ? 1u : 0u;
}

// Clocks from a decode to the first pixel of its copy.
inline int32_t PlayerStartDelay(unsigned bitWidth) {
    return kPlayerStartDelay + (bitWidth > 1 ? 1 : 0);
}
inline int32_t StartDelay(MovableObject object) {
    if (!IsPlayer(object)) return kMissileStartDelay;
    return PlayerStartDelay(PlayerBitWidth(SideOf(object)));
}

// The counter values that start a copy, as NUSIZ's copy count and spacing give them (up to 3).
struct CopyDecodes {
    unsigned count = 1;
    std::array<int32_t, 3> value{};
};
inline CopyDecodes DecodesOf(MovableObject object) {
    CopyDecodes d;
    if (object == Ball) return d;
    const unsigned side = SideOf(object);
    const int32_t spacing = side == 0 ? Tia.copySpacing0 : Tia.copySpacing1;
    const uint8_t count = Tia.copyCount[side == 0 ? CopyPlayer0 : CopyPlayer1];  // = the missile's
    d.count = count > 1 ? count : 1u;
    d.value = {0, spacing, 2 * spacing};
    return d;
}

// The pixel of the line at which the counter passes `value`, 0-159.
inline int32_t DecodePixel(MovableObject object, int32_t value) {
    const int32_t base = IsPlayer(object) ? kPlayerStartDelay : kMissileStartDelay;
    int32_t d = Tia.position[object] - base + value;  // -5 to 159 + 128
    if (d < 0) d += kVisiblePixels;
    while (d >= kVisiblePixels) d -= kVisiblePixels;
    return d;
}

// Pixels of one copy: a player's 8 graphics bits at 1, 2 or 4 pixels each, a missile or the ball
// as wide as its size field.
inline unsigned CopyWidth(MovableObject object) {
    switch (object) {
        case Ball: return Tia.ballWidth;
        case Missile0: return Tia.missile0Width;
        case Missile1: return Tia.missile1Width;
        default: return 8 * PlayerBitWidth(SideOf(object));
    }
}

// No copy begun in this line.
inline constexpr int32_t kNoCopy = -1000;

// Where a copy ends: its origin (CopySchedule) plus its width. A copy's origin is its start,
// unless a player's width changed inside it.
inline int32_t CopyEnd(MovableObject object, int32_t origin) {
    return origin + static_cast<int32_t>(CopyWidth(object));
}

// ---- A player's width changed inside a copy ----
//
// A copy's graphics step from bit to bit every clock at single width, and at double and quad
// width every 2 or 4 clocks in step with the object's position counter: on the clocks whose
// distance from where a wide copy would begin (its decode + 6) is a multiple of the width. A
// width stored at pixel r governs the steps from pixel r + 3 on (kWidthTakeover), and so the
// start delay of a copy whose decode + 5 lies there or later. A copy in progress goes on from
// the bit it has reached at the new pace and ends after its eighth bit. So that the drawing can
// go on counting bits from one pixel, the copy takes a new origin: bit k of it is shown from
// origin + k * width, and it ends at origin + 8 * width. (NUSIZ0 := 07h stored at pixel 58
// inside a single-width copy at 57: bits 0-2 at 57-59, bit 3 at 60-61, bits 4-7 four pixels
// each from 62 to 77.)
inline constexpr int32_t kWidthTakeover = 3;

// A width stored in the horizontal blank paces a copy that runs on from the line before from
// that copy's second clock in the new line, pixel 161 as the line before counts on.
inline constexpr int32_t kBlankWidthTakeover = kVisiblePixels + 1;

// Whether a width that governs from `takeover` on decides the start of a copy decoded at
// `decode`.
inline bool WidthDecidesStart(int32_t decode, int32_t takeover) {
    return takeover <= decode + kPlayerStartDelay;
}

// A pixel where a wide copy of `player` steps to its next bit (at any width that divides 4).
inline int32_t WideStepPixel(MovableObject player) {
    return Tia.position[player] + 1;  // its decodes + 6, as the decodes lie 16 clocks apart
}

// The origin with which a copy of origin `origin` goes on at `newWidth` from `takeover` on, when
// it showed `oldWidth` before; `stepPixel` is a pixel where a wide copy steps. A copy that had
// shown its eighth bit before stays ended.
inline int32_t OriginAfterWidthChange(int32_t origin, unsigned oldWidth, unsigned newWidth,
                                      int32_t stepPixel, int32_t takeover) {
    const int32_t last = takeover - 1;  // the last pixel shown at the old pace
    const auto column =
        static_cast<int32_t>(PlayerColumn(oldWidth, static_cast<unsigned>(last - origin)));
    const auto width = static_cast<int32_t>(newWidth);
    if (column >= 8) return takeover - 8 * width;
    // The bit shown at `last` began, at the new pace, at its last step up to there.
    const int32_t step = last - ((last - stepPixel) & (width - 1));
    return step - column * width;
}

// The copies that begin in the line, in pixel order, as the registers stand: each decode in
// [from, to) gives a copy at its pixel plus the start delay. The decode at the reset pixel of a
// reset in this line gives none.
struct LineCopies {
    unsigned count = 0;
    std::array<int32_t, 3> start{};
};
[[gnu::always_inline]] inline LineCopies CopiesBegunIn(MovableObject object, int32_t from,
                                                       int32_t to) {
    LineCopies copies;
    const CopyDecodes decodes = DecodesOf(object);
    int32_t zero =
        Tia.position[object] - (IsPlayer(object) ? kPlayerStartDelay : kMissileStartDelay);
    if (zero < 0) zero += kVisiblePixels;
    for (unsigned k = 0; k < decodes.count; ++k) {
        int32_t pixel = zero + decodes.value[k];  // below 160 + 128
        if (pixel >= kVisiblePixels) pixel -= kVisiblePixels;
        if (pixel < from || pixel >= to) continue;
        if (k == 0 && pixel == Copies.resetAt[object]) continue;
        const int32_t start = pixel + StartDelay(object);
        unsigned at = copies.count++;
        while (at > 0 && copies.start[at - 1] > start) {
            copies.start[at] = copies.start[at - 1];
            --at;
        }
        copies.start[at] = start;
    }
    return copies;
}

// HMOVE's extra clocks in the horizontal blank run an object's counter on while the beam stands
// still: a decode they pass begins a copy there, whose first pixels they step on unseen. These
// are the decodes that the counter at `before` (the object's position as the line before ended)
// passes in `clocks` extra clocks, as pixels 0 to clocks - 1 counted on from that line's end
// (kNoCopy-free, in order; the caller adds the start delay and where the blank moved the object).
// Whether DecodesPassedInBlank can find any, settled at once for most objects: none when the
// first decode lies at or past `clocks` and there are no further copies, or, with fewer than 16
// clocks, when that decode lies so far past a multiple of 16 that the others (16, 32 or 64 on,
// 160 being a multiple of 16) cannot wrap below `clocks` either.
inline bool MayPassDecodeInBlank(MovableObject object, int32_t before, int32_t clocks) {
    if (clocks <= 0) return false;
    int32_t zero = before - (IsPlayer(object) ? kPlayerStartDelay : kMissileStartDelay);
    if (zero < 0) {
        zero += kVisiblePixels;
    } else if (zero >= kVisiblePixels) {
        zero -= kVisiblePixels;
    }
    return zero < clocks || (DecodesOf(object).count > 1 && (clocks >= 16 || (zero & 15) < clocks));
}

inline LineCopies DecodesPassedInBlank(MovableObject object, int32_t before, int32_t clocks) {
    LineCopies passed;
    if (clocks <= 0) return passed;
    int32_t zero = before - (IsPlayer(object) ? kPlayerStartDelay : kMissileStartDelay);
    while (zero < 0) zero += kVisiblePixels;
    while (zero >= kVisiblePixels) zero -= kVisiblePixels;
    const CopyDecodes decodes = DecodesOf(object);
    for (unsigned k = 0; k < decodes.count; ++k) {
        int32_t d = zero + decodes.value[k];  // below 160 + 128
        if (d >= kVisiblePixels) d -= kVisiblePixels;
        if (d >= clocks) continue;
        unsigned at = passed.count++;  // kept in pixel order
        for (; at > 0 && passed.start[at - 1] > d; --at) passed.start[at] = passed.start[at - 1];
        passed.start[at] = d;
    }
    return passed;
}

// ---- The playfield ----
//
// The line's 40 blocks of 4 pixels form 10 groups of 16 pixels; group g is drawn from entry
// playfieldWindow + g of PlayfieldBlocks, bit 0 its leftmost block. Each pixel takes its colour
// from the colour registers as they stand at that pixel.

// A block takes the playfield register bit that stood two clocks before its first pixel: a PF
// store that takes effect at pixel r shows from the first block that begins at r + 2 or later.
inline constexpr int32_t kPlayfieldLatchLead = 2;

// The ten groups of the line as the window selects them. The left half is the same in either
// window; the right half takes CTRLPF D0 as it stands at its start, pixel 80 (kHalfLine): a
// store that acts later reflects the right half (or stops reflecting it) from the next line on.
inline const uint8_t* PlayfieldGroups() { return Tia.PlayfieldBlocks.data() + Tia.playfieldWindow; }

// Whether a CTRLPF store that acts at `pixel` (kBeamInBlank, -1, in the horizontal blank)
// decides the reflection of this line's right half; one that acts later decides the next
// line's.
inline bool ReflectionTakenThisLine(int32_t pixel) { return pixel < int32_t{kHalfLine}; }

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

// ---- Priority and score mode ----
//
// Score mode (CTRLPF D1) makes the playfield a part of player 0 in the left half (pixels 0-79)
// and of player 1 in the right: it takes that player's colour and its place in the priority,
// so in the left half it covers player 1, missile 1 and the ball, and in the right half the
// ball, while player 0 and missile 0 stay in front of it everywhere. The ball keeps COLUPF and
// its own place. Under CTRLPF D2 the playfield and the ball come first, and the playfield is
// drawn in COLUPF whatever D1 says.

// Whether the playfield takes the players' colours and priority: D1 without D2.
inline bool ScoreModeColours() { return Tia.scoreMode && Tia.priorityTable == &PriorityScoreLeft; }

// The priority table that decides `pixel`: score mode's holds in the left half only; the
// playfield's place as player 1's in the right half is the normal table's own order (player 0
// first, then player 1 and the playfield, whose colours are the same there).
inline const PriorityTable& PriorityTableAt(unsigned pixel) {
    if (pixel >= kHalfLine && Tia.priorityTable == &PriorityScoreLeft) return PriorityNormal;
    return *Tia.priorityTable;
}

// The colour of a block that is on: COLUPF, or in score mode the colour of player 0 in the left
// half and of player 1 in the right.
inline uint8_t PlayfieldColourAt(unsigned pixel) {
    if (!ScoreModeColours()) return Tia.playfieldColour;
    return pixel < kHalfLine ? Tia.player0Colour : Tia.player1Colour;
}

}  // namespace vexmor

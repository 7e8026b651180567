// The pixel pipeline: the playfield drawn four pixels at a time, the movable objects drawn whole
// at their start pixels, and per pixel one look-up each for collisions and priority.
//
// The frame driver hands over a line in spans, stretches of pixels in which no register
// changes (DrawSpan). A span is drawn with the same operations as a pixel-by-pixel walk, in an
// order that gives the same buffers, and its pixels are then resolved together, eight at a
// time where no movable object was drawn.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/tia/drawing_rules.h"
#include "core/tia/tia.h"
#include "core/tia/tia_internal.h"

namespace vexmor {

LineBuffers Line;
CopySchedule Copies;

namespace {

constexpr bool Has(unsigned mask, ObjectMask objects) { return (mask & objects) != 0; }

constexpr PriorityTable BuildPriority(bool playfieldFirst) {
    PriorityTable table{};
    for (unsigned m = 0; m < table.size(); ++m) {
        const bool field = Has(m, MaskPlayfield | MaskBall);
        const bool side0 = Has(m, MaskPlayer0 | MaskMissile0);
        const bool side1 = Has(m, MaskPlayer1 | MaskMissile1);
        uint8_t layer = kLayerBackground;
        if (playfieldFirst && field) {
            layer = kLayerPlayfield;
        } else if (side0) {
            layer = kLayerPlayer0;
        } else if (side1) {
            layer = kLayerPlayer1;
        } else if (field) {
            layer = kLayerPlayfield;
        }
        table[m] = layer;
    }
    return table;
}

// The pair of objects behind each bit of the collision latches: bits 2k and 2k + 1 are D6 and D7
// of read register 30h + k. Bit 12 (CXBLPF D6) has no pair.
struct CollisionPair {
    ObjectMask first;
    ObjectMask second;
};
constexpr std::array<CollisionPair, 16> kCollisionBits = {{
    {MaskMissile0, MaskPlayer0},    // CXM0P D6
    {MaskMissile0, MaskPlayer1},    // CXM0P D7
    {MaskMissile1, MaskPlayer1},    // CXM1P D6
    {MaskMissile1, MaskPlayer0},    // CXM1P D7
    {MaskPlayer0, MaskBall},        // CXP0FB D6
    {MaskPlayer0, MaskPlayfield},   // CXP0FB D7
    {MaskPlayer1, MaskBall},        // CXP1FB D6
    {MaskPlayer1, MaskPlayfield},   // CXP1FB D7
    {MaskMissile0, MaskBall},       // CXM0FB D6
    {MaskMissile0, MaskPlayfield},  // CXM0FB D7
    {MaskMissile1, MaskBall},       // CXM1FB D6
    {MaskMissile1, MaskPlayfield},  // CXM1FB D7
    {0, 0},                         // CXBLPF D6
    {MaskBall, MaskPlayfield},      // CXBLPF D7
    {MaskMissile0, MaskMissile1},   // CXPPMM D6
    {MaskPlayer0, MaskPlayer1},     // CXPPMM D7
}};

constexpr std::array<uint16_t, 64> BuildCollisionPairs() {
    std::array<uint16_t, 64> table{};
    for (unsigned m = 0; m < table.size(); ++m) {
        unsigned word = 0;
        for (unsigned bit = 0; bit < kCollisionBits.size(); ++bit) {
            const CollisionPair pair = kCollisionBits[bit];
            if (Has(m, pair.first) && Has(m, pair.second)) word |= 1u << bit;
        }
        table[m] = static_cast<uint16_t>(word);
    }
    return table;
}

}  // namespace

constexpr PriorityTable PriorityNormal = BuildPriority(false);
constexpr PriorityTable PriorityPlayfieldFirst = BuildPriority(true);
constexpr std::array<uint16_t, 64> CollisionPairs = BuildCollisionPairs();

static_assert(CollisionPairs[MaskPlayfield | MaskPlayer0] == 0x0020);
static_assert(CollisionPairs[MaskPlayer0 | MaskPlayer1] == 0x8000);
static_assert(CollisionPairs[0x3F] == 0xEFFF);
static_assert(PriorityNormal[0x3F] == kLayerPlayer0 &&
              PriorityPlayfieldFirst[0x3F] == kLayerPlayfield);
// A pixel where only the playfield (or nothing) was drawn collides with nothing and, under
// either priority, shows the playfield layer: the resolving short cut rests on this.
static_assert(CollisionPairs[0] == 0 && CollisionPairs[MaskPlayfield] == 0);
static_assert(PriorityNormal[0] == kLayerBackground &&
              PriorityPlayfieldFirst[0] == kLayerBackground &&
              PriorityNormal[MaskPlayfield] == kLayerPlayfield &&
              PriorityPlayfieldFirst[MaskPlayfield] == kLayerPlayfield);

namespace {

// The colour layers by the index that the priority tables give.
constexpr std::array<const uint8_t*, 4> kLayers = {
    Line.playfieldColours.data(), Line.playfieldColours.data(), Line.player1Colours.data(),
    Line.player0Colours.data()};

inline std::size_t At(int i) { return static_cast<std::size_t>(i); }

// ---- Eight pixels as one word ----
//
// The drawing works on eight buffer entries at once where it can: a pattern word holds FFh in the
// bytes to be drawn and 0 in the others, and the entries are merged with it. Every table below
// is laid out as bytes in buffer order, so the words mean the same on any byte order.

constexpr uint64_t kEveryByte = 0x0101'0101'0101'0101u;
constexpr uint64_t EveryByte(unsigned byte) { return kEveryByte * (byte & 0xFFu); }

inline uint64_t LoadWord(const uint8_t* bytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline void StoreWord(uint8_t* bytes, uint64_t word) { std::memcpy(bytes, &word, sizeof word); }

template <std::size_t Count>
constexpr std::array<std::array<uint8_t, 8>, Count> PatternTable(bool (*drawn)(unsigned,
                                                                               unsigned)) {
    std::array<std::array<uint8_t, 8>, Count> table{};
    for (unsigned entry = 0; entry < Count; ++entry) {
        for (unsigned k = 0; k < 8; ++k) table[entry][k] = drawn(entry, k) ? 0xFF : 0x00;
    }
    return table;
}

// The first n of eight entries (n = 0 to 8), for a missile or the ball n pixels wide.
constexpr auto kLeadingBytes = PatternTable<9>([](unsigned n, unsigned k) { return k < n; });
// A byte's eight bits as eight entries, D7 first: one player bit per pixel.
constexpr auto kBitBytes =
    PatternTable<256>([](unsigned bits, unsigned k) { return ((bits << k) & 0x80u) != 0; });

// Eight entries from `at`: `colour` into the layer and `object` into the mask where `pattern`
// has FFh, the others left as they are.
inline void PaintWord(uint8_t* layer, uint8_t* mask, std::size_t at, uint64_t pattern,
                      uint8_t colour, ObjectMask object) {
    StoreWord(layer + at, (LoadWord(layer + at) & ~pattern) | (EveryByte(colour) & pattern));
    StoreWord(mask + at, LoadWord(mask + at) | (EveryByte(object) & pattern));
}

// An object drawn solid over `width` entries (a missile or the ball): one word up to 8 wide.
inline void PaintSolid(uint8_t* layer, std::size_t at, unsigned width, uint8_t colour,
                       ObjectMask object) {
    NoteObjectEnd(static_cast<unsigned>(at) + width);
    uint8_t* const mask = Line.objectMask.data();
    if (width <= 8) {
        PaintWord(layer, mask, at, LoadWord(kLeadingBytes[width].data()), colour, object);
        return;
    }
    for (std::size_t k = at; k < at + width; ++k) {
        layer[k] = colour;
        mask[k] |= object;
    }
}

// A player's graphics bits with each bit drawn 1, 2 or 4 pixels wide (table 0, 1, 2), as the
// 8, 16 or 32 bits of its pixels, 1 for drawn, the leftmost pixel in the highest bit.
constexpr std::array<std::array<uint32_t, 256>, 3> kWidenedBits = [] {
    std::array<std::array<uint32_t, 256>, 3> table{};
    for (unsigned shift = 0; shift < 3; ++shift) {
        for (unsigned graphics = 0; graphics < 256; ++graphics) {
            uint32_t wide = 0;
            for (unsigned k = 0; k < (8u << shift); ++k)
                wide = (wide << 1) | (((graphics << (k >> shift)) & 0x80u) ? 1u : 0u);
            table[shift][graphics] = wide;
        }
    }
    return table;
}();

// A player's eight graphics bits, each bitWidth pixels wide (1, 2 or 4, so bitWidth >> 1 is its
// shift), D7 leftmost; a bit that is clear leaves its pixels alone. Eight pixels are painted at
// a time, the widened bits a byte at a time from the left selecting the entries.
template <unsigned N>
void DrawPlayer(const uint8_t* space, int i) {
    using S = Side<N>;
    const unsigned graphics = PlayerPatternOf(space, N).bits;
    const unsigned width = PlayerBitWidth(N);
    const uint8_t colour = SideColour(N);
    uint8_t* const layer = (Line.*S::layer).data();
    uint8_t* const mask = Line.objectMask.data();
    NoteObjectEnd(static_cast<unsigned>(i) + 8 * width);
    if (width == 1 || width == 2 || width == 4) {
        const uint32_t wide = kWidenedBits[width >> 1][graphics];
        for (unsigned word = 0; word < width; ++word) {
            const unsigned bits = (wide >> (8 * (width - 1 - word))) & 0xFFu;
            if (bits == 0) continue;
            PaintWord(layer, mask, At(i) + 8 * word, LoadWord(kBitBytes[bits].data()), colour,
                      S::playerMask);
        }
    } else {  // no NUSIZ value gives another width
        for (unsigned k = 0; k < 8 * width; ++k) {
            if (!PlayerPixelOn(static_cast<uint8_t>(graphics), width, k)) continue;
            mask[At(i) + k] = static_cast<uint8_t>(mask[At(i) + k] | S::playerMask);
            layer[At(i) + k] = colour;
        }
    }
    NextCopy(S::playerCopy);
}

template <unsigned N>
void DrawMissile(int i) {
    using S = Side<N>;
    PaintSolid((Line.*S::layer).data(), At(i), MissileWidth(N), SideColour(N), S::missileMask);
    NextCopy(S::missileCopy);
}

void DrawBall(int i) {
    PaintSolid(Line.playfieldColours.data(), At(i), BallWidth(), Tia.playfieldColour, MaskBall);
}

}  // namespace

namespace {

// The playfield as the registers stand: which blocks are on, and their colours.
struct PlayfieldLook {
    const uint8_t* blocks;  // PlayfieldBlocks from the window on
    uint8_t leftColour;  // of a block that is on, left and right half (they differ in score mode)
    uint8_t rightColour;
    uint8_t background;

    // The same as eight bytes each, for four blocks at once: the background in every byte, and
    // what turns it into the colour of a block that is on, left and right half.
    uint64_t backgroundBytes;
    uint64_t leftChange;
    uint64_t rightChange;

    PlayfieldLook()
        : blocks(PlayfieldGroups()),
          leftColour(PlayfieldColourAt(0)),
          rightColour(PlayfieldColourAt(80)),
          background(Tia.backgroundColour),
          backgroundBytes(EveryByte(background)),
          leftChange(EveryByte(leftColour ^ background)),
          rightChange(EveryByte(rightColour ^ background)) {}

    unsigned IsOn(unsigned pixel) const { return PlayfieldBlockOn(blocks, pixel) ? 1u : 0u; }
    uint8_t ColourAt(unsigned pixel, unsigned on) const {
        return on ? (pixel < 80 ? leftColour : rightColour) : background;
    }
};

// The ball shares the playfield's colour layer and is drawn after the block that holds its start
// pixel; a later block must not paint over it, so a block fills only entries still 0. A ball of
// colour 0 therefore shows the later blocks' colour while its mask bit stays.
inline void FillBlock(unsigned pixel, unsigned on, uint8_t colour) {
    uint8_t* const layer = Line.playfieldColours.data() + pixel;
    uint8_t* const mask = Line.objectMask.data() + pixel;
    uint32_t entries = 0;
    std::memcpy(&entries, layer, sizeof entries);
    if (entries == 0) {  // no ball reached into the block: all four take the colour
        std::memset(layer, colour, 4);
    } else {
        for (unsigned k = 0; k < 4; ++k) layer[k] = layer[k] ? layer[k] : colour;
    }
    if (on) {
        uint32_t masks = 0;
        std::memcpy(&masks, mask, sizeof masks);
        masks |= 0x0101'0101u * MaskPlayfield;
        std::memcpy(mask, &masks, sizeof masks);
    }
}

}  // namespace

// ---- Spans ----

namespace {

// Sixteen bytes of a buffer as two words, for the operations on a group of four blocks.
struct Bytes16 {
    uint64_t left = 0;
    uint64_t right = 0;
};

inline Bytes16 Load16(const uint8_t* bytes) {
    Bytes16 v;
    std::memcpy(&v.left, bytes, 8);
    std::memcpy(&v.right, bytes + 8, 8);
    return v;
}

inline void Store16(uint8_t* bytes, Bytes16 v) {
    std::memcpy(bytes, &v.left, 8);
    std::memcpy(bytes + 8, &v.right, 8);
}

// In a word of masks, the bits of the movable objects (all but MaskPlayfield).
constexpr uint64_t kObjectBits = kEveryByte * (0x3Fu & ~unsigned{MaskPlayfield});

// For each set of four blocks (an entry of PlayfieldBlocks), its 16 pixels as bytes: FFh in the
// four bytes of a block that is on, 0 elsewhere.
constexpr std::array<std::array<uint8_t, 16>, 16> kBlockFill = [] {
    std::array<std::array<uint8_t, 16>, 16> table{};
    for (unsigned blocks = 0; blocks < 16; ++blocks) {
        for (unsigned k = 0; k < 16; ++k) table[blocks][k] = ((blocks >> (k / 4)) & 1u) ? 0xFF : 0;
    }
    return table;
}();

// Collisions and colours of [from, to) under one priority table. A run of eight pixels in which
// no movable object was drawn has mask 0 or 1 throughout: no collision, and the playfield
// layer's colours as they are.
void ResolveSpan(unsigned from, unsigned to) {
    const uint8_t* const mask = Line.objectMask.data();
    const uint8_t* const field = Line.playfieldColours.data();
    uint8_t* const pixels = Line.pixels.data();
    const PriorityTable& priority = *Tia.priorityTable;
    unsigned collisions = 0;
    const auto resolve = [&](unsigned pixel) {
        const uint8_t m = mask[pixel];
        collisions |= CollisionPairs[m];
        pixels[pixel] = kLayers[priority[m]][pixel];
    };
    unsigned pixel = from;
    for (; pixel + 8 <= to; pixel += 8) {
        uint64_t masks = 0;
        std::memcpy(&masks, mask + pixel, sizeof masks);
        if ((masks & kObjectBits) == 0) {
            std::memcpy(pixels + pixel, field + pixel, 8);
        } else {
            for (unsigned k = pixel; k < pixel + 8; ++k) resolve(k);
        }
    }
    for (; pixel < to; ++pixel) resolve(pixel);
    Tia.collisionWord = static_cast<uint16_t>(Tia.collisionWord | collisions);
}

// The four blocks of the group at `pixel` (a multiple of 16) at once: one entry of
// PlayfieldBlocks and one colour for the blocks that are on (the halves of the line meet at 80,
// between two groups). Where the ball already left colours in the layer, the blocks go one by
// one.
void DrawBlockGroup(const PlayfieldLook& look, unsigned pixel) {
    const unsigned blocks = look.blocks[pixel >> 4];
    uint8_t* const layer = Line.playfieldColours.data() + pixel;
    uint8_t* const mask = Line.objectMask.data() + pixel;
    const Bytes16 colours = Load16(layer);
    if ((colours.left | colours.right) != 0) {
        for (unsigned k = 0; k < 16; k += 4) {
            const unsigned on = (blocks >> (k / 4)) & 1u;
            FillBlock(pixel + k, on, look.ColourAt(pixel + k, on));
        }
        return;
    }
    const Bytes16 fill = Load16(kBlockFill[blocks].data());
    const uint64_t change = pixel < 80 ? look.leftChange : look.rightChange;
    Store16(layer, {look.backgroundBytes ^ (fill.left & change),
                    look.backgroundBytes ^ (fill.right & change)});
    Bytes16 masks = Load16(mask);
    masks.left |= fill.left & (kEveryByte * MaskPlayfield);
    masks.right |= fill.right & (kEveryByte * MaskPlayfield);
    Store16(mask, masks);
}

// The blocks that start in [from, to), multiples of 4: a whole group of four where the span
// holds all their starts, one by one elsewhere.
void DrawBlocks(const PlayfieldLook& look, unsigned from, unsigned to) {
    unsigned pixel = (from + 3) & ~3u;
    for (; pixel < to; pixel += 4) {
        if ((pixel & 15u) == 0 && pixel + 12 < to) {
            DrawBlockGroup(look, pixel);
            pixel += 12;
            continue;
        }
        const unsigned on = look.IsOn(pixel);
        FillBlock(pixel, on, look.ColourAt(pixel, on));
    }
}

// Every copy of one player or missile that starts in [from, to). Drawing a copy moves the
// schedule on to the next one, which may start in the same span; a schedule that does not move
// on past the copy just drawn has no further copy in this line, as the walk would never reach it.
// Every span asks this of four objects, and most spans hold no copy: inlined, that costs a load
// and two comparisons each.
template <unsigned N, bool Missile>
[[gnu::always_inline]] inline void DrawCopies(const uint8_t* space, int from, int to) {
    using S = Side<N>;
    constexpr CopiedObject object = Missile ? S::missileCopy : S::playerCopy;
    const auto outside = [from, to](int32_t start) { return start < from || start >= to; };
    // Most spans hold no copy: that is settled before the registers are looked at.
    if (outside(Copies.copyStart[object])) return;
    const ObjectGate gate = Missile ? MissileGate(space, N) : PlayerGate(space, N);
    if (gate != ObjectGate::Drawn) return;
    for (;;) {
        const int32_t start = Copies.copyStart[object];
        if (outside(start)) return;
        if constexpr (Missile) {
            DrawMissile<N>(start);
        } else {
            DrawPlayer<N>(space, start);
        }
        if (Copies.copyStart[object] <= start) return;
    }
}

}  // namespace

// Pixel by pixel, a walk draws at each pixel i the playfield block that starts there, then the
// ball, then the copies of players and missiles that start there, and resolves i. Within a span
// the registers do not change, and the same buffers come out of drawing everything that starts
// in the span first and resolving afterwards: every drawing operation writes only entries at or
// after its start pixel, so the entries of pixel i are complete once everything starting at or
// before i is drawn, whatever starts later. The order among the drawing operations matters only
// where two of them write the same layer entries differently. Blocks and the ball share the
// playfield layer, where a block fills only entries still 0 and the ball overwrites, so the
// blocks up to the ball's start pixel are drawn before the ball and the others after it. The
// copies of player N and missile N share a layer too, but within a span both draw the same
// colour.
void DrawSpan(const uint8_t* space, int from, int to) {
    if (from >= to) return;
    const auto first = static_cast<unsigned>(from);
    const auto end = static_cast<unsigned>(to);
    const PlayfieldLook look;
    const int32_t ball = Tia.position[Ball];
    if (ball >= from && ball < to && BallGate(space) == ObjectGate::Drawn) {
        const auto ballPixel = static_cast<unsigned>(ball);
        DrawBlocks(look, first, ballPixel + 1);
        DrawBall(ball);
        DrawBlocks(look, ballPixel + 1, end);
    } else {
        DrawBlocks(look, first, end);
    }
    DrawCopies<0, false>(space, from, to);
    DrawCopies<0, true>(space, from, to);
    DrawCopies<1, false>(space, from, to);
    DrawCopies<1, true>(space, from, to);
    ResolveSpan(first, end);
}

namespace {
// Buffers are cleared by copying these: compilers turn the copy into a few wide stores, where a
// fill of the same size may become a string instruction that takes longer to start than to
// clear.
constexpr std::array<uint8_t, kVisiblePixels> kZeros{};
}  // namespace

void DrawPastEdge(const uint8_t* space) {
    const int32_t ball = Tia.position[Ball];
    // Most lines end with every object's next start inside the visible part: nothing to draw.
    const auto& starts = Copies.copyStart;
    if (std::max({starts[0], starts[1], starts[2], starts[3], ball}) < kVisiblePixels) return;
    if (ball >= kVisiblePixels && ball < kRoomEnd && BallGate(space) == ObjectGate::Drawn)
        DrawBall(ball);
    DrawCopies<0, false>(space, kVisiblePixels, kRoomEnd);
    DrawCopies<0, true>(space, kVisiblePixels, kRoomEnd);
    DrawCopies<1, false>(space, kVisiblePixels, kRoomEnd);
    DrawCopies<1, true>(space, kVisiblePixels, kRoomEnd);
}

namespace {

// What the drawing before left past pixel 159 moves to pixel p - 160, colours and object bits as
// they were drawn (what lies past 319 is lost), and the room is cleared. The line's own
// playfield blocks then fill only the playfield layer's entries still 0, as they do under a
// ball drawn in the line.
void TakeOverRoom() {
    const unsigned room = Line.roomEnd - kVisiblePixels;
    const unsigned carried = std::min(room, unsigned{kVisiblePixels});
    for (auto* buffer :
         {&Line.objectMask, &Line.playfieldColours, &Line.player0Colours, &Line.player1Colours}) {
        std::memcpy(buffer->data(), buffer->data() + kVisiblePixels, carried);
    }
    std::memset(Line.objectMask.data() + kVisiblePixels, 0, room);
    std::memset(Line.playfieldColours.data() + kVisiblePixels, 0, room);
    Line.roomEnd = kVisiblePixels;
}

}  // namespace

void BeginLineDrawing() {
    std::memcpy(Line.objectMask.data(), kZeros.data(), kVisiblePixels);
    std::memcpy(Line.playfieldColours.data(), kZeros.data(), kVisiblePixels);
    if (Line.roomEnd > unsigned{kVisiblePixels}) TakeOverRoom();
    Copies.copyStart = {Tia.position[Player0], Tia.position[Missile0], Tia.position[Player1],
                        Tia.position[Missile1]};
    Copies.copiesDrawn.fill(0);
}

}  // namespace vexmor

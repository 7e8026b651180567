// The pixel pipeline: the playfield block by block, the movable objects copy by copy as their
// position counters start them, and per pixel one look-up each for collisions and priority.
//
// The frame driver hands over a line in spans, stretches of pixels in which no register
// changes (DrawSpan). Within a span every pixel follows the same registers, so a span draws the
// part of each playfield block and of each copy that lies in it, and resolves its pixels
// together, eight at a time where no movable object was drawn. What a copy or a block carries
// from one span into the next (where the copy began, whether the block is on) is kept in
// Copies and Line, so drawing a line in any split into spans gives the same pixels.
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

// The order of the colour layers: normal (player 0 and missile 0, player 1 and missile 1, the
// playfield and the ball, the background), the playfield and the ball first (CTRLPF D2), or
// score mode's left half, where the playfield comes right after player 0 (its colour is
// COLUP0 there, in the playfield layer, which the ball leaves to the playfield).
enum class PriorityOrder : uint8_t { Normal, PlayfieldFirst, ScoreLeft };

constexpr PriorityTable BuildPriority(PriorityOrder order) {
    PriorityTable table{};
    for (unsigned m = 0; m < table.size(); ++m) {
        const bool field = Has(m, MaskPlayfield | MaskBall);
        const bool side0 = Has(m, MaskPlayer0 | MaskMissile0);
        const bool side1 = Has(m, MaskPlayer1 | MaskMissile1);
        uint8_t layer = kLayerBackground;
        if (order == PriorityOrder::PlayfieldFirst && field) {
            layer = kLayerPlayfield;
        } else if (side0) {
            layer = kLayerPlayer0;
        } else if (order == PriorityOrder::ScoreLeft && Has(m, MaskPlayfield)) {
            layer = kLayerPlayfield;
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

constexpr PriorityTable PriorityNormal = BuildPriority(PriorityOrder::Normal);
constexpr PriorityTable PriorityPlayfieldFirst = BuildPriority(PriorityOrder::PlayfieldFirst);
constexpr PriorityTable PriorityScoreLeft = BuildPriority(PriorityOrder::ScoreLeft);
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
              PriorityScoreLeft[0] == kLayerBackground &&
              PriorityNormal[MaskPlayfield] == kLayerPlayfield &&
              PriorityPlayfieldFirst[MaskPlayfield] == kLayerPlayfield &&
              PriorityScoreLeft[MaskPlayfield] == kLayerPlayfield);

namespace {

// The colour layers by the index that the priority tables give.
constexpr std::array<const uint8_t*, 4> kLayers = {
    Line.playfieldColours.data(), Line.playfieldColours.data(), Line.player1Colours.data(),
    Line.player0Colours.data()};

inline std::size_t At(int i) { return static_cast<std::size_t>(i); }

// ---- Eight pixels as one word ----
//
// The playfield and the resolving work on eight buffer entries at once where they can. Every
// table below is laid out as bytes in buffer order, so the words mean the same on any byte order.

constexpr uint64_t kEveryByte = 0x0101'0101'0101'0101u;
constexpr uint64_t EveryByte(unsigned byte) { return kEveryByte * (byte & 0xFFu); }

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

// For n = 0 to 3, four bytes with FFh in the first n.
constexpr std::array<std::array<uint8_t, 4>, 4> kLeadingBytes = {
    {{0, 0, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0xFF, 0, 0}, {0xFF, 0xFF, 0xFF, 0}}};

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
void ResolveWith(const PriorityTable& priority, unsigned from, unsigned to) {
    const uint8_t* const mask = Line.objectMask.data();
    const uint8_t* const field = Line.playfieldColours.data();
    uint8_t* const pixels = Line.pixels.data();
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
        } else if (masks == EveryByte(static_cast<uint8_t>(masks))) {
            // The same objects at all eight pixels (inside a missile, the ball or a solid part of
            // a player): one look-up for the eight.
            const uint8_t m = mask[pixel];
            collisions |= CollisionPairs[m];
            std::memcpy(pixels + pixel, kLayers[priority[m]] + pixel, 8);
        } else {
            for (unsigned k = pixel; k < pixel + 8; ++k) resolve(k);
        }
    }
    for (; pixel < to; ++pixel) resolve(pixel);
    Tia.collisionWord = static_cast<uint16_t>(Tia.collisionWord | collisions);
}

// The span under the table of each half that it covers.
void ResolveSpan(unsigned from, unsigned to) {
    const PriorityTable& left = PriorityTableAt(0);
    if (from < kHalfLine && to > kHalfLine && &left != &PriorityTableAt(kHalfLine)) {
        ResolveWith(left, from, kHalfLine);
        ResolveWith(PriorityTableAt(kHalfLine), kHalfLine, to);
        return;
    }
    ResolveWith(PriorityTableAt(from), from, to);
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

// Eight bits, the leftmost pixel in D7, as eight bytes in buffer order: FFh where the bit is set.
// A copy's pixels are painted through it eight at a time; the line buffers have room for the
// eight bytes read and written back past the last visible pixel.
constexpr std::array<std::array<uint8_t, 8>, 256> kBitBytes = [] {
    std::array<std::array<uint8_t, 8>, 256> table{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (unsigned k = 0; k < 8; ++k) table[bits][k] = ((bits << k) & 0x80u) ? 0xFF : 0;
    }
    return table;
}();
static_assert(kLineBufferSize >= static_cast<unsigned>(kVisiblePixels) + 8);

// The pixels [from, to) of a copy whose graphics are counted from `origin`, with the registers
// as they stand: a player shows the graphics bits that the beam meets there, a missile or the
// ball is solid.
template <MovableObject Object>
void PaintCopy(const uint8_t* space, int32_t origin, int32_t from, int32_t to) {
    if (from >= to) return;
    uint8_t* const mask = Line.objectMask.data();
    if constexpr (Object == Ball) {
        // The ball and the playfield share a layer; where a block is on, the block's colour
        // stays (the same COLUPF, but for score mode's colours, which cover the ball).
        uint8_t* const layer = Line.playfieldColours.data();
        const uint8_t colour = Tia.playfieldColour;
        for (int32_t x = from; x < to; ++x) {
            if (!(mask[At(x)] & MaskPlayfield)) layer[At(x)] = colour;
            mask[At(x)] = static_cast<uint8_t>(mask[At(x)] | MaskBall);
        }
    } else {
        constexpr unsigned side = SideOf(Object);
        using S = Side<side>;
        uint8_t* const layer = (Line.*S::layer).data();
        const uint8_t colour = SideColour(side);
        // Eight pixels at a time: the copy's pixels from x on as eight bits, turned into a byte
        // mask that selects which bytes take the colour and the object's bit. A missile is solid:
        // its pixels are all on, and the caller keeps to them.
        uint64_t pattern = ~uint64_t{0};  // the copy's first pixel in bit 63
        if constexpr (IsPlayer(Object)) {
            const unsigned width = PlayerBitWidth(side);
            pattern = uint64_t{kWidenedBits[width >> 1][PlayerPatternOf(space, side).bits]}
                      << (64 - 8 * width);
        }
        const uint64_t colourBytes = EveryByte(colour);
        const uint64_t objectBytes = EveryByte(IsPlayer(Object) ? S::playerMask : S::missileMask);
        // Pixels before the origin meet no bit yet (a copy narrowed inside it counts its rest
        // from a later pixel); the caller ends the span within the copy's width of it.
        for (int32_t x = std::max(from, origin); x < to; x += 8) {
            const unsigned pixels = static_cast<unsigned>(std::min(8, to - x));
            const auto bits = static_cast<unsigned>(
                ((pattern << static_cast<unsigned>(x - origin)) >> 56) & (0xFF00u >> pixels));
            if (bits == 0) continue;
            uint64_t on = 0;
            std::memcpy(&on, kBitBytes[bits].data(), sizeof on);
            uint64_t colours = 0;
            std::memcpy(&colours, layer + x, sizeof colours);
            colours = (colours & ~on) | (colourBytes & on);
            std::memcpy(layer + x, &colours, sizeof colours);
            uint64_t masks = 0;
            std::memcpy(&masks, mask + x, sizeof masks);
            masks |= on & objectBytes;
            std::memcpy(mask + x, &masks, sizeof masks);
        }
    }
}

template <MovableObject Object>
bool ObjectDrawn(const uint8_t* space) {
    if constexpr (Object == Ball) {
        return BallGate(space) == ObjectGate::Drawn;
    } else if constexpr (Object == Player0 || Object == Player1) {
        return PlayerGate(space, SideOf(Object)) == ObjectGate::Drawn;
    } else {
        return MissileGate(space, SideOf(Object)) == ObjectGate::Drawn;
    }
}

// ---- Where the next copies begin ----
//
// A line is drawn in several spans, and in most of them an object begins no copy. Asking
// CopiesBegunIn for each of the five objects in every span would cost most of a span's time, so
// the pixels of each object's decodes that begin copies in the line are kept, in order, together
// with everything that decides them (the positions, the resets in the line, the copy counts and
// spacings) as it stood when they were found. While that stands unchanged and the spans go on to
// the right, an object whose next decode lies at or past a span's end begins no copy in it. The
// start delay is added when a copy begins, as the player's width then stands.
constexpr int32_t kNoDecode = 2 * kVisiblePixels;  // at or past every span's end

struct DecodeInputs {
    std::array<int32_t, 5> position{};
    std::array<int32_t, 5> resetAt{};
    std::array<int32_t, 2> spacing{};  // by side
    std::array<uint8_t, 2> count{};    // by side
};

// One object's decodes that begin copies in the line, in pixel order, kNoDecode after the last;
// `next` is the first that no span has passed yet, and `nextPixel` its pixel.
struct ObjectDecodes {
    std::array<int32_t, 4> pixel{kNoDecode, kNoDecode, kNoDecode, kNoDecode};
    unsigned next = 0;
    int32_t nextPixel = kNoDecode;
};

struct LineDecodes {
    DecodeInputs inputs;
    bool found = false;
    int32_t validFrom = 0;                   // the span that `next` is ready for begins here
    std::array<ObjectDecodes, 5> objects{};  // by MovableObject
};
LineDecodes Decodes;

bool SameDecodeInputs(const DecodeInputs& inputs) {
    return std::memcmp(inputs.position.data(), Tia.position.data(), sizeof inputs.position) == 0 &&
           std::memcmp(inputs.resetAt.data(), Copies.resetAt.data(), sizeof inputs.resetAt) == 0 &&
           inputs.spacing[0] == Tia.copySpacing0 && inputs.spacing[1] == Tia.copySpacing1 &&
           inputs.count[0] == Tia.copyCount[CopyPlayer0] &&
           inputs.count[1] == Tia.copyCount[CopyPlayer1];
}

// Each object's next decode, at or after `from`, among the decodes kept.
void MoveDecodesTo(int32_t from) {
    for (ObjectDecodes& decodes : Decodes.objects) {
        decodes.next = 0;
        while (decodes.pixel[decodes.next] < from) ++decodes.next;
        decodes.nextPixel = decodes.pixel[decodes.next];
    }
}

// Finds the decodes again for a span from `from` on: an object whose inputs changed asks the
// rules, the others only move on to their first decode at or after `from`.
[[gnu::noinline]] void FindDecodes(int32_t from) {
    DecodeInputs& was = Decodes.inputs;
    for (unsigned k = 0; k < 5; ++k) {
        const auto object = static_cast<MovableObject>(k);
        ObjectDecodes& decodes = Decodes.objects[k];
        const unsigned side = SideOf(object);
        const bool changed =
            !Decodes.found || was.position[k] != Tia.position[k] ||
            was.resetAt[k] != Copies.resetAt[k] ||
            (object != Ball &&
             (was.spacing[side] != (side == 0 ? Tia.copySpacing0 : Tia.copySpacing1) ||
              was.count[side] != Tia.copyCount[side == 0 ? CopyPlayer0 : CopyPlayer1]));
        if (changed) {
            const LineCopies copies = CopiesBegunIn(object, 0, kVisiblePixels);
            const int32_t delay = StartDelay(object);
            decodes.pixel.fill(kNoDecode);
            for (unsigned c = 0; c < copies.count; ++c) decodes.pixel[c] = copies.start[c] - delay;
        }
    }
    MoveDecodesTo(from);
    was = {Tia.position,
           Copies.resetAt,
           {Tia.copySpacing0, Tia.copySpacing1},
           {Tia.copyCount[CopyPlayer0], Tia.copyCount[CopyPlayer1]}};
    Decodes.found = true;
}

// Makes Decodes hold for a span from `from` on: a span that goes on where the last one ended,
// with the same inputs, finds them ready; so does the next line, but for the decodes it passed.
inline void UpdateDecodes(int32_t from) {
    if (!Decodes.found || !SameDecodeInputs(Decodes.inputs)) {
        FindDecodes(from);
    } else if (from != Decodes.validFrom) {
        MoveDecodesTo(from);
    }
}

// One object over [from, to): the rest of the copies begun before the span, then each copy that
// a decode in the span begins. A copy goes on until the next one starts (the chip restarts its
// graphics there); the copies move on whether or not the object is drawn.
template <MovableObject Object>
[[gnu::always_inline]] inline void DrawObject(const uint8_t* space, int32_t from, int32_t to) {
    const int32_t width = static_cast<int32_t>(CopyWidth(Object));
    int32_t active = Copies.active[Object];
    int32_t activeOrigin = Copies.activeOrigin[Object];
    ObjectDecodes& decodes = Decodes.objects[Object];
    // Most spans hold no pixel of the object: settled before its registers are looked at.
    if (decodes.nextPixel >= to && activeOrigin + width <= from) return;
    const bool drawn = ObjectDrawn<Object>(space);
    int32_t previous = Copies.previous[Object];
    int32_t previousOrigin = Copies.previousOrigin[Object];
    // The copy that began at `start` is drawn up to `stop`, where the next one begins.
    const auto paint = [&](int32_t start, int32_t origin, int32_t stop) {
        if (drawn)
            PaintCopy<Object>(space, origin, std::max(start, from),
                              std::min({stop, origin + width, to}));
    };
    if (decodes.nextPixel < to) {
        const int32_t delay = StartDelay(Object);
        for (; decodes.nextPixel < to; decodes.nextPixel = decodes.pixel[++decodes.next]) {
            const int32_t start = decodes.nextPixel + delay;
            paint(previous, previousOrigin, active);
            previous = active;
            previousOrigin = activeOrigin;
            active = start;
            activeOrigin = start;
        }
        Copies.previous[Object] = previous;
        Copies.active[Object] = active;
        Copies.previousOrigin[Object] = previousOrigin;
        Copies.activeOrigin[Object] = activeOrigin;
    }
    paint(previous, previousOrigin, active);
    paint(active, activeOrigin, activeOrigin + width);
}

}  // namespace

namespace {

// The playfield layer over [from, to): each pixel the colour of its block (on: COLUPF, or the
// side's colour in score mode; off: COLUBK) as the colour registers stand, the block's bit taken
// where the block begins.
void DrawPlayfield(unsigned from, unsigned to) {
    const uint8_t* const groups = PlayfieldGroups();
    uint8_t* const layer = Line.playfieldColours.data();
    uint8_t* const mask = Line.objectMask.data();
    const uint8_t background = Tia.backgroundColour;
    const uint8_t left = PlayfieldColourAt(0);
    const uint8_t right = PlayfieldColourAt(80);
    bool on = Line.playfieldCarry;
    unsigned x = from;
    // The rest of a block begun before the span, with the bit it took.
    for (; x < to && (x & 3u) != 0; ++x) {
        layer[x] = on ? (x < 80 ? left : right) : background;
        if (on) mask[x] = static_cast<uint8_t>(mask[x] | MaskPlayfield);
    }
    while (x < to) {
        if ((x & 15u) == 0 && x + 16 <= to) {  // a whole group of four blocks at once
            const unsigned blocks = groups[x >> 4];
            const Bytes16 fill = Load16(kBlockFill[blocks].data());
            const uint64_t backgroundBytes = EveryByte(background);
            const uint64_t change = EveryByte((x < 80 ? left : right) ^ background);
            Store16(layer + x, {backgroundBytes ^ (fill.left & change),
                                backgroundBytes ^ (fill.right & change)});
            Bytes16 masks = Load16(mask + x);
            masks.left |= fill.left & (kEveryByte * MaskPlayfield);
            masks.right |= fill.right & (kEveryByte * MaskPlayfield);
            Store16(mask + x, masks);
            on = ((blocks >> 3) & 1u) != 0;
            x += 16;
            continue;
        }
        on = PlayfieldBlockOn(groups, x);
        const uint8_t colour = on ? (x < 80 ? left : right) : background;
        if (x + 4 <= to) {  // a whole block
            std::memset(layer + x, colour, 4);
            if (on) {
                uint32_t masks = 0;
                std::memcpy(&masks, mask + x, sizeof masks);
                masks |= 0x0101'0101u * MaskPlayfield;
                std::memcpy(mask + x, &masks, sizeof masks);
            }
            x += 4;
            continue;
        }
        // The start of a block that the next span goes on with: its first to - x pixels, as
        // one word whose other bytes keep what they hold.
        uint32_t part = 0;
        std::memcpy(&part, kLeadingBytes[to - x].data(), sizeof part);
        uint32_t colours = 0;
        std::memcpy(&colours, layer + x, sizeof colours);
        colours = (colours & ~part) | (0x0101'0101u * colour & part);
        std::memcpy(layer + x, &colours, sizeof colours);
        if (on) {
            uint32_t masks = 0;
            std::memcpy(&masks, mask + x, sizeof masks);
            masks |= part & (0x0101'0101u * MaskPlayfield);
            std::memcpy(mask + x, &masks, sizeof masks);
        }
        x = to;
    }
    Line.playfieldCarry = on;
}

}  // namespace

// Within a span the registers do not change: the playfield layer is laid first, the ball over
// it, then the players and missiles into their own layers, and every pixel of the span is
// resolved.
void DrawSpan(const uint8_t* space, int from, int to) {
    if (from >= to) return;
    const auto first = static_cast<unsigned>(from);
    const auto end = static_cast<unsigned>(to);
    DrawPlayfield(first, end);
    UpdateDecodes(from);
    DrawObject<Ball>(space, from, to);
    DrawObject<Player0>(space, from, to);
    DrawObject<Missile0>(space, from, to);
    DrawObject<Player1>(space, from, to);
    DrawObject<Missile1>(space, from, to);
    ResolveSpan(first, end);
    Decodes.validFrom = to;
}

namespace {
// Buffers are cleared by copying these: compilers turn the copy into a few wide stores, where a
// fill of the same size may become a string instruction that takes longer to start than to
// clear.
constexpr std::array<uint8_t, kVisiblePixels> kZeros{};
}  // namespace

void KeepCopiesPastEdge() {
    EdgeCopies& edge = Line.edge;
    // A copy that begins at or before pixel 128 ends inside the line, as no copy is wider than
    // 32 pixels, and so does one before it: most lines have nothing past the edge.
    constexpr int32_t kWidestCopy = 32;
    const auto& active = Copies.active;
    edge.any = std::max({active[0], active[1], active[2], active[3], active[4]}) >
               kVisiblePixels - kWidestCopy;
    if (!edge.any) return;
    // The copy before the active one runs past the edge only if the active one does too.
    unsigned activeMask = 0;
    unsigned previousMask = 0;
    for (unsigned k = 0; k < 5; ++k) {
        const auto object = static_cast<MovableObject>(k);
        if (CopyEnd(object, Copies.activeOrigin[k]) <= kVisiblePixels) continue;
        activeMask |= 1u << k;
        edge.copies.active[k] = active[k];
        edge.copies.activeOrigin[k] = Copies.activeOrigin[k];
        if (std::min(CopyEnd(object, Copies.previousOrigin[k]), active[k]) <= kVisiblePixels)
            continue;
        previousMask |= 1u << k;
        edge.copies.previous[k] = Copies.previous[k];
        edge.copies.previousOrigin[k] = Copies.previousOrigin[k];
    }
    edge.any = activeMask != 0;
    edge.runsOn = static_cast<uint8_t>(activeMask);
    edge.previousRunsOn = static_cast<uint8_t>(previousMask);
    edge.bitWidth = {Tia.player0BitWidth, Tia.player1BitWidth};
}

namespace {

// Where the blank moved an object: the bar's 8 pixels right, HMOVE's extra clocks left.
int32_t MovedInBlank(unsigned object) {
    return (Line.hmoveBar ? kHmoveBarPixels : 0) - Tia.blankClocks[object];
}

// One object's copies from the blank (see TakeOverCopiesFromTheBlank).
[[gnu::noinline]] void TakeOverObjectFromTheBlank(unsigned k, bool runsOn) {
    EdgeCopies& edge = Line.edge;
    CopySchedule& was = edge.copies;
    const auto object = static_cast<MovableObject>(k);
    const int32_t moved = MovedInBlank(k);
    const int32_t before = Tia.position[k] - moved;  // the position at the line before's end
    const LineCopies passed = DecodesPassedInBlank(object, before, Tia.blankClocks[k]);
    if (!runsOn && passed.count == 0) return;
    if (runsOn && IsPlayer(object)) {
        const unsigned side = SideOf(object);
        const unsigned width = PlayerBitWidth(side);
        if (width != edge.bitWidth[side])
            ChangeCopiesWidth(was, object, edge.bitWidth[side], width, before + 1,
                              kBlankWidthTakeover);
    }
    const int32_t shift = moved - kVisiblePixels;
    const bool previousRunsOn = ((edge.previousRunsOn >> k) & 1u) != 0;
    if (passed.count == 0 && Copies.active[k] == kNoCopy) {  // the usual case: the copies run on
        Copies.active[k] = was.active[k] + shift;
        Copies.activeOrigin[k] = was.activeOrigin[k] + shift;
        Copies.previous[k] = previousRunsOn ? was.previous[k] + shift : kNoCopy;
        Copies.previousOrigin[k] = previousRunsOn ? was.previousOrigin[k] + shift : kNoCopy;
        return;
    }
    // In order: the copies run on from the line before, those begun in the blank, one begun by a
    // reset in the blank. Each goes on until the next begins; the last two stay.
    std::array<int32_t, 6> start;
    std::array<int32_t, 6> origin;
    unsigned count = 0;
    const auto add = [&](int32_t s, int32_t o) {
        if (s == kNoCopy) return;
        start[count] = s;
        origin[count] = o;
        ++count;
    };
    if (runsOn) {
        if (previousRunsOn) add(was.previous[k] + shift, was.previousOrigin[k] + shift);
        add(was.active[k] + shift, was.activeOrigin[k] + shift);
    }
    const int32_t delay = moved + StartDelay(object);
    for (unsigned c = 0; c < passed.count; ++c)
        add(passed.start[c] + delay, passed.start[c] + delay);
    add(Copies.active[k], Copies.activeOrigin[k]);
    Copies.active[k] = start[count - 1];
    Copies.activeOrigin[k] = origin[count - 1];
    Copies.previous[k] = count > 1 ? start[count - 2] : kNoCopy;
    Copies.previousOrigin[k] = count > 1 ? origin[count - 2] : kNoCopy;
}

// The copies that ran past the edge of the line before go on where each object's counter runs
// again, moved as the blank moved the object (the extra clocks step its graphics on unseen),
// with the registers as they stand now; a player's width stored in the blank paces them from
// their second clock in this line. So do the copies that the counter began while HMOVE's extra
// clocks ran it on in the blank. A copy that a reset in the blank began cuts them off where it
// starts.
void TakeOverCopiesFromTheBlank() {
    const unsigned carried = Line.edge.any ? Line.edge.runsOn : 0u;
    Line.edge.any = false;
    for (unsigned k = 0; k < 5; ++k) {
        const bool runsOn = ((carried >> k) & 1u) != 0;
        const int32_t clocks = Tia.blankClocks[k];
        if (!runsOn && !MayPassDecodeInBlank(static_cast<MovableObject>(k),
                                             Tia.position[k] - MovedInBlank(k), clocks))
            continue;
        TakeOverObjectFromTheBlank(k, runsOn);
    }
}

}  // namespace

void BeginLineDrawing() {
    Tia.playfieldWindow = Tia.nextLineWindow;
    std::memcpy(Line.objectMask.data(), kZeros.data(), kVisiblePixels);
    std::memcpy(Line.playfieldColours.data(), kZeros.data(), kVisiblePixels);
    Line.playfieldCarry = false;
    if (Line.edge.any || Tia.blankClocks != decltype(Tia.blankClocks){})
        TakeOverCopiesFromTheBlank();
}

void EndLineCopies() { Copies = CopySchedule{}; }

void BeginCopyAt(MovableObject object, int32_t start) {
    Copies.active[object] = start;
    Copies.activeOrigin[object] = start;
}

// A copy whose start the new width decides begins where it says; the copies in progress go on
// from the bit they have reached at the new pace.
void ChangeCopiesWidth(CopySchedule& copies, MovableObject player, unsigned oldWidth,
                       unsigned newWidth, int32_t stepPixel, int32_t takeover) {
    const int32_t active = copies.active[player];
    if (active != kNoCopy) {
        const int32_t decode = active - PlayerStartDelay(oldWidth);
        if (WidthDecidesStart(decode, takeover)) {
            copies.active[player] = decode + PlayerStartDelay(newWidth);
            copies.activeOrigin[player] = copies.active[player];
        } else if (active < takeover) {
            copies.activeOrigin[player] = OriginAfterWidthChange(
                copies.activeOrigin[player], oldWidth, newWidth, stepPixel, takeover);
        }
    }
    if (copies.previous[player] != kNoCopy && copies.previous[player] < takeover) {
        copies.previousOrigin[player] = OriginAfterWidthChange(
            copies.previousOrigin[player], oldWidth, newWidth, stepPixel, takeover);
    }
}

void ChangePlayerWidth(MovableObject player, unsigned newWidth, int32_t takeover) {
    ChangeCopiesWidth(Copies, player, PlayerBitWidth(SideOf(player)), newWidth,
                      WideStepPixel(player), takeover);
}

}  // namespace vexmor

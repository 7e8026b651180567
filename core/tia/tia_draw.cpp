// The pixel pipeline: the playfield drawn four pixels at a time, the movable objects drawn whole
// at their start pixels, and per pixel one look-up each for collisions and priority.
#include <array>
#include <cstddef>
#include <cstdint>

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

namespace {

// The colour layers by the index that the priority tables give.
const std::array<const uint8_t*, 4> kLayers = {
    Line.playfieldColours.data(), Line.playfieldColours.data(), Line.player1Colours.data(),
    Line.player0Colours.data()};

inline std::size_t At(int i) { return static_cast<std::size_t>(i); }

// Moves the copy schedule of one object on past the copy just drawn; a count of 0 (before any
// NUSIZ write) behaves like 1.
inline void NextCopy(CopiedObject object, int32_t spacing) {
    const uint8_t drawn = ++Copies.copiesDrawn[object];
    if (Tia.copyCount[object] > drawn) Copies.copyStart[object] += spacing;
}

// A player's eight graphics bits, each bitWidth pixels wide (1, 2 or 4, so bitWidth >> 1 is its
// shift), D7 leftmost; a bit that is clear leaves its pixels alone.
template <unsigned N>
void DrawPlayer(int i) {
    using S = Side<N>;
    const uint8_t* const space = AddressSpace;
    unsigned graphics = (space[S::VDELP] & 0x01) ? Tia.*S::delayedGrp : space[S::GRP];
    if (space[S::REFP] & 0x08) graphics = ReverseBits[graphics];
    const unsigned width = Tia.*S::bitWidth;
    const unsigned shift = width >> 1;
    const uint8_t colour = Tia.*S::colour;
    uint8_t* const layer = (Line.*S::layer).data() + At(i);
    uint8_t* const mask = Line.objectMask.data() + At(i);
    for (unsigned k = 0; k < 8 * width; ++k) {
        const unsigned on = (graphics << (k >> shift)) & 0x80u;
        mask[k] = static_cast<uint8_t>(mask[k] | (on ? S::playerMask : 0));
        layer[k] = on ? colour : layer[k];
    }
    NextCopy(S::playerCopy, Tia.*S::spacing);
}

template <unsigned N>
void DrawMissile(int i) {
    using S = Side<N>;
    const uint8_t colour = Tia.*S::colour;
    uint8_t* const layer = (Line.*S::layer).data() + At(i);
    uint8_t* const mask = Line.objectMask.data() + At(i);
    const unsigned width = Tia.*S::missileWidth;
    for (unsigned k = 0; k < width; ++k) {
        layer[k] = colour;
        mask[k] |= S::missileMask;
    }
    NextCopy(S::missileCopy, Tia.*S::spacing);
}

}  // namespace

void DrawBall(int i) {
    const uint8_t colour = Tia.playfieldColour;
    uint8_t* const layer = Line.playfieldColours.data() + At(i);
    uint8_t* const mask = Line.objectMask.data() + At(i);
    for (unsigned k = 0; k < Tia.ballWidth; ++k) {
        layer[k] = colour;
        mask[k] |= MaskBall;
    }
}

void DrawPlayerCopy(int n, int i) { n == 0 ? DrawPlayer<0>(i) : DrawPlayer<1>(i); }

void DrawMissileCopy(int n, int i) { n == 0 ? DrawMissile<0>(i) : DrawMissile<1>(i); }

// The ball shares the playfield's colour layer and is drawn after the block that holds its start
// pixel; a later block must not paint over it, so a block fills only entries still 0. A ball of
// colour 0 therefore shows the later blocks' colour while its mask bit stays.
void DrawPlayfieldBlock(int i) {
    const unsigned pixel = static_cast<unsigned>(i);
    const unsigned blocks = Tia.PlayfieldBlocks[Tia.playfieldWindow + (pixel >> 4)];
    const unsigned on = (blocks >> ((pixel >> 2) & 3u)) & 1u;
    const uint8_t fieldColour =
        Tia.scoreMode ? (pixel < 80 ? Tia.player0Colour : Tia.player1Colour) : Tia.playfieldColour;
    const uint8_t colour = on ? fieldColour : Tia.backgroundColour;
    uint8_t* const layer = Line.playfieldColours.data() + pixel;
    uint8_t* const mask = Line.objectMask.data() + pixel;
    for (unsigned k = 0; k < 4; ++k) {
        mask[k] = static_cast<uint8_t>(mask[k] | on);  // MaskPlayfield is 1
        layer[k] = layer[k] ? layer[k] : colour;
    }
}

void ResolvePixel(int i) {
    const std::size_t pixel = At(i);
    const uint8_t m = Line.objectMask[pixel];
    Tia.collisionWord |= CollisionPairs[m];
    Line.pixels[pixel] = kLayers[(*Tia.priorityTable)[m]][pixel];
}

}  // namespace vexmor

// What the TIA's register writes and its drawing share, used only by the TIA's own code and tests.
#pragma once

#include <array>
#include <cstdint>

#include "core/tia/tia.h"

namespace vexmor {

// Everything that belongs to player N and its missile, so that the two sides share one template
// for each register and each drawing operation.
template <unsigned N>
struct Side;

template <>
struct Side<0> {
    static constexpr MovableObject player = Player0;
    static constexpr MovableObject missile = Missile0;
    static constexpr CopiedObject playerCopy = CopyPlayer0;
    static constexpr CopiedObject missileCopy = CopyMissile0;
    static constexpr ObjectMask playerMask = MaskPlayer0;
    static constexpr ObjectMask missileMask = MaskMissile0;
    static constexpr uint8_t TiaState::*bitWidth = &TiaState::player0BitWidth;
    static constexpr uint8_t TiaState::*missileWidth = &TiaState::missile0Width;
    static constexpr int32_t TiaState::*spacing = &TiaState::copySpacing0;
    static constexpr std::array<uint8_t, kLineBufferSize> LineBuffers::*layer =
        &LineBuffers::player0Colours;
};

template <>
struct Side<1> {
    static constexpr MovableObject player = Player1;
    static constexpr MovableObject missile = Missile1;
    static constexpr CopiedObject playerCopy = CopyPlayer1;
    static constexpr CopiedObject missileCopy = CopyMissile1;
    static constexpr ObjectMask playerMask = MaskPlayer1;
    static constexpr ObjectMask missileMask = MaskMissile1;
    static constexpr uint8_t TiaState::*bitWidth = &TiaState::player1BitWidth;
    static constexpr uint8_t TiaState::*missileWidth = &TiaState::missile1Width;
    static constexpr int32_t TiaState::*spacing = &TiaState::copySpacing1;
    static constexpr std::array<uint8_t, kLineBufferSize> LineBuffers::*layer =
        &LineBuffers::player1Colours;
};

// The colour layers that a priority table's entry selects.
inline constexpr uint8_t kLayerBackground = 0;
inline constexpr uint8_t kLayerPlayfield = 1;  // the same layer as the background
inline constexpr uint8_t kLayerPlayer1 = 2;
inline constexpr uint8_t kLayerPlayer0 = 3;

// Where the TIA puts an object relative to the cycle e at which the storing instruction ends:
// the store takes effect at pixel 3e - 69, and a player starts 6 pixels, a missile or the ball 5
// pixels, to the right of it.
inline constexpr int kPlayerPositionOffset = 63;
inline constexpr int kMissilePositionOffset = 64;

// The drawing of a line begins: the mask and the playfield layer of the visible pixels cleared,
// the copies of players and missiles scheduled from their positions. The player layers need no
// clearing: they are read only where objectMask shows a player or missile drawn in this line.
void BeginLineDrawing();

// Every drawing operation notes where its object ends, so that the next line knows how much of
// the room past the edge to take over.
inline void NoteObjectEnd(unsigned end) {
    if (end > Line.roomEnd) Line.roomEnd = end;
}

// Draws pixels from to to - 1 of the line (0 <= from, to <= 160) into LineBuffers and resolves
// their collisions and colours, with the registers as they stand and nothing changing them
// meanwhile. A walk that goes pixel by pixel draws at each pixel the playfield block that starts
// there, then the ball, then the copies of the players and missiles that start there (each
// whole, as drawing_rules.h decides), and resolves the pixel; a span gives the same buffers and
// collision latches as that walk over its pixels. It leaves the beam probe to its caller.
void DrawSpan(const uint8_t* space, int from, int to);

// The walk goes on past pixel 159 once the line is done, with the registers as they stand at its
// end: the ball and the copies of players and missiles that start at 160 to 319 are drawn into
// the room past the edge (under the same enable rules and copy schedule), nothing else.
void DrawPastEdge(const uint8_t* space);

}  // namespace vexmor

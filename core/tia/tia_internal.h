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

// The drawing of a line's visible part begins: the mask and the playfield layer of the visible
// pixels cleared, the copies that the line before drew past its edge taken over, the right
// half's reflection taken from CTRLPF D0. The player layers need no
// clearing: they are read only where objectMask shows a player or missile drawn in this line.
void BeginLineDrawing();

// A line is over: no copy begun, no reset in the new line yet.
void EndLineCopies();

// The copy of `object` that the beam draws next begins at `start` (a reset in the blank).
void BeginCopyAt(MovableObject object, int32_t start);

// Player `player`'s width becomes `newWidth` (1, 2 or 4 pixels a bit) for the steps from pixel
// `takeover` on, the pixels before it drawn at the old width (drawing_rules.h). Called before
// TiaState takes the new width.
void ChangePlayerWidth(MovableObject player, unsigned newWidth, int32_t takeover);

// The same for the copies of `copies`, with the width before, and a pixel where a wide copy of
// the player steps, given.
void ChangeCopiesWidth(CopySchedule& copies, MovableObject player, unsigned oldWidth,
                       unsigned newWidth, int32_t stepPixel, int32_t takeover);

// Draws pixels from to to - 1 of the line (0 <= from, to <= 160) into LineBuffers and resolves
// their collisions and colours, with the registers as they stand and nothing changing them
// meanwhile: each pixel shows what the console shows there, as drawing_rules.h decides. Drawing
// [a, c) as [a, b) and [b, c) gives the same buffers and collision latches. It leaves the beam
// probe to its caller.
void DrawSpan(const uint8_t* space, int from, int to);

// Once the line is done, the copies that run past pixel 159 are kept (Line.edge), to go on in the
// next line.
void KeepCopiesPastEdge();

// ---- HMOVE's motion and the line's timing (tia_write.cpp) ----

// The line clocks: 68 of horizontal blank, then the 160 pixels; a store ending at cycle e takes
// effect at clock 3e, pixel 3e - 68.
inline constexpr int32_t kBlankClocks = 68;
inline constexpr int32_t kLineClocks = 228;
inline constexpr int32_t kHmoveBarPixels = 8;

// Carries HMOVE's comparisons and extra clocks out up to line clock `clock` (exclusive), with the
// motion registers as they stand.
void MotionUpTo(int32_t clock);

// A new line begins (before its horizontal blank): HMOVE's clock moves back a line, extra clocks
// due in this line's blank and the bar of a late HMOVE are applied, no copy is begun.
void BeginLineTiming();

// The horizontal blank is over: the extra clocks that fall in it are given.
void EndOfBlank();

}  // namespace vexmor

// The TIA: its write registers and the drawing state derived from them, the playfield and the
// five movable objects, per-pixel priority, colour and collisions, and the read registers.
#pragma once

#include <array>
#include <cstdint>

#include "core/machine/machine.h"

namespace vexmor {

// The TIA's registers by their hardware names; the write registers are numbered by A5-A0, the
// read registers by 30h plus A3-A0.
// clang-format off
enum TiaRegister : uint8_t {
    VSYNC = 0x00, VBLANK, WSYNC, RSYNC, NUSIZ0, NUSIZ1, COLUP0, COLUP1,
    COLUPF, COLUBK, CTRLPF, REFP0, REFP1, PF0, PF1, PF2,
    RESP0 = 0x10, RESP1, RESM0, RESM1, RESBL, AUDC0, AUDC1, AUDF0,
    AUDF1, AUDV0, AUDV1, GRP0, GRP1, ENAM0, ENAM1, ENABL,
    HMP0 = 0x20, HMP1, HMM0, HMM1, HMBL, VDELP0, VDELP1, VDELBL,
    RESMP0, RESMP1, HMOVE, HMCLR, CXCLR,
    CXM0P = 0x30, CXM1P, CXP0FB, CXP1FB, CXM0FB, CXM1FB, CXBLPF, CXPPMM,
    INPT0 = 0x38, INPT1, INPT2, INPT3, INPT4, INPT5,
};
// clang-format on

// The objects in the order of TiaState::position and TiaState::motion.
enum MovableObject : uint8_t { Ball = 0, Player0, Missile0, Player1, Missile1 };
// The objects in the order of copyCount and of the per-line copy schedule.
enum CopiedObject : uint8_t { CopyPlayer0 = 0, CopyMissile0, CopyPlayer1, CopyMissile1 };

// The set of objects drawn at one pixel.
using ObjectMask = uint8_t;
inline constexpr ObjectMask MaskPlayfield = 1;
inline constexpr ObjectMask MaskBall = 2;
inline constexpr ObjectMask MaskPlayer0 = 4;
inline constexpr ObjectMask MaskMissile0 = 8;
inline constexpr ObjectMask MaskPlayer1 = 16;
inline constexpr ObjectMask MaskMissile1 = 32;

using PriorityTable = std::array<uint8_t, 64>;  // ObjectMask -> colour layer index

// Priority and collisions, one look-up each per pixel, indexed by ObjectMask. Score mode's
// table holds for the left half; its right half follows the normal table (drawing_rules.h).
extern const PriorityTable PriorityNormal;
extern const PriorityTable PriorityPlayfieldFirst;
extern const PriorityTable PriorityScoreLeft;
extern const std::array<uint16_t, 64> CollisionPairs;

// What the drawing needs, computed once per register write.
struct TiaState {
    bool operator==(const TiaState&) const = default;
    uint8_t backgroundColour = 0;
    uint8_t playfieldColour = 0;
    uint8_t player0Colour = 0;
    uint8_t player1Colour = 0;
    uint8_t ballWidth = 1;
    uint8_t player0BitWidth = 1;
    uint8_t player1BitWidth = 1;
    uint8_t missile0Width = 1;
    uint8_t missile1Width = 1;
    std::array<uint8_t, 4> copyCount{};  // by CopiedObject; 0 draws like 1
    int32_t copySpacing0 = 0;            // player 0 and missile 0
    int32_t copySpacing1 = 0;            // player 1 and missile 1
    std::array<int32_t, 5> position{};   // by MovableObject: where the main copy begins, 0-159
    std::array<int32_t, 5> motion{};     // by MovableObject; -7 to +8 (HMxx D7-D4 negated)
    std::array<uint8_t, 15> PlayfieldBlocks{};
    uint8_t playfieldWindow = 0;  // 0 normal, 5 reflected: the right half of this line
    uint8_t nextLineWindow = 0;   // what CTRLPF D0 last said, for the right half of the next line
    bool scoreMode = false;
    // &PriorityPlayfieldFirst under CTRLPF D2, else &PriorityScoreLeft under D1, else
    // &PriorityNormal
    const PriorityTable* priorityTable = &PriorityNormal;
    uint8_t delayedGrp0 = 0;
    uint8_t delayedGrp1 = 0;
    uint8_t delayedEnabl = 0;
    uint16_t collisionWord = 0;
    // HMOVE's motion: the line clock (0-227 in the current line; negative once lines have
    // passed) at which the last HMOVE took effect, the next of its comparison steps, and the
    // objects (bit k for MovableObject k) that still take an extra clock at each step.
    int32_t hmoveClock = 0;
    int32_t hmoveStep = kHmoveDone;
    uint8_t hmoveLatched = 0;
    // Extra clocks that fell due in the next line's horizontal blank, by MovableObject.
    std::array<uint8_t, 5> pendingMotion{};
    // Extra clocks given in this line's horizontal blank and under its bar, by MovableObject.
    std::array<int32_t, 5> blankClocks{};
    // An HMOVE late in the line blanks the start of the next one.
    bool barNextLine = false;
    // The end of the blank gives the extra clocks under the bar ahead of the instructions that
    // act there (ending at cycles 23-25), up to clock motionAheadUntil (0: none given ahead);
    // a motion store among them takes them back to the motion as it stood before, and gives
    // them again after it.
    struct Motion {
        bool operator==(const Motion&) const = default;
        std::array<int32_t, 5> position{};
        std::array<int32_t, 5> blankClocks{};
        int32_t hmoveClock = 0;
        int32_t hmoveStep = 0;
        uint8_t hmoveLatched = 0;
    };
    Motion motionBeforeAhead{};
    int32_t motionAheadUntil = 0;
    static constexpr int32_t kHmoveDone = -1;
};
extern TiaState Tia;

// Fixed tables, indexed by NUSIZ D2-D0 or a 2-bit size field.
inline constexpr std::array<uint8_t, 8> NusizCopies = {1, 2, 2, 3, 2, 1, 3, 1};
inline constexpr std::array<uint8_t, 8> NusizPixelWidth = {1, 1, 1, 1, 1, 2, 1, 4};
inline constexpr std::array<int32_t, 8> NusizSpacing = {0, 16, 32, 16, 64, 0, 32, 0};
inline constexpr std::array<uint8_t, 4> ObjectSizes = {1, 2, 4, 8};
inline constexpr std::array<uint8_t, 256> ReverseBits = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned r = 0;
        for (unsigned bit = 0; bit < 8; ++bit) r |= ((v >> bit) & 1u) << (7 - bit);
        table[v] = static_cast<uint8_t>(r);
    }
    return table;
}();

inline constexpr int kVisiblePixels = 160;  // pixels of a line, after the horizontal blank

// The copies of the line, by MovableObject: where the copy that the beam last began (or is
// drawing) starts, and the one before it, which goes on until that one starts (kNoCopy, -1000,
// when none began in this line); each copy's origin, the pixel from which its graphics are
// counted (its start, unless a player's width changed inside it: drawing_rules.h); and the pixel
// of a reset by RESP0-RESM1 in this line, whose own decode starts no copy (kNoCopy when none).
struct CopySchedule {
    bool operator==(const CopySchedule&) const = default;
    std::array<int32_t, 5> active{-1000, -1000, -1000, -1000, -1000};
    std::array<int32_t, 5> previous{-1000, -1000, -1000, -1000, -1000};
    std::array<int32_t, 5> activeOrigin{-1000, -1000, -1000, -1000, -1000};
    std::array<int32_t, 5> previousOrigin{-1000, -1000, -1000, -1000, -1000};
    std::array<int32_t, 5> resetAt{-1000, -1000, -1000, -1000, -1000};
};
extern CopySchedule Copies;

// The copies that ran past the right edge at the end of the line before: which objects' active
// copies (bit k for MovableObject k) and which copies before those ran past the edge, those
// copies' CopySchedule entries as they stood then (the others' entries mean nothing), and each
// player's width then. An object's counter and
// graphics stand still in the horizontal blank but for HMOVE's extra clocks, so such a copy goes
// on in the next line where its counter runs again (BeginLineDrawing).
struct EdgeCopies {
    bool operator==(const EdgeCopies&) const = default;
    bool any = false;
    uint8_t runsOn = 0;
    uint8_t previousRunsOn = 0;
    CopySchedule copies{};
    std::array<uint8_t, 2> bitWidth{};
};

// The line being drawn: each buffer holds the visible pixels and 8 more, the word that a copy's
// last pixels are painted through, so no drawing operation checks an edge.
inline constexpr unsigned kLineBufferSize = kVisiblePixels + 8;
struct LineBuffers {
    bool operator==(const LineBuffers&) const = default;
    std::array<uint8_t, kLineBufferSize> objectMask{};
    std::array<uint8_t, kLineBufferSize> playfieldColours{};
    std::array<uint8_t, kLineBufferSize> player0Colours{};
    std::array<uint8_t, kLineBufferSize> player1Colours{};
    std::array<uint8_t, 160> pixels{};
    // HMOVE was stored in this line's horizontal blank: its first 8 pixels show black.
    bool hmoveBar = false;
    // Whether the playfield block that holds the last pixel drawn is on: a span that begins
    // inside a block goes on with the bit that the block took at its start.
    bool playfieldCarry = false;
    // What the line before drew past its edge, to go on in this one.
    EdgeCopies edge{};
};
extern LineBuffers Line;

// Who wrote a TIA write register last: the address of the storing instruction, the byte, and
// the line (BeamLine), the line cycle at which the instruction ended and the frame (FrameNumber)
// of the store. The write handlers keep one for each register 00h-2Ch; a store that bypasses
// the bus into a register's image counts as a write too.
struct TiaWriteRecord {
    bool operator==(const TiaWriteRecord&) const = default;
    uint16_t pc = 0;
    uint8_t value = 0;
    bool written = false;  // false: not written since power-on
    int32_t line = 0;
    int32_t cycle = 0;
    uint64_t frame = 0;
};
inline constexpr unsigned kTiaWriteRegisters = 0x2D;
using TiaWriteLog = std::array<TiaWriteRecord, kTiaWriteRegisters>;
extern TiaWriteLog TiaWriters;

// Puts the TIA state, the line buffers, the copy schedule and the write log back to program
// start.
void PowerOnTia();

// The TIA's share of the machine's reset: no collision latched, score mode off, no line
// blanked. The register images are cleared with the rest of page zero; every other field of
// TiaState keeps its value.
void ResetTia();

}  // namespace vexmor

// The TIA's write registers 00h-2Ch. Each handler keeps an image of the byte at the register's
// own address (most of them do) and brings TiaState up to date, so that the drawing finds copy
// counts, widths, spacings, playfield blocks, the priority table and positions ready made and
// does no decoding per pixel.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "core/tia/drawing_rules.h"
#include "core/tia/tia.h"
#include "core/tia/tia_internal.h"

namespace vexmor {

TiaState Tia;
TiaWriteLog TiaWriters;

void NoteTiaWrite(unsigned reg, uint8_t value) {
    TiaWriters[reg] = {
        Cpu.PC,     value, true, BeamLine, static_cast<int32_t>(LineCycleCount + InstructionCycles),
        FrameNumber};
}

namespace {

// The line cycle at which the storing instruction ends; the CPU has charged its full count
// before the store reaches us.
int64_t EndingCycle() { return int64_t{LineCycleCount} + int64_t{InstructionCycles}; }

// The line clock at which the store takes effect: the clock after its cycle, 3e for a store
// ending at cycle e (within the line).
int32_t WriteClock() {
    return static_cast<int32_t>(std::clamp<int64_t>(3 * EndingCycle(), 0, kLineClocks - 1));
}

// Positions move by a few dozen pixels at a time: a loop is cheaper than a division.
int32_t WrapPixel(int32_t p) {
    while (p < 0) p += kVisiblePixels;
    while (p >= kVisiblePixels) p -= kVisiblePixels;
    return p;
}

void DoNothing(uint8_t*, unsigned, uint8_t) {}

// The frame driver draws a line late, a span at a time (see CatchUpWithBeam). A register that
// changes what the beam draws, or the collision latches, first lets the beam catch up, so that
// the pixels before it are drawn with the old value. The registers that the drawing never reads
// (sync, blank, audio, and the motion registers, which only HMOVE reads) need not.
// A store that leaves everything the drawing reads of its register as it was (programs store
// the same colour or enable line after line) changes no pixel, so the beam need not catch up for
// it; `Unchanged` tells such a store, where the register has a test.
using UnchangedTest = bool (*)(const uint8_t* space, unsigned reg, uint8_t value);

template <WriteHandler Write, UnchangedTest Unchanged = nullptr>
void BeamFirst(uint8_t* space, unsigned reg, uint8_t value) {
    if constexpr (Unchanged != nullptr) {
        if (!Unchanged(space, reg, value)) CatchUpWithBeam();
    } else {
        CatchUpWithBeam();
    }
    Write(space, reg, value);
}

// GRP0 and GRP1 (with the older graphics and enable they latch), REFP0, REFP1, ENAM0, ENAM1
// and ENABL show a clock late.
template <WriteHandler Write, UnchangedTest Unchanged>
void GraphicsFirst(uint8_t* space, unsigned reg, uint8_t value) {
    if (!Unchanged(space, reg, value)) CatchUpWithBeamAhead(kGraphicsLatchLead);
    Write(space, reg, value);
}

// A playfield block takes its bit two clocks before its first pixel (kPlayfieldLatchLead), so
// the pixels up to two past the store are drawn with the old value.
template <WriteHandler Write, UnchangedTest Unchanged>
void PlayfieldFirst(uint8_t* space, unsigned reg, uint8_t value) {
    if (!Unchanged(space, reg, value)) CatchUpWithBeamAhead(kPlayfieldLatchLead);
    Write(space, reg, value);
}

void KeepImage(uint8_t* space, unsigned reg, uint8_t value) { space[reg] = value; }
bool SameImage(const uint8_t* space, unsigned reg, uint8_t value) { return space[reg] == value; }

// The audio registers have only 4 or 5 bits; the image holds what the chip would keep.
template <uint8_t Bits>
void KeepMaskedImage(uint8_t* space, unsigned reg, uint8_t value) {
    space[reg] = value & Bits;
}

// A frame ends where vertical sync begins: at the store that turns D1 on. Programs often store
// VSYNC several times while it is on (a value for each line of the sync); those stores, and the
// one that turns it off, end no frame.
void WriteVsync(uint8_t* space, unsigned reg, uint8_t value) {
    const bool wasOn = (space[reg] & 0x02) != 0;
    space[reg] = value;
    if ((value & 0x02) && !wasOn) InstructionStatus = StatusVsync;
}

void WriteVblank(uint8_t* space, unsigned reg, uint8_t value) {
    space[reg] = value;
    VblankOn = (value & 0x02) != 0;
    InstructionStatus = VblankOn ? StatusVblankOn : StatusVblankOff;
}

void WriteWsync(uint8_t* space, unsigned reg, uint8_t value) {
    space[reg] = value;
    InstructionStatus = StatusWsync;
}

// The CPU adds the storing instruction's own cycles afterwards.
void WriteRsync(uint8_t*, unsigned, uint8_t) { LineCycleCount = -4; }

template <unsigned N>
void WriteNusiz(uint8_t* space, unsigned reg, uint8_t value) {
    using S = Side<N>;
    space[reg] = value;
    const unsigned n = value & 7u;
    Tia.copyCount[S::playerCopy] = NusizCopies[n];
    Tia.copyCount[S::missileCopy] = NusizCopies[n];
    Tia.*S::spacing = NusizSpacing[n];
    Tia.*S::missileWidth = ObjectSizes[(value >> 4) & 3u];
    // The player's width governs its graphics a little later (kWidthTakeover).
    const uint8_t width = NusizPixelWidth[n];
    if (width == Tia.*S::bitWidth) return;
    if (BeamPixel != kBeamInBlank) {
        CatchUpWithBeamAhead(kWidthTakeover);
        ChangePlayerWidth(S::player, width, BeamPixel + kWidthTakeover);
    }
    Tia.*S::bitWidth = width;
}

template <uint8_t TiaState::*Colour>
void WriteColour(uint8_t* space, unsigned reg, uint8_t value) {
    space[reg] = value;
    Tia.*Colour = value;
}
template <uint8_t TiaState::*Colour>
bool SameColour(const uint8_t*, unsigned, uint8_t value) {
    return Tia.*Colour == value;
}

// The reflection, score mode and priority act at the store's pixel (the reflection for the
// right half only from its start), the ball's size a clock later.
void WriteCtrlpf(uint8_t* space, unsigned reg, uint8_t value) {
    CatchUpWithBeam();
    space[reg] = value;
    Tia.nextLineWindow = (value & 0x01) ? 5 : 0;
    if (ReflectionTakenThisLine(BeamPixel)) Tia.playfieldWindow = Tia.nextLineWindow;
    Tia.scoreMode = (value & 0x02) != 0;
    Tia.priorityTable = (value & 0x04)   ? &PriorityPlayfieldFirst
                        : (value & 0x02) ? &PriorityScoreLeft
                                         : &PriorityNormal;
    CatchUpWithBeamAhead(kGraphicsLatchLead);
    Tia.ballWidth = ObjectSizes[(value >> 4) & 3u];
}

// The playfield is kept as 4-bit block sets, bit 0 the leftmost block of a 16-pixel group.
// Entries 0-4 hold the left half, 5-9 the same again and 10-14 the left half mirrored, so the
// window at 0 shows the left half twice and the window at 5 shows it and then its mirror image.
using PlayfieldBlockSets = std::array<uint8_t, 15>;

void SetPf0Blocks(PlayfieldBlockSets& blocks, uint8_t value) {
    blocks[0] = blocks[5] = static_cast<uint8_t>(value >> 4);  // D4 leftmost; D0-D3 never show
    blocks[14] = ReverseBits[value & 0xF0u];
}

void SetPf1Blocks(PlayfieldBlockSets& blocks, uint8_t value) {
    const uint8_t reversed = ReverseBits[value];  // PF1 shows D7 leftmost
    blocks[1] = blocks[6] = reversed & 0x0F;
    blocks[2] = blocks[7] = static_cast<uint8_t>(reversed >> 4);
    blocks[12] = value & 0x0F;
    blocks[13] = static_cast<uint8_t>(value >> 4);
}

void SetPf2Blocks(PlayfieldBlockSets& blocks, uint8_t value) {
    const uint8_t reversed = ReverseBits[value];
    blocks[3] = blocks[8] = value & 0x0F;
    blocks[4] = blocks[9] = static_cast<uint8_t>(value >> 4);
    blocks[10] = reversed & 0x0F;
    blocks[11] = static_cast<uint8_t>(reversed >> 4);
}

// ---- The extra clocks under the bar (see TiaState::motionAheadUntil) ----

TiaState::Motion CurrentMotion() {
    return {Tia.position, Tia.blankClocks, Tia.hmoveClock, Tia.hmoveStep, Tia.hmoveLatched};
}

// HMOVE's motion carried out up to a motion store that acts at `clock`, taking back the extra
// clocks given ahead of it; true when it took them back.
bool MotionBeforeStore(int32_t clock) {
    const bool ahead = clock < Tia.motionAheadUntil;
    if (ahead) {
        const TiaState::Motion& m = Tia.motionBeforeAhead;
        Tia.position = m.position;
        Tia.blankClocks = m.blankClocks;
        Tia.hmoveClock = m.hmoveClock;
        Tia.hmoveStep = m.hmoveStep;
        Tia.hmoveLatched = m.hmoveLatched;
    }
    MotionUpTo(clock);
    return ahead;
}

// After the store, the extra clocks up to the bar's end are given again.
void MotionAfterStore(bool tookBack) {
    if (!tookBack) return;
    Tia.motionBeforeAhead = CurrentMotion();
    MotionUpTo(Tia.motionAheadUntil);
}

template <void (*SetBlocks)(PlayfieldBlockSets&, uint8_t)>
void WritePlayfield(uint8_t* space, unsigned reg, uint8_t value) {
    space[reg] = value;
    SetBlocks(Tia.PlayfieldBlocks, value);
}

template <void (*SetBlocks)(PlayfieldBlockSets&, uint8_t)>
bool SamePlayfield(const uint8_t*, unsigned, uint8_t value) {
    PlayfieldBlockSets blocks = Tia.PlayfieldBlocks;
    SetBlocks(blocks, value);
    return blocks == Tia.PlayfieldBlocks;
}

// RESP0-RESBL keep no image. A reset sets the object's counter to 0 at the store's pixel r, so
// a player's or missile's main copy begins at r plus the start delay from the next line on; the
// ball's begins in this line too. The counters do not run in the horizontal blank (nor under the
// HMOVE bar): a reset there holds the counter until they run, and the main copy begins 3 pixels
// (a missile or the ball 2) after that, in this line.
template <MovableObject Object>
void WritePosition(uint8_t*, unsigned, uint8_t) {
    const int32_t clock = WriteClock();
    MotionUpTo(clock);
    const int32_t pixel = clock - kBlankClocks;
    const int32_t firstCounted = Line.hmoveBar ? kHmoveBarPixels : 0;
    const int32_t delay = IsPlayer(Object) ? kPlayerStartDelay : kMissileStartDelay;
    if (pixel < firstCounted) {
        Tia.position[Object] = firstCounted + delay - 2;
        BeginCopyAt(Object, Tia.position[Object] + StartDelay(Object) - delay);
        return;
    }
    // The decode of the counter's own pass through 0 at this very clock still starts a copy.
    const bool passesZeroHere = DecodePixel(Object, 0) == pixel;
    Tia.position[Object] = WrapPixel(pixel + delay);
    if (Object != Ball && !passesZeroHere) Copies.resetAt[Object] = pixel;
}

// GRP0 and GRP1 each latch the other player's graphics (GRP1 also the ball's enable) for the
// vertical delay, before they take the new value.
void WriteGrp0(uint8_t* space, unsigned reg, uint8_t value) {
    Tia.delayedGrp1 = space[GRP1];
    space[reg] = value;
}

void WriteGrp1(uint8_t* space, unsigned reg, uint8_t value) {
    Tia.delayedGrp0 = space[GRP0];
    Tia.delayedEnabl = space[ENABL];
    space[reg] = value;
}

bool SameGrp0(const uint8_t* space, unsigned reg, uint8_t value) {
    return space[reg] == value && Tia.delayedGrp1 == space[GRP1];
}

bool SameGrp1(const uint8_t* space, unsigned reg, uint8_t value) {
    return space[reg] == value && Tia.delayedGrp0 == space[GRP0] &&
           Tia.delayedEnabl == space[ENABL];
}

// D7-D4 are a signed count of pixels to the left. HMOVE's comparisons read the value as it
// stands at each of them, so the steps before the store are carried out first.
template <MovableObject Object>
void WriteMotion(uint8_t* space, unsigned reg, uint8_t value) {
    const bool tookBack = MotionBeforeStore(WriteClock());
    space[reg] = value;
    Tia.motion[Object] = -(static_cast<int8_t>(value) >> 4);
    MotionAfterStore(tookBack);
}

// Releasing RESMP (D1 from 1 to 0) places the missile at the middle of its player as wide as
// NUSIZ makes it: 4 pixels after the player's start at single width, 7 at double, 11 at quad.
// While D1 is set the missile is hidden.
template <unsigned N>
void WriteResmp(uint8_t* space, unsigned reg, uint8_t value) {
    using S = Side<N>;
    const bool released = (space[reg] & 0x02) != 0 && (value & 0x02) == 0;
    space[reg] = value;
    if (!released) return;
    const unsigned width = Tia.*S::bitWidth;
    const int32_t middle = width == 4 ? 11 : width == 2 ? 7 : 4;
    Tia.position[S::missile] = WrapPixel(Tia.position[S::player] + middle);
}

// The bar: an HMOVE that takes effect by clock 62 of the horizontal blank extends the blank of
// its line by 8 pixels (the comb at the left edge of many games), one at clock 225 or later
// that of the next line. The counters stand still under the bar, so every object starts 8
// pixels further right; the extra clocks take that back.
inline constexpr int32_t kLastBarClock = 62;
inline constexpr int32_t kFirstNextBarClock = 225;

void ShiftByBar() {
    for (auto& p : Tia.position) p = WrapPixel(p + kHmoveBarPixels);
}

void WriteHmove(uint8_t*, unsigned, uint8_t) {
    const int32_t clock = WriteClock();
    MotionUpTo(clock);
    if (clock <= kLastBarClock && !Line.hmoveBar) {
        Line.hmoveBar = true;
        ShiftByBar();
    }
    if (clock >= kFirstNextBarClock) Tia.barNextLine = true;
    Tia.hmoveClock = clock;
    Tia.hmoveStep = 0;
    Tia.hmoveLatched = 0x1F;
}

void WriteHmclr(uint8_t* space, unsigned, uint8_t) {
    const bool tookBack = MotionBeforeStore(WriteClock());
    std::fill(space + HMP0, space + HMBL + 1, uint8_t{0});
    Tia.motion.fill(0);
    MotionAfterStore(tookBack);
}

void WriteCxclr(uint8_t* space, unsigned, uint8_t) {
    Tia.collisionWord = 0;
    std::fill(space + CXM0P, space + CXPPMM + 1, uint8_t{0});
}

constexpr std::array<WriteHandler, kTiaWriteSlots> kRegisterHandlers = [] {
    std::array<WriteHandler, kTiaWriteSlots> t{};
    t.fill(&DoNothing);  // 2Dh-2Fh stay so
    t[VSYNC] = &WriteVsync;
    t[VBLANK] = &WriteVblank;
    t[WSYNC] = &WriteWsync;
    t[RSYNC] = &WriteRsync;
    t[NUSIZ0] = &BeamFirst<&WriteNusiz<0>>;
    t[NUSIZ1] = &BeamFirst<&WriteNusiz<1>>;
    t[COLUP0] =
        &BeamFirst<&WriteColour<&TiaState::player0Colour>, &SameColour<&TiaState::player0Colour>>;
    t[COLUP1] =
        &BeamFirst<&WriteColour<&TiaState::player1Colour>, &SameColour<&TiaState::player1Colour>>;
    t[COLUPF] = &BeamFirst<&WriteColour<&TiaState::playfieldColour>,
                           &SameColour<&TiaState::playfieldColour>>;
    t[COLUBK] = &BeamFirst<&WriteColour<&TiaState::backgroundColour>,
                           &SameColour<&TiaState::backgroundColour>>;
    t[CTRLPF] = &WriteCtrlpf;
    t[REFP0] = &GraphicsFirst<&KeepImage, &SameImage>;
    t[REFP1] = &GraphicsFirst<&KeepImage, &SameImage>;
    t[PF0] = &PlayfieldFirst<&WritePlayfield<&SetPf0Blocks>, &SamePlayfield<&SetPf0Blocks>>;
    t[PF1] = &PlayfieldFirst<&WritePlayfield<&SetPf1Blocks>, &SamePlayfield<&SetPf1Blocks>>;
    t[PF2] = &PlayfieldFirst<&WritePlayfield<&SetPf2Blocks>, &SamePlayfield<&SetPf2Blocks>>;
    t[RESP0] = &BeamFirst<&WritePosition<Player0>>;
    t[RESP1] = &BeamFirst<&WritePosition<Player1>>;
    t[RESM0] = &BeamFirst<&WritePosition<Missile0>>;
    t[RESM1] = &BeamFirst<&WritePosition<Missile1>>;
    t[RESBL] = &BeamFirst<&WritePosition<Ball>>;
    t[AUDC0] = &KeepMaskedImage<0x0F>;
    t[AUDC1] = &KeepMaskedImage<0x0F>;
    t[AUDF0] = &KeepMaskedImage<0x1F>;
    t[AUDF1] = &KeepMaskedImage<0x1F>;
    t[AUDV0] = &KeepMaskedImage<0x0F>;
    t[AUDV1] = &KeepMaskedImage<0x0F>;
    t[GRP0] = &GraphicsFirst<&WriteGrp0, &SameGrp0>;
    t[GRP1] = &GraphicsFirst<&WriteGrp1, &SameGrp1>;
    t[ENAM0] = &GraphicsFirst<&KeepImage, &SameImage>;
    t[ENAM1] = &GraphicsFirst<&KeepImage, &SameImage>;
    t[ENABL] = &GraphicsFirst<&KeepImage, &SameImage>;
    t[HMP0] = &WriteMotion<Player0>;
    t[HMP1] = &WriteMotion<Player1>;
    t[HMM0] = &WriteMotion<Missile0>;
    t[HMM1] = &WriteMotion<Missile1>;
    t[HMBL] = &WriteMotion<Ball>;
    t[VDELP0] = &BeamFirst<&KeepImage, &SameImage>;
    t[VDELP1] = &BeamFirst<&KeepImage, &SameImage>;
    t[VDELBL] = &BeamFirst<&KeepImage, &SameImage>;
    t[RESMP0] = &BeamFirst<&WriteResmp<0>>;
    t[RESMP1] = &BeamFirst<&WriteResmp<1>>;
    t[HMOVE] = &BeamFirst<&WriteHmove>;
    t[HMCLR] = &WriteHmclr;
    t[CXCLR] = &BeamFirst<&WriteCxclr>;
    return t;
}();

// Every write is noted in the log after its register's handler has run: the pixels that the
// handler first draws (the probe's among them) were drawn with the writer before.
template <unsigned Reg>
void Logged(uint8_t* space, unsigned reg, uint8_t value) {
    kRegisterHandlers[Reg](space, reg, value);
    NoteTiaWrite(Reg, value);
}

template <std::size_t... Reg>
constexpr std::array<WriteHandler, kTiaWriteSlots> LoggedHandlers(std::index_sequence<Reg...>) {
    return {&Logged<Reg>...};
}

}  // namespace

constexpr std::array<WriteHandler, kTiaWriteSlots> TiaWrite = [] {
    std::array<WriteHandler, kTiaWriteSlots> t =
        LoggedHandlers(std::make_index_sequence<kTiaWriteRegisters>{});
    for (unsigned reg = kTiaWriteRegisters; reg < kTiaWriteSlots; ++reg)
        t[reg] = kRegisterHandlers[reg];
    return t;
}();

// ---- HMOVE's motion ----
//
// HMOVE starts a 4-bit counter that steps every 4 clocks, 16 steps in all, and marks every object
// for motion. At step j each marked object's motion value (HMxx D7-D4 with D7 inverted, 0-15) is
// compared with j: equal, the mark is cleared; otherwise the object takes an extra clock 5
// clocks later. (An HMCLR that acts at clock HMOVE + 63 keeps step 15 from clearing the mark of
// HMxx = 70h; one at HMOVE + 66 no longer does: the comparison lies between.) So an object takes as
// many extra clocks as its value, 8 plus the pixels to the left, when nothing changes meanwhile. A
// motion register stored after its comparison has passed leaves the mark set: the object then takes
// an extra clock every 4 clocks until the next HMOVE. An extra clock moves the object only in the
// horizontal blank (and under the bar); in the visible part the counter is clocked anyway.
namespace {
inline constexpr int32_t kCompareLead = 4;  // step j compares at clock HMOVE + 4 + 4j
inline constexpr int32_t kPulseLag = 9;     // and its extra clock comes at HMOVE + 9 + 4j
inline constexpr int32_t kStepClocks = 4;
inline constexpr int32_t kCounterSteps = 16;

// The last clock (exclusive) of a line's blank in which an extra clock moves an object.
int32_t BlankEnd(bool bar) { return kBlankClocks + (bar ? kHmoveBarPixels : 0); }

// The first step (of the steps counted on from the HMOVE, none wrapped) whose clock, `lag` +
// 4j clocks after the HMOVE, is `clock` or later. C++20's >> on a negative number rounds down.
static_assert(kStepClocks == 4);
int32_t FirstStepAt(int32_t clock, int32_t lag) {
    return ((clock - Tia.hmoveClock - lag - 1) >> 2) + 1;
}

// How many of the steps [from, to) lie in [first, end).
int32_t StepsWithin(int32_t from, int32_t to, int32_t first, int32_t end) {
    return std::max(0, std::min(to, end) - std::max(from, first));
}
}  // namespace

// The steps before `clock` are carried out at once, object by object: a marked object takes an
// extra clock at each step before the one that clears its mark (or at every step, when none
// does), and those that fall in this line's blank move it now, those in the next line's blank
// when it begins. The steps are numbered on from the HMOVE; a mark left set goes on for good,
// so once the counter has run out the steps are kept small by moving the HMOVE's clock on.
void MotionUpTo(int32_t clock) {
    if (Tia.hmoveStep == TiaState::kHmoveDone) return;
    const int32_t step = Tia.hmoveStep;
    const int32_t end = FirstStepAt(clock, kCompareLead);  // the steps compared before the clock
    if (end <= step) return;
    const int32_t thisLineEnd = FirstStepAt(BlankEnd(Line.hmoveBar), kPulseLag);
    const int32_t nextLineFirst = FirstStepAt(kLineClocks, kPulseLag);
    const int32_t nextLineEnd = FirstStepAt(kLineClocks + BlankEnd(Tia.barNextLine), kPulseLag);
    const uint8_t latched = Tia.hmoveLatched;
    for (unsigned k = 0; k < 5; ++k) {
        const auto bit = static_cast<uint8_t>(1u << k);
        if (!(latched & bit)) continue;
        int32_t last = end;  // the steps [step, last) give this object an extra clock
        const int32_t match = 8 - Tia.motion[k];
        if (match >= step && match < end) {
            last = match;
            Tia.hmoveLatched = static_cast<uint8_t>(Tia.hmoveLatched & ~bit);
        }
        const int32_t inBlank = StepsWithin(step, last, step, thisLineEnd);
        Tia.position[k] = WrapPixel(Tia.position[k] - inBlank);
        Tia.blankClocks[k] += inBlank;
        Tia.pendingMotion[k] = static_cast<uint8_t>(
            Tia.pendingMotion[k] + StepsWithin(step, last, nextLineFirst, nextLineEnd));
    }
    // The counter's last step with no mark left ends the motion; so does a step that clears the
    // last mark.
    if (Tia.hmoveLatched == 0 && (latched != 0 || end > 2 * kCounterSteps)) {
        Tia.hmoveStep = TiaState::kHmoveDone;
        return;
    }
    if (end <= 2 * kCounterSteps) {
        Tia.hmoveStep = end;
        return;
    }
    const int32_t rounds = (end - 2 * kCounterSteps - 1) / kCounterSteps + 1;
    Tia.hmoveClock += kStepClocks * kCounterSteps * rounds;
    Tia.hmoveStep = end - kCounterSteps * rounds;
}

void BeginLineTiming() {
    MotionUpTo(kLineClocks);
    Tia.motionAheadUntil = 0;
    if (Tia.hmoveStep != TiaState::kHmoveDone) Tia.hmoveClock -= kLineClocks;
    Line.hmoveBar = Tia.barNextLine;
    Tia.barNextLine = false;
    if (Line.hmoveBar) ShiftByBar();
    Tia.blankClocks = {};
    if (Tia.pendingMotion != decltype(Tia.pendingMotion){}) {
        for (unsigned k = 0; k < 5; ++k) {
            Tia.position[k] = WrapPixel(Tia.position[k] - Tia.pendingMotion[k]);
            Tia.blankClocks[k] = Tia.pendingMotion[k];
            Tia.pendingMotion[k] = 0;
        }
    }
    EndLineCopies();
}

// The extra clocks under the bar are given now, before the drawing needs the positions; a
// motion store that acts under the bar (HMxx or HMCLR ending at cycle 23-25, at most one a
// line but for a read-modify-write) takes them back and gives them again after it.
void EndOfBlank() {
    MotionUpTo(kBlankClocks);
    Tia.motionAheadUntil = 0;
    if (!Line.hmoveBar || Tia.hmoveStep == TiaState::kHmoveDone) return;
    Tia.motionBeforeAhead = CurrentMotion();
    Tia.motionAheadUntil = kBlankClocks + kHmoveBarPixels;
    MotionUpTo(Tia.motionAheadUntil);
}

void PowerOnTia() {
    Tia = TiaState{};
    Line = LineBuffers{};
    Copies = CopySchedule{};
    TiaWriters = TiaWriteLog{};
}

void ResetTia() {
    VblankOn = false;
    Tia.collisionWord = 0;
    Tia.scoreMode = false;
    if (Tia.priorityTable == &PriorityScoreLeft) Tia.priorityTable = &PriorityNormal;
}

}  // namespace vexmor

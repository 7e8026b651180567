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

void DoNothing(uint8_t*, unsigned, uint8_t) {}

// The frame driver draws a line late, a span at a time (see CatchUpWithBeam). A register that
// changes what the beam draws, or the collision latches, first lets the beam catch up, so that
// the pixels before it are drawn with the old value. The registers that the drawing never reads
// (sync, blank, audio, and the motion registers, which only HMOVE reads) need not.
template <WriteHandler Write>
void BeamFirst(uint8_t* space, unsigned reg, uint8_t value) {
    CatchUpWithBeam();
    Write(space, reg, value);
}

void KeepImage(uint8_t* space, unsigned reg, uint8_t value) { space[reg] = value; }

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
    Tia.*S::bitWidth = NusizPixelWidth[n];
    Tia.*S::spacing = NusizSpacing[n];
    Tia.*S::missileWidth = ObjectSizes[(value >> 4) & 3u];
}

template <uint8_t TiaState::*Colour>
void WriteColour(uint8_t* space, unsigned reg, uint8_t value) {
    space[reg] = value;
    Tia.*Colour = value;
}

void WriteCtrlpf(uint8_t* space, unsigned reg, uint8_t value) {
    space[reg] = value;
    Tia.playfieldWindow = (value & 0x01) ? 5 : 0;
    Tia.scoreMode = (value & 0x02) != 0;
    Tia.priorityTable = (value & 0x04) ? &PriorityPlayfieldFirst : &PriorityNormal;
    Tia.ballWidth = ObjectSizes[(value >> 4) & 3u];
}

// The playfield is kept as 4-bit block sets, bit 0 the leftmost block of a 16-pixel group.
// Entries 0-4 hold the left half, 5-9 the same again and 10-14 the left half mirrored, so the
// window at 0 shows the left half twice and the window at 5 shows it and then its mirror image.
void WritePf0(uint8_t* space, unsigned reg, uint8_t value) {
    space[reg] = value;
    auto& blocks = Tia.PlayfieldBlocks;
    blocks[0] = blocks[5] = static_cast<uint8_t>(value >> 4);  // D4 leftmost; D0-D3 never show
    blocks[14] = ReverseBits[value & 0xF0u];
}

void WritePf1(uint8_t* space, unsigned reg, uint8_t value) {
    space[reg] = value;
    auto& blocks = Tia.PlayfieldBlocks;
    const uint8_t reversed = ReverseBits[value];  // PF1 shows D7 leftmost
    blocks[1] = blocks[6] = reversed & 0x0F;
    blocks[2] = blocks[7] = static_cast<uint8_t>(reversed >> 4);
    blocks[12] = value & 0x0F;
    blocks[13] = static_cast<uint8_t>(value >> 4);
}

void WritePf2(uint8_t* space, unsigned reg, uint8_t value) {
    space[reg] = value;
    auto& blocks = Tia.PlayfieldBlocks;
    const uint8_t reversed = ReverseBits[value];
    blocks[3] = blocks[8] = value & 0x0F;
    blocks[4] = blocks[9] = static_cast<uint8_t>(value >> 4);
    blocks[10] = reversed & 0x0F;
    blocks[11] = static_cast<uint8_t>(reversed >> 4);
}

// RESP0-RESBL keep no image. A reset in the horizontal blank puts the object at the left edge.
template <MovableObject Object>
void WritePosition(uint8_t*, unsigned, uint8_t) {
    constexpr int offset =
        (Object == Player0 || Object == Player1) ? kPlayerPositionOffset : kMissilePositionOffset;
    const int64_t position = 3 * EndingCycle() - offset;
    Tia.position[Object] = static_cast<int32_t>(std::clamp<int64_t>(position, 0, INT32_MAX));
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

// D7-D4 are a signed count of pixels to the left; HMOVE adds the negated count.
template <MovableObject Object>
void WriteMotion(uint8_t* space, unsigned reg, uint8_t value) {
    space[reg] = value;
    Tia.motion[Object] = -(static_cast<int8_t>(value) >> 4);
}

// With D1 clear the missile is placed at the middle of its player (no clamp, no wrap); while D1
// is set the driver hides the missile.
template <unsigned N>
void WriteResmp(uint8_t* space, unsigned reg, uint8_t value) {
    using S = Side<N>;
    space[reg] = value;
    if ((value & 0x02) == 0) Tia.position[S::missile] = Tia.position[S::player] + 4;
}

// An HMOVE stored in the horizontal blank blacks out the first 8 pixels of its line (the comb at
// the left edge of many games); one in the visible part does not.
void WriteHmove(uint8_t*, unsigned, uint8_t) {
    if (BeamPixel == kBeamInBlank) Line.hmoveBar = true;
    for (std::size_t k = 0; k < Tia.position.size(); ++k) {
        int32_t p = Tia.position[k] + Tia.motion[k];
        if (p < 0) {
            p += 160;
        } else if (p >= 160) {
            p -= 160;
        }
        Tia.position[k] = p;
    }
}

void WriteHmclr(uint8_t* space, unsigned, uint8_t) {
    std::fill(space + HMP0, space + HMBL + 1, uint8_t{0});
    Tia.motion.fill(0);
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
    t[COLUP0] = &BeamFirst<&WriteColour<&TiaState::player0Colour>>;
    t[COLUP1] = &BeamFirst<&WriteColour<&TiaState::player1Colour>>;
    t[COLUPF] = &BeamFirst<&WriteColour<&TiaState::playfieldColour>>;
    t[COLUBK] = &BeamFirst<&WriteColour<&TiaState::backgroundColour>>;
    t[CTRLPF] = &BeamFirst<&WriteCtrlpf>;
    t[REFP0] = &BeamFirst<&KeepImage>;
    t[REFP1] = &BeamFirst<&KeepImage>;
    t[PF0] = &BeamFirst<&WritePf0>;
    t[PF1] = &BeamFirst<&WritePf1>;
    t[PF2] = &BeamFirst<&WritePf2>;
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
    t[GRP0] = &BeamFirst<&WriteGrp0>;
    t[GRP1] = &BeamFirst<&WriteGrp1>;
    t[ENAM0] = &BeamFirst<&KeepImage>;
    t[ENAM1] = &BeamFirst<&KeepImage>;
    t[ENABL] = &BeamFirst<&KeepImage>;
    t[HMP0] = &WriteMotion<Player0>;
    t[HMP1] = &WriteMotion<Player1>;
    t[HMM0] = &WriteMotion<Missile0>;
    t[HMM1] = &WriteMotion<Missile1>;
    t[HMBL] = &WriteMotion<Ball>;
    t[VDELP0] = &BeamFirst<&KeepImage>;
    t[VDELP1] = &BeamFirst<&KeepImage>;
    t[VDELBL] = &BeamFirst<&KeepImage>;
    t[RESMP0] = &BeamFirst<&WriteResmp<0>>;
    t[RESMP1] = &BeamFirst<&WriteResmp<1>>;
    t[HMOVE] = &BeamFirst<&WriteHmove>;
    t[HMCLR] = &WriteHmclr;
    t[CXCLR] = &BeamFirst<&WriteCxclr>;
    return t;
}();

// Every write is noted in the log before its register's handler runs.
template <unsigned Reg>
void Logged(uint8_t* space, unsigned reg, uint8_t value) {
    NoteTiaWrite(Reg, value);
    kRegisterHandlers[Reg](space, reg, value);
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
}

}  // namespace vexmor

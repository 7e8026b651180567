#include "analysis/explain.h"

#include <cstdio>
#include <string>

#include "core/frame/frame.h"
#include "core/tia/drawing_rules.h"

namespace vexmor {

namespace {

std::string Format(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The pixels an object covers, "pixel 100" or "pixels 100–101".
std::string Pixels(int32_t start, unsigned width) {
    if (width == 1) return Format("pixel %d", start);
    return Format("pixels %d\u2013%d", start, start + static_cast<int32_t>(width) - 1);
}

// A register's D1, as the enables read it.
std::string EnableOff(const char* name, uint8_t value) {
    return value == 0 ? Format("%s is 0", name)
                      : Format("%s D1 is 0 (%s = %02Xh)", name, name, value);
}

// Where the copies of the probe's line begin, as the position counter and NUSIZ decide, and the
// copy that covers pixel p: the one the beam was drawing there (ProbeCapture.copies), which a
// reset or a decode may have begun in the middle of the line.
struct CopyAt {
    int32_t start = kNoCopy;
    int32_t origin = kNoCopy;  // where its graphics are counted from (CopySchedule)
    unsigned index = 0;        // among the line's copies, from 1; 0 when not among them
    unsigned count = 0;
};

CopyAt CopyCovering(MovableObject object, int32_t p) {
    CopyAt at;
    const LineCopies copies = CopiesBegunIn(object, 0, kVisiblePixels);
    at.count = copies.count;
    const int32_t start = ProbeCapture.copies.active[object];
    const int32_t origin = ProbeCapture.copies.activeOrigin[object];
    if (start == kNoCopy || p < start || p >= CopyEnd(object, origin)) return at;
    at.start = start;
    at.origin = origin;
    for (unsigned k = 0; k < copies.count; ++k)
        if (copies.start[k] == start) at.index = k + 1;
    return at;
}

// A reset in the probe's line: "RESP0 at cycle 36 reset its counter at pixel 40, ...; ".
std::string ResetNote(MovableObject object) {
    constexpr std::array<TiaRegister, 5> kReset = {RESBL, RESP0, RESM0, RESP1, RESM1};
    constexpr std::array<const char*, 5> kName = {"RESBL", "RESP0", "RESM0", "RESP1", "RESM1"};
    if (ProbeCapture.copies.resetAt[object] == kNoCopy) return {};
    const TiaWriteRecord& w = ProbeCapture.writers[kReset[object]];
    return Format(
        "%s at cycle %d reset its counter at pixel %d, so the copy it places begins "
        "on the next line; ",
        kName[object], w.cycle, ProbeCapture.copies.resetAt[object]);
}

std::string NoCopyHere(const char* object, MovableObject which, int32_t p, unsigned side,
                       const uint8_t* space) {
    const LineCopies copies = CopiesBegunIn(which, 0, kVisiblePixels);
    const unsigned width = CopyWidth(which);
    if (copies.count == 1 && ResetNote(which).empty())
        return Format("%s at %s, not here", object, Pixels(copies.start[0], width).c_str());
    std::string starts;
    for (unsigned k = 0; k < copies.count; ++k) {
        if (k) starts += ", ";
        starts += std::to_string(copies.start[k]);
    }
    if (starts.empty()) starts = "none in this line";
    return Format("%sno copy of %s reaches pixel %d (copies at %s; NUSIZ%u = %02Xh)",
                  ResetNote(which).c_str(), object, p, starts.c_str(), side, space[NUSIZ0 + side]);
}

// "copy 2 of 3, starting at pixel 58", or for a copy begun another way (a reset in the
// blank) "the copy starting at pixel 3", or one that ran on past the right edge of the line
// before (or began in the blank's extra clocks) "the copy run on from before the line's start".
std::string CopyName(const CopyAt& at) {
    if (at.start < 0)
        return Format("the copy run on from before the line's start (pixel %d)", at.start);
    if (at.index == 0) return Format("the copy starting at pixel %d", at.start);
    return Format("copy %u of %u, starting at pixel %d", at.index, at.count, at.start);
}

struct Decision {
    bool drawn = false;
    std::string reason;
};

Decision PlayfieldDecision(int32_t p) {
    const bool reflected = Tia.playfieldWindow != 0;
    const PlayfieldBit source = PlayfieldBitAt(static_cast<unsigned>(p), reflected);
    const bool on = PlayfieldBlockOn(PlayfieldGroups(), static_cast<unsigned>(p));
    const char* name = source.reg == PF0 ? "PF0" : source.reg == PF1 ? "PF1" : "PF2";
    std::string reason = Format("%s bit %u is %d for this block", name, source.bit, on ? 1 : 0);
    // A reflection stored after the middle of the line waits for the next line's right half.
    if (p >= static_cast<int32_t>(kHalfLine) && Tia.nextLineWindow != Tia.playfieldWindow) {
        reason += Format(
            " (CTRLPF D0 stored at cycle %d, past the middle of the line, %s the "
            "right half from the next line on)",
            ProbeCapture.writers[CTRLPF].cycle, reflected ? "stops reflecting" : "reflects");
    }
    return {on, reason};
}

Decision BallDecision(const uint8_t* space, int32_t p) {
    switch (BallGate(space)) {
        case ObjectGate::NotEnabled: return {false, EnableOff("ENABL", space[ENABL])};
        case ObjectGate::DelayedNotEnabled:
            return {false, Format("VDELBL shows the older ENABL (%02Xh), whose D1 is 0",
                                  Tia.delayedEnabl)};
        default: break;
    }
    const unsigned width = BallWidth();
    const CopyAt at = CopyCovering(Ball, p);
    if (at.start == kNoCopy) {
        const LineCopies copies = CopiesBegunIn(Ball, 0, kVisiblePixels);
        if (copies.count == 0) return {false, "the ball begins in no pixel of this line"};
        return {false, Format("ball at %s, not here", Pixels(copies.start[0], width).c_str())};
    }
    return {true, Format("ball at %s", Pixels(at.start, width).c_str())};
}

Decision PlayerDecision(const uint8_t* space, unsigned side, int32_t p) {
    const char* grp = side == 0 ? "GRP0" : "GRP1";
    const char* vdelp = side == 0 ? "VDELP0" : "VDELP1";
    const char* object = side == 0 ? "player 0" : "player 1";
    if (PlayerGate(space, side) == ObjectGate::NoGraphics)
        return {false, Format("%s and %s are both 0", grp, vdelp)};
    const MovableObject which = side == 0 ? Player0 : Player1;
    const unsigned bitWidth = PlayerBitWidth(side);
    const CopyAt at = CopyCovering(which, p);
    if (at.start == kNoCopy) return {false, NoCopyHere(object, which, p, side, space)};
    const PlayerPattern pattern = PlayerPatternOf(space, side);
    const auto offset = static_cast<unsigned>(p - at.origin);
    const bool on = PlayerPixelOn(pattern.bits, bitWidth, offset);
    const unsigned column = PlayerColumn(bitWidth, offset);  // graphics bit from the left, 0-7
    const unsigned bit = pattern.reflected ? column : 7 - column;
    const uint8_t shown = pattern.reflected ? ReverseBits[pattern.bits] : pattern.bits;
    std::string reason;
    if (pattern.delayed) {
        reason = Format("%s shows the older %s (%02Xh)", vdelp, grp, shown);
        if (shown == 0) return {false, reason};
        reason += ": ";
    }
    reason += Format(
        "%s bit %u is %d at this column (%s%s)", grp, bit, on ? 1 : 0, CopyName(at).c_str(),
        pattern.reflected ? (side == 0 ? "; REFP0 reflects it" : "; REFP1 reflects it") : "");
    return {on, reason};
}

Decision MissileDecision(const uint8_t* space, unsigned side, int32_t p) {
    const char* object = side == 0 ? "missile 0" : "missile 1";
    switch (MissileGate(space, side)) {
        case ObjectGate::LockedToPlayer:
            return {false, Format("%s is locked to player %u (RESMP%u)", object, side, side)};
        case ObjectGate::NotEnabled:
            return {false, EnableOff(side == 0 ? "ENAM0" : "ENAM1", space[ENAM0 + side])};
        default: break;
    }
    const MovableObject which = side == 0 ? Missile0 : Missile1;
    const unsigned width = MissileWidth(side);
    const CopyAt at = CopyCovering(which, p);
    if (at.start == kNoCopy) return {false, NoCopyHere(object, which, p, side, space)};
    if (at.count <= 1 || at.index == 0)
        return {true, Format("%s at %s", object, Pixels(at.start, width).c_str())};
    return {true, Format("copy %u of %u of %s, at %s", at.index, at.count, object,
                         Pixels(at.start, width).c_str())};
}

// The TIA state of the probe's moment stands in for the machine's while the rules are asked.
class ProbedTia {
  public:
    ProbedTia() : saved_(Tia), savedCopies_(Copies) {
        Tia = ProbeCapture.tia;
        Copies = ProbeCapture.copies;
    }
    ~ProbedTia() {
        Tia = saved_;
        Copies = savedCopies_;
    }
    ProbedTia(const ProbedTia&) = delete;
    ProbedTia& operator=(const ProbedTia&) = delete;

  private:
    TiaState saved_;
    CopySchedule savedCopies_;
};

constexpr std::array<const char*, 6> kObjects = {"Playfield", "Ball",     "Player 0",
                                                 "Missile 0", "Player 1", "Missile 1"};
// What a covering object is called in a reason.
constexpr std::array<const char*, 6> kCoverNames = {"the playfield", "the ball", "player 0",
                                                    "missile 0",     "player 1", "missile 1"};

}  // namespace

std::array<ObjectExplanation, 6> ExplainProbedPixel() {
    const ProbedTia probed;
    const uint8_t* const space = PageZeroMirror;
    const int32_t p = ProbeCapture.column;
    const std::array<Decision, 6> decisions = {
        PlayfieldDecision(p),         BallDecision(space, p),      PlayerDecision(space, 0, p),
        MissileDecision(space, 0, p), PlayerDecision(space, 1, p), MissileDecision(space, 1, p),
    };
    ObjectMask mask = 0;
    for (unsigned k = 0; k < 6; ++k)
        if (decisions[k].drawn) mask = static_cast<ObjectMask>(mask | (1u << k));

    // The priority table names the colour layer the pixel shows; each object has the layer it
    // shows alone. The playfield and the ball share one, and so do a player and its missile.
    const PriorityTable& priority = PriorityTableAt(static_cast<unsigned>(p));
    const uint8_t shown = priority[mask];
    // In score mode the ball shares the playfield's layer but not its colour: a block that is
    // on covers it.
    const bool scoreCoversBall = ScoreModeColours() && (mask & MaskPlayfield) != 0;
    std::array<ObjectExplanation, 6> explanations;
    for (unsigned k = 0; k < 6; ++k) {
        ObjectExplanation& e = explanations[k];
        e.object = kObjects[k];
        e.drawn = decisions[k].drawn;
        e.reason = decisions[k].reason;
        if (k > 0) {
            constexpr std::array<MovableObject, 5> kMovable = {Ball, Player0, Missile0, Player1,
                                                               Missile1};
            const int32_t counter = p - DecodePixel(kMovable[k - 1], 0);
            e.counter = counter < 0 ? counter + kVisiblePixels : counter;
        }
        if (!e.drawn) continue;
        if (ProbeCapture.vblankOn) {
            e.reason = "VBLANK was on for this line";
        } else if (ProbeCapture.hmoveBar && p < 8) {
            e.reason = "the HMOVE bar blacks out pixels 0\u20137 of this line";
        } else if (priority[1u << k] == shown && !(k == 1 && scoreCoversBall)) {
            e.visible = true;
            e.reason = "drawn and visible: " + e.reason;
        } else {
            unsigned cover = 0;
            while (cover < 6 && !((mask >> cover) & 1u && priority[1u << cover] == shown)) ++cover;
            const bool playfieldFirst = Tia.priorityTable == &PriorityPlayfieldFirst;
            const char* why = "";
            if (playfieldFirst && cover < 2) {
                why = " (CTRLPF D2 gives it priority)";
            } else if (cover == 0 && ScoreModeColours()) {
                why = p < static_cast<int32_t>(kHalfLine)
                          ? " (score mode gives it player 0's colour and priority)"
                          : " (score mode gives it player 1's colour and priority)";
            }
            e.reason = std::string("drawn but covered by ") + kCoverNames[cover % 6] + why;
        }
    }
    return explanations;
}

}  // namespace vexmor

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

// The copy of a plan that covers pixel p, or -1.
int CopyAt(const CopyStarts& plan, unsigned width, int32_t p) {
    for (unsigned k = 0; k < plan.count; ++k) {
        if (p >= plan.start[k] && p < plan.start[k] + static_cast<int32_t>(width))
            return static_cast<int>(k);
    }
    return -1;
}

std::string NoCopyHere(const char* object, const CopyStarts& plan, unsigned width, int32_t p,
                       unsigned side, const uint8_t* space) {
    if (plan.count == 1)
        return Format("%s at %s, not here", object, Pixels(plan.start[0], width).c_str());
    std::string starts;
    for (unsigned k = 0; k < plan.count; ++k) {
        if (k) starts += ", ";
        starts += std::to_string(plan.start[k]);
    }
    return Format("no copy of %s reaches pixel %d (copies at %s; NUSIZ%u = %02Xh)", object, p,
                  starts.c_str(), side, space[NUSIZ0 + side]);
}

struct Decision {
    bool drawn = false;
    std::string reason;
};

Decision PlayfieldDecision(int32_t p) {
    const PlayfieldBit source = PlayfieldBitAt(static_cast<unsigned>(p), Tia.playfieldWindow != 0);
    const bool on = PlayfieldBlockOn(PlayfieldGroups(), static_cast<unsigned>(p));
    const char* name = source.reg == PF0 ? "PF0" : source.reg == PF1 ? "PF1" : "PF2";
    return {on, Format("%s bit %u is %d for this block", name, source.bit, on ? 1 : 0)};
}

Decision BallDecision(const uint8_t* space, int32_t p) {
    switch (BallGate(space)) {
        case ObjectGate::NotEnabled: return {false, EnableOff("ENABL", space[ENABL])};
        case ObjectGate::DelayedNotEnabled:
            return {false, Format("VDELBL shows the older ENABL (%02Xh), whose D1 is 0",
                                  Tia.delayedEnabl)};
        default: break;
    }
    const int32_t start = Tia.position[Ball];
    const unsigned width = BallWidth();
    const bool here = p >= start && p < start + static_cast<int32_t>(width);
    return {here, Format("ball at %s%s", Pixels(start, width).c_str(), here ? "" : ", not here")};
}

Decision PlayerDecision(const uint8_t* space, unsigned side, int32_t p) {
    const char* grp = side == 0 ? "GRP0" : "GRP1";
    const char* vdelp = side == 0 ? "VDELP0" : "VDELP1";
    const char* object = side == 0 ? "player 0" : "player 1";
    if (PlayerGate(space, side) == ObjectGate::NoGraphics)
        return {false, Format("%s and %s are both 0", grp, vdelp)};
    const CopiedObject copy = side == 0 ? CopyPlayer0 : CopyPlayer1;
    const unsigned bitWidth = PlayerBitWidth(side);
    const CopyStarts plan = PlannedCopies(copy, Tia.position[side == 0 ? Player0 : Player1]);
    const int k = CopyAt(plan, 8 * bitWidth, p);
    if (k < 0) return {false, NoCopyHere(object, plan, 8 * bitWidth, p, side, space)};
    const PlayerPattern pattern = PlayerPatternOf(space, side);
    const auto start = plan.start[static_cast<unsigned>(k)];
    const auto offset = static_cast<unsigned>(p - start);
    const bool on = PlayerPixelOn(pattern.bits, bitWidth, offset);
    const unsigned column = offset >> (bitWidth >> 1);  // graphics bit from the left, 0-7
    const unsigned bit = pattern.reflected ? column : 7 - column;
    const uint8_t shown = pattern.reflected ? ReverseBits[pattern.bits] : pattern.bits;
    std::string reason;
    if (pattern.delayed) {
        reason = Format("%s shows the older %s (%02Xh)", vdelp, grp, shown);
        if (shown == 0) return {false, reason};
        reason += ": ";
    }
    reason += Format(
        "%s bit %u is %d at this column (copy %d of %u, starting at pixel %d%s)", grp, bit,
        on ? 1 : 0, k + 1, plan.count, start,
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
    const CopiedObject copy = side == 0 ? CopyMissile0 : CopyMissile1;
    const unsigned width = MissileWidth(side);
    const CopyStarts plan = PlannedCopies(copy, Tia.position[side == 0 ? Missile0 : Missile1]);
    const int k = CopyAt(plan, width, p);
    if (k < 0) return {false, NoCopyHere(object, plan, width, p, side, space)};
    const auto start = plan.start[static_cast<unsigned>(k)];
    if (plan.count == 1) return {true, Format("%s at %s", object, Pixels(start, width).c_str())};
    return {true, Format("copy %d of %u of %s, at %s", k + 1, plan.count, object,
                         Pixels(start, width).c_str())};
}

// The TIA state of the probe's moment stands in for the machine's while the rules are asked.
class ProbedTia {
  public:
    ProbedTia() : saved_(Tia) { Tia = ProbeCapture.tia; }
    ~ProbedTia() { Tia = saved_; }
    ProbedTia(const ProbedTia&) = delete;
    ProbedTia& operator=(const ProbedTia&) = delete;

  private:
    TiaState saved_;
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
    const PriorityTable& priority = *Tia.priorityTable;
    const uint8_t shown = priority[mask];
    std::array<ObjectExplanation, 6> explanations;
    for (unsigned k = 0; k < 6; ++k) {
        ObjectExplanation& e = explanations[k];
        e.object = kObjects[k];
        e.drawn = decisions[k].drawn;
        e.reason = decisions[k].reason;
        if (!e.drawn) continue;
        if (ProbeCapture.vblankOn) {
            e.reason = "VBLANK was on for this line";
        } else if (ProbeCapture.hmoveBar && p < 8) {
            e.reason = "the HMOVE bar blacks out pixels 0\u20137 of this line";
        } else if (priority[1u << k] == shown) {
            e.visible = true;
            e.reason = "drawn and visible: " + e.reason;
        } else {
            unsigned cover = 0;
            while (cover < 6 && !((mask >> cover) & 1u && priority[1u << cover] == shown)) ++cover;
            const bool playfieldFirst = Tia.priorityTable == &PriorityPlayfieldFirst;
            e.reason = std::string("drawn but covered by ") + kCoverNames[cover % 6] +
                       (playfieldFirst && cover < 2 ? " (CTRLPF D2 gives it priority)" : "");
        }
    }
    return explanations;
}

}  // namespace vexmor

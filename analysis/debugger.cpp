#include "analysis/debugger.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/cpu/cpu.h"
#include "core/machine/bus.h"
#include "core/tia/tia.h"

namespace vexmor {

namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kUnknown = kNever;

}  // namespace

struct Debugger::Kept {
    MachineSnapshot start;
    std::size_t instructions = kUnknown;  // known once it ended with a listener
};

// The debugger's listener: counts the frame's instructions, records each, and decides whether
// the frame pauses after it.
class Debugger::Watch : public FrameListener {
  public:
    // What a condition needs to remember from one instruction to the next: whether it held
    // after the instruction before (a condition on a line holds on the first of the
    // instructions in a row that meet it), and each changed-RAM term's byte before the
    // instruction.
    struct ConditionState {
        bool held = false;
        std::vector<uint8_t> before;
    };

    explicit Watch(Debugger& debugger) : d_(debugger) {}

    Mode mode = Mode::Run;
    const ConditionTerms* until = nullptr;  // set: this condition alone stops the frame
    bool breakpoints = false;               // the enabled breakpoints stop the frame
    std::size_t replayTarget = kNever;      // Replay: pause after this instruction
    std::vector<int32_t>* lines = nullptr;  // set: each instruction's line goes there
    // Whether each instruction is recorded and weighed: a plain run with only a listener
    // counts the instructions and leaves the recording to the listener.
    bool record = true;
    int32_t stepLine = 0;  // Line: the line the step leaves
    // What stopped the frame: set when AfterInstruction asked for a pause.
    bool hit = false;
    int breakpoint = -1;

    void ResetTerms() { breakpointStates_.clear(); }
    void Prepare() {
        hit = false;
        breakpoint = -1;
        breakpointStates_.resize(d_.breakpoints_.size());
        for (std::size_t b = 0; b < d_.breakpoints_.size(); ++b)
            breakpointStates_[b].before.resize(d_.breakpoints_[b].terms.size());
        if (until) untilState_ = ConditionState{false, std::vector<uint8_t>(until->size())};
        // Only a collision condition needs the line drawn up to the beam after every
        // instruction; drawing it in such short spans would slow every other condition.
        const auto readsCollisions = [](const ConditionTerms& terms) {
            return std::any_of(terms.begin(), terms.end(), [](const RunCondition& c) {
                return c.kind == RunCondition::Kind::CollisionBit;
            });
        };
        readsCollisions_ = until && readsCollisions(*until);
        if (breakpoints) {
            for (const Breakpoint& point : d_.breakpoints_)
                readsCollisions_ =
                    readsCollisions_ || (point.enabled && readsCollisions(point.terms));
        }
        CatchUpWithBeam();
        collisionsSeen_ = Tia.collisionWord;
    }

    void FrameStarting() override {
        if (mode != Mode::Replay) d_.FrameBegins();
        d_.executed_ = 0;
        if (d_.listener_) d_.listener_->FrameStarting();
    }

    void BeforeInstruction(const uint8_t* space) override {
        if (!record) {
            if (d_.listener_) d_.listener_->BeforeInstruction(space);
            return;
        }
        recorder_.Before(space);
        if (until) NoteBefore(*until, untilState_, space);
        if (breakpoints) {
            for (std::size_t b = 0; b < d_.breakpoints_.size(); ++b)
                NoteBefore(d_.breakpoints_[b].terms, breakpointStates_[b], space);
        }
        if (d_.listener_) d_.listener_->BeforeInstruction(space);
    }

    bool AfterInstruction(const uint8_t* space, int32_t pixel, RunStatus status) override {
        if (d_.listener_) d_.listener_->AfterInstruction(space, pixel, status);
        const std::size_t index = d_.executed_++;
        if (!record) return false;
        const TracedInstruction& entry = recorder_.After(space, pixel, status);
        if (lines) lines->push_back(entry.line);
        uint16_t collisions = collisionsSeen_;
        if (readsCollisions_) {
            CatchUpWithBeam();
            collisions = Tia.collisionWord;
        }
        bool pause = false;
        switch (mode) {
            case Mode::Replay: pause = index == replayTarget; break;
            case Mode::Instruction: pause = true; break;
            case Mode::ToNextLine: pause = entry.line != stepLine; break;
            default: break;
        }
        if (until && Holds(*until, untilState_, entry, space, collisions)) pause = true;
        if (breakpoints) {
            for (std::size_t b = 0; b < d_.breakpoints_.size(); ++b) {
                const Breakpoint& point = d_.breakpoints_[b];
                const bool holds =
                    Holds(point.terms, breakpointStates_[b], entry, space, collisions);
                if (holds && point.enabled && breakpoint < 0) {
                    breakpoint = static_cast<int>(b);
                    pause = true;
                }
            }
        }
        collisionsSeen_ = collisions;
        // Stopped, the line is drawn up to the beam, however the stop came about.
        if (pause) {
            hit = true;
            CatchUpWithBeam();
        }
        return pause;
    }

    const TracedInstruction& Last() const { return recorder_.Last(); }

  private:
    static void NoteBefore(const ConditionTerms& terms, ConditionState& state,
                           const uint8_t* space) {
        for (std::size_t t = 0; t < terms.size(); ++t)
            if (terms[t].kind == RunCondition::Kind::ChangesRam)
                state.before[t] = space[terms[t].address];
    }

    // Every term holds after this instruction.
    bool Holds(const ConditionTerms& terms, ConditionState& state, const TracedInstruction& entry,
               const uint8_t* space, uint16_t collisions) const {
        bool all = !terms.empty();
        const bool onLine = std::any_of(terms.begin(), terms.end(), [](const RunCondition& c) {
            return c.kind == RunCondition::Kind::ReachesLine;
        });
        for (std::size_t t = 0; t < terms.size() && all; ++t) {
            const RunCondition& term = terms[t];
            switch (term.kind) {
                case RunCondition::Kind::CollisionBit: {
                    const auto bit = static_cast<uint16_t>(1u << term.CollisionWordBit());
                    all = (collisions & bit) != 0 && (collisionsSeen_ & bit) == 0;
                    break;
                }
                case RunCondition::Kind::ChangesRam:
                    all = space[term.address] != state.before[t];
                    break;
                default: all = term.Matches(entry); break;
            }
        }
        if (!onLine) return all;
        const bool first = all && !state.held;
        state.held = all;
        return first;
    }

    Debugger& d_;
    InstructionRecorder recorder_;
    uint16_t collisionsSeen_ = 0;
    bool readsCollisions_ = false;
    std::vector<ConditionState> breakpointStates_;
    ConditionState untilState_;
};

void DrawLineSoFar(uint8_t* const* rows) {
    if (Paused.point == PausePoint::None || BeamLine < 1 || BeamLine > kFrameLines) return;
    uint8_t* row = rows[BeamLine];
    const auto drawn = static_cast<std::size_t>(std::clamp(PixelsDrawn, 0, kVisiblePixels));
    for (std::size_t i = 0; i < drawn; ++i) {
        const bool black = VblankOn || (Line.hmoveBar && i < 8);
        row[2 * i] = row[2 * i + 1] = black ? uint8_t{0} : Line.pixels[i];
    }
}

std::size_t KeptFrameBytes(const MachineSnapshot& start) {
    return sizeof(MachineSnapshot) + start.cartridge.ram.capacity();
}

Debugger::Debugger() : watch_(std::make_unique<Watch>(*this)), ring_(kKeptFrames) {}

Debugger::~Debugger() = default;

// ---- Breakpoints ----

std::optional<std::size_t> Debugger::AddBreakpoint(std::string_view text,
                                                   const SymbolTable* symbols, std::string& error) {
    ParsedConditionTerms parsed = ParseConditionText(text, symbols);
    if (parsed.terms.empty()) {
        error = parsed.error;
        return std::nullopt;
    }
    breakpoints_.push_back({std::string(text), std::move(parsed.terms), true});
    watch_->ResetTerms();
    return breakpoints_.size() - 1;
}

void Debugger::RemoveBreakpoint(std::size_t index) {
    if (index >= breakpoints_.size()) return;
    breakpoints_.erase(breakpoints_.begin() + static_cast<std::ptrdiff_t>(index));
    watch_->ResetTerms();
}

void Debugger::EnableBreakpoint(std::size_t index, bool on) {
    if (index < breakpoints_.size()) breakpoints_[index].enabled = on;
}

// ---- Running ----

bool Debugger::MidFrame() const { return Paused.point != PausePoint::None; }

DebugStop Debugger::Go(Mode mode, uint32_t frames, const ConditionTerms* until,
                       uint8_t* const* rows) {
    Watch& watch = *watch_;
    const bool anyBreakpoint = std::any_of(breakpoints_.begin(), breakpoints_.end(),
                                           [](const Breakpoint& b) { return b.enabled; });
    watch.mode = mode;
    watch.until = until;
    watch.breakpoints = !until && anyBreakpoint && mode != Mode::Instruction;
    watch.lines = nullptr;
    watch.record = until || watch.breakpoints || mode != Mode::Run;
    watch.stepLine = BeamLine;  // after an instruction, the line it ran on
    watch.Prepare();
    const bool listened = listener_ || until || watch.breakpoints || mode != Mode::Run;

    DebugStop stop;
    for (;;) {
        RunStatus status = 0;
        bool counted = true;
        if (listened || MidFrame()) {
            status = RunFrame(AddressSpace, rows, watch);
        } else {
            // The plain frame: the debugger only keeps its start.
            FrameBegins();
            executed_ = 0;
            counted = false;
            status = RunFrame(AddressSpace, rows);
        }
        stop.last = watch.record ? watch.Last() : TracedInstruction{};
        if (status == StatusPaused) {
            stop.midFrame = true;
            stop.reason =
                watch.breakpoint >= 0 || until ? StopReason::Breakpoint : StopReason::Step;
            stop.breakpoint = watch.breakpoint;
            break;
        }
        FrameEnded(counted ? executed_ : kUnknown);
        ++stop.framesEnded;
        stop.frameStatus = status;
        if (watch.hit) {
            // The instruction that met the condition ended the frame.
            stop.reason =
                watch.breakpoint >= 0 || until ? StopReason::Breakpoint : StopReason::Step;
            stop.breakpoint = watch.breakpoint;
            break;
        }
        if (status & StatusBadOpcode) {
            stop.reason = StopReason::BadOpcode;
            break;
        }
        if (mode != Mode::Run) {
            stop.reason = StopReason::Step;
            break;
        }
        if (stop.framesEnded >= frames) {
            stop.reason = StopReason::FramesDone;
            break;
        }
    }
    stop.instruction = executed_;
    stop_ = stop;
    return stop;
}

DebugStop Debugger::Run(uint32_t frames, uint8_t* const* rows) {
    return Go(Mode::Run, frames, nullptr, rows);
}

DebugStop Debugger::RunUntil(const ConditionTerms& terms, uint32_t frames, uint8_t* const* rows) {
    return Go(Mode::Run, frames, &terms, rows);
}

DebugStop Debugger::StepInstruction(uint8_t* const* rows) {
    return Go(Mode::Instruction, 1, nullptr, rows);
}

DebugStop Debugger::StepLine(uint8_t* const* rows) {
    return Go(Mode::ToNextLine, 1, nullptr, rows);
}

DebugStop Debugger::StepFrame(uint8_t* const* rows) {
    return Go(Mode::ToFrameEnd, 1, nullptr, rows);
}

// ---- Edits ----

void Debugger::NoteEdit() {
    edited_ = true;
    DropAfterCurrent();
}

bool Debugger::SetCpuRegister(char which, uint8_t value) {
    switch (std::toupper(static_cast<unsigned char>(which))) {
        case 'A': Cpu.A = value; break;
        case 'X': Cpu.X = value; break;
        case 'Y': Cpu.Y = value; break;
        case 'S': Cpu.S = value; break;
        case 'P': Cpu.P = value; break;
        default: return false;
    }
    NoteEdit();
    return true;
}

void Debugger::SetFlag(uint8_t flag, bool on) {
    Cpu.P = static_cast<uint8_t>(on ? (Cpu.P | flag) : (Cpu.P & ~flag));
    NoteEdit();
}

void Debugger::SetPc(uint16_t pc) {
    Cpu.PC = pc;
    NoteEdit();
}

bool Debugger::SetRam(unsigned address, uint8_t value) {
    if (address < 0x80 || address > 0xFF) return false;
    AddressSpace[address] = value;
    NoteEdit();
    return true;
}

bool Debugger::WriteChipRegister(unsigned address, uint8_t value) {
    constexpr unsigned kWsync = 0x02, kRsync = 0x03;
    const bool tia = address <= kLastTiaWriteRegister;
    const bool riot = address >= 0x280 && address <= 0x29F;
    if ((!tia && !riot) || address == kWsync || address == kRsync) return false;
    // The store ends where the stop's instruction ended: the cycles it charged are counted, so
    // the store adds none (a timer takes one, the cycle of the store itself).
    const int32_t cycles = InstructionCycles;
    const RunStatus status = InstructionStatus;
    InstructionCycles = tia ? 0 : 1;
    BusWrite(AddressSpace, address, value);
    InstructionCycles = cycles;
    InstructionStatus = status;
    NoteEdit();
    return true;
}

// ---- The kept frames ----

void Debugger::KeepFrames(bool on) {
    keeping_ = on;
    if (on) return;
    size_ = head_ = 0;
    next_ = 0;
}

Debugger::Kept& Debugger::Slot(std::size_t k) const { return *ring_[(head_ + k) % kKeptFrames]; }

const MachineSnapshot* Debugger::KeptFrame(std::size_t k) const {
    return k < size_ ? &Slot(k).start : nullptr;
}

void Debugger::FrameBegins() {
    if (!keeping_) return;
    auto n = static_cast<std::size_t>(next_);
    // Inside the kept frames, the same input goes on along them; other input starts anew here.
    if (n < size_ && !(Slot(n).start.controllers == Controllers)) size_ = n;
    if (n == size_) {
        if (size_ == kKeptFrames) {
            head_ = (head_ + 1) % kKeptFrames;
            --size_;
            --n;
        }
        std::unique_ptr<Kept>& slot = ring_[(head_ + size_) % kKeptFrames];
        if (!slot) slot = std::make_unique<Kept>();
        ++size_;
    }
    Kept& kept = Slot(n);
    TakeSnapshot(kept.start);
    kept.instructions = kUnknown;
    next_ = static_cast<std::ptrdiff_t>(n) + 1;
}

void Debugger::FrameEnded(std::size_t instructions) {
    if (keeping_ && next_ > 0)
        Slot(static_cast<std::size_t>(next_ - 1)).instructions = instructions;
}

void Debugger::DropAfterCurrent() {
    if (keeping_) size_ = std::min(size_, static_cast<std::size_t>(next_));
}

bool Debugger::UseKeptInput() {
    const auto n = static_cast<std::size_t>(next_);
    if (!keeping_ || n >= size_) return false;
    Controllers = Slot(n).start.controllers;
    return true;
}

// Runs kept frame k from its start under the watch, which pauses after instruction `index`
// (never for kNever) and leaves the ring alone.
DebugStop Debugger::ReplayStop(std::size_t k, std::size_t index, uint8_t* const* rows) {
    Watch& watch = *watch_;
    RestoreSnapshot(Slot(k).start);
    watch.mode = Mode::Replay;
    watch.record = true;
    watch.until = nullptr;
    watch.breakpoints = false;
    watch.replayTarget = index;
    watch.Prepare();
    const RunStatus status = RunFrame(AddressSpace, rows, watch);
    watch.lines = nullptr;
    next_ = static_cast<std::ptrdiff_t>(k) + 1;
    DebugStop stop;
    stop.reason = StopReason::Step;
    stop.last = watch.Last();
    if (status == StatusPaused) {
        stop.midFrame = true;
    } else {
        Slot(k).instructions = executed_;
        stop.framesEnded = 1;
        stop.frameStatus = status;
    }
    stop.instruction = executed_;
    stop_ = stop;
    return stop;
}

std::size_t Debugger::InstructionsOf(std::size_t k, uint8_t* const* rows) {
    if (Slot(k).instructions == kUnknown) ReplayStop(k, kNever, rows);
    return Slot(k).instructions;
}

std::vector<int32_t> Debugger::LinesOf(std::size_t k, std::size_t count, uint8_t* const* rows) {
    std::vector<int32_t> lines;
    lines.reserve(count);
    watch_->lines = &lines;
    ReplayStop(k, count - 1, rows);
    return lines;
}

// The machine at the start of kept frame k, between frames, with the picture of the frame
// before it when that one is kept.
DebugStop Debugger::BetweenFrames(std::size_t k) {
    DebugStop stop;
    stop.reason = StopReason::Step;
    RestoreSnapshot(Slot(k).start);
    next_ = static_cast<std::ptrdiff_t>(k);
    executed_ = 0;
    stop_ = stop;
    return stop;
}

DebugStop Debugger::StepBackFrame(uint8_t* const* rows) {
    if (!keeping_ || next_ <= 0) return stop_ = DebugStop{};
    const auto k = static_cast<std::size_t>(next_ - 1);
    if (k > 0) ShowKeptFrame(k - 1, rows);
    return BetweenFrames(k);
}

DebugStop Debugger::StepBackInstruction(uint8_t* const* rows) {
    if (!keeping_ || next_ <= 0) return stop_ = DebugStop{};
    const auto k = static_cast<std::size_t>(next_ - 1);
    if (MidFrame()) {
        if (executed_ >= 2) return ReplayStop(k, executed_ - 2, rows);
        return StepBackFrame(rows);
    }
    // Between frames: after the frame's last instruction, unless that one ended the frame
    // (a frame cannot pause on it), then after the one before.
    const std::size_t total = InstructionsOf(k, rows);
    if (total >= 1) {
        const DebugStop stop = ReplayStop(k, total - 1, rows);
        if (stop.midFrame) return stop;
    }
    if (total >= 2) return ReplayStop(k, total - 2, rows);
    return StepBackFrame(rows);
}

DebugStop Debugger::StepBackLine(uint8_t* const* rows) {
    if (!keeping_ || next_ <= 0) return stop_ = DebugStop{};
    auto k = static_cast<std::size_t>(next_ - 1);
    std::size_t count = MidFrame() ? executed_ : InstructionsOf(k, rows);
    if (count == 0) return StepBackFrame(rows);
    std::vector<int32_t> lines = LinesOf(k, count, rows);
    // Back over the stop's line to the line before it, then to that line's first instruction.
    std::size_t first = lines.size() - 1;
    while (first > 0 && lines[first - 1] == lines.back()) --first;
    if (first == 0) {
        // The stop's line is the frame's first: the line before is the last of the frame before.
        if (k == 0) return BetweenFrames(k);
        --k;
        count = InstructionsOf(k, rows);
        if (count == 0) return BetweenFrames(k);
        lines = LinesOf(k, count, rows);
        first = lines.size();
    }
    std::size_t target = first - 1;
    while (target > 0 && lines[target - 1] == lines[first - 1]) --target;
    return ReplayStop(k, target, rows);
}

DebugStop Debugger::ShowKeptFrame(std::size_t k, uint8_t* const* rows) {
    if (k >= size_) return stop_ = DebugStop{};
    return ReplayStop(k, kNever, rows);
}

void Debugger::ForgetMachine() {
    // The slots go too: the next cartridge's RAM may be smaller.
    for (std::unique_ptr<Kept>& slot : ring_) slot.reset();
    size_ = head_ = 0;
    next_ = 0;
    executed_ = 0;
    edited_ = false;
    Paused = PausedFrame{};
    stop_ = DebugStop{};
    watch_->ResetTerms();
}

}  // namespace vexmor

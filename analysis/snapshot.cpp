#include "analysis/snapshot.h"

namespace vexmor {

void TakeSnapshot(MachineSnapshot& s) {
#define VEXMOR_TAKE(member, variable, ...) CopyVariable(s.member, variable);
    VEXMOR_MACHINE_VARIABLES(VEXMOR_TAKE)
#undef VEXMOR_TAKE
    s.undocumented = UndocumentedOpcodeChoice();
}

void RestoreSnapshot(const MachineSnapshot& s) {
#define VEXMOR_RESTORE(member, variable, ...) CopyVariable(variable, s.member);
    VEXMOR_MACHINE_VARIABLES(VEXMOR_RESTORE)
#undef VEXMOR_RESTORE
    if (UndocumentedOpcodeChoice() != s.undocumented) SetUndocumentedOpcodes(s.undocumented);
}

namespace {

// Counts the instructions and pauses the frame after the one asked for.
class StopAfter : public FrameListener {
  public:
    explicit StopAfter(std::size_t index) : left_(index) {}
    void BeforeInstruction(const uint8_t*) override {}
    bool AfterInstruction(const uint8_t*, int32_t, RunStatus) override {
        if (left_ == 0) return true;
        --left_;
        return false;
    }

  private:
    std::size_t left_;
};

// Tells nothing and never pauses: a frame with a listener that continues a paused one.
class RunOn : public FrameListener {
  public:
    void BeforeInstruction(const uint8_t*) override {}
    bool AfterInstruction(const uint8_t*, int32_t, RunStatus) override { return false; }
};

}  // namespace

bool ReplayTo(const MachineSnapshot& frameStart, std::size_t index, uint8_t* const* rows) {
    RestoreSnapshot(frameStart);
    StopAfter stop(index);
    return RunFrame(AddressSpace, rows, stop) == StatusPaused;
}

RunStatus FinishFrame(uint8_t* const* rows) {
    RunOn runOn;
    return RunFrame(AddressSpace, rows, runOn);
}

}  // namespace vexmor

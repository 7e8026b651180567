#include "tests/perf/machine_snapshot.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

namespace vexmor::test {

MachineSnapshot MachineSnapshot::Take(const FrameBuffer& frame) {
    MachineSnapshot s;
    TakeSnapshot(s.machine);
    s.picture = frame.pixels;
    return s;
}

void MachineSnapshot::Restore(FrameBuffer& frame) const {
    RestoreSnapshot(machine);
    frame.pixels = picture;
}

namespace {

// Collects the names of the parts that differ, with the first differing index of an array.
class Differences {
  public:
    template <typename T>
    void Value(const char* name, const T& expected, const T& actual) {
        if (!(expected == actual)) {
            out_ << ' ' << name << " (" << +expected << " != " << +actual << ')';
            any_ = true;
        }
    }
    template <typename Range>
    void Bytes(const char* name, const Range& expected, const Range& actual, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (expected[i] != actual[i]) {
                out_ << ' ' << name << '[' << i << "] (" << +expected[i] << " != " << +actual[i]
                     << ')';
                any_ = true;
                return;
            }
        }
    }
    bool Any() const { return any_; }
    std::string Text() const { return out_.str(); }

  private:
    std::ostringstream out_;
    bool any_ = false;
};

}  // namespace

::testing::AssertionResult SameMachine(const MachineSnapshot& expected,
                                       const MachineSnapshot& actual) {
    Differences d;
    d.Bytes("picture", expected.picture, actual.picture, expected.picture.size());
    const vexmor::MachineSnapshot& e = expected.machine;
    const vexmor::MachineSnapshot& a = actual.machine;
    d.Bytes("AddressSpace", e.space, a.space, e.space.size());
    d.Value("A", e.cpu.A, a.cpu.A);
    d.Value("X", e.cpu.X, a.cpu.X);
    d.Value("Y", e.cpu.Y, a.cpu.Y);
    d.Value("P", e.cpu.P, a.cpu.P);
    d.Value("S", e.cpu.S, a.cpu.S);
    d.Value("PC", e.cpu.PC, a.cpu.PC);
    d.Value("InstructionStatus", e.instructionStatus, a.instructionStatus);
    d.Value("InstructionCycles", e.instructionCycles, a.instructionCycles);
    d.Value("LineCycleCount", e.lineCycleCount, a.lineCycleCount);
    d.Value("VblankOn", e.vblankOn, a.vblankOn);
    d.Value("BeamLine", e.beamLine, a.beamLine);
    d.Value("NextInstructionPixel", e.nextInstructionPixel, a.nextInstructionPixel);
    d.Value("WsyncHalt", e.wsyncHalt, a.wsyncHalt);
    d.Value("probeLine", e.probe.probeLine, a.probe.probeLine);
    d.Value("probeColumn", e.probe.probeColumn, a.probe.probeColumn);
    d.Value("capturedObjects", e.probe.capturedObjects, a.probe.capturedObjects);
    d.Bytes("PageZeroMirror", e.pageZeroMirror, a.pageZeroMirror, e.pageZeroMirror.size());

    const TiaState& et = e.tia;
    const TiaState& at = a.tia;
    d.Value("collisionWord", et.collisionWord, at.collisionWord);
    d.Value("backgroundColour", et.backgroundColour, at.backgroundColour);
    d.Value("playfieldColour", et.playfieldColour, at.playfieldColour);
    d.Value("player0Colour", et.player0Colour, at.player0Colour);
    d.Value("player1Colour", et.player1Colour, at.player1Colour);
    d.Value("ballWidth", et.ballWidth, at.ballWidth);
    d.Value("player0BitWidth", et.player0BitWidth, at.player0BitWidth);
    d.Value("player1BitWidth", et.player1BitWidth, at.player1BitWidth);
    d.Value("missile0Width", et.missile0Width, at.missile0Width);
    d.Value("missile1Width", et.missile1Width, at.missile1Width);
    d.Bytes("copyCount", et.copyCount, at.copyCount, et.copyCount.size());
    d.Value("copySpacing0", et.copySpacing0, at.copySpacing0);
    d.Value("copySpacing1", et.copySpacing1, at.copySpacing1);
    d.Bytes("position", et.position, at.position, et.position.size());
    d.Bytes("motion", et.motion, at.motion, et.motion.size());
    d.Bytes("PlayfieldBlocks", et.PlayfieldBlocks, at.PlayfieldBlocks, et.PlayfieldBlocks.size());
    d.Value("playfieldWindow", et.playfieldWindow, at.playfieldWindow);
    d.Value("scoreMode", et.scoreMode, at.scoreMode);
    d.Value("priorityTable is the same", et.priorityTable == at.priorityTable, true);
    d.Value("delayedGrp0", et.delayedGrp0, at.delayedGrp0);
    d.Value("delayedGrp1", et.delayedGrp1, at.delayedGrp1);
    d.Value("delayedEnabl", et.delayedEnabl, at.delayedEnabl);
    d.Value("hmoveClock", et.hmoveClock, at.hmoveClock);
    d.Value("hmoveStep", et.hmoveStep, at.hmoveStep);
    d.Value("hmoveLatched", et.hmoveLatched, at.hmoveLatched);
    d.Bytes("pendingMotion", et.pendingMotion, at.pendingMotion, et.pendingMotion.size());
    d.Value("barNextLine", et.barNextLine, at.barNextLine);

    d.Value("Timer.count", e.timer.count, a.timer.count);
    d.Value("Timer.prescaler", e.timer.prescaler, a.timer.prescaler);
    d.Value("Timer.shift", e.timer.shift, a.timer.shift);
    d.Value("Timer.wrapped", e.timer.wrapped, a.timer.wrapped);

    // What a line abandoned by BRK, a bad opcode or VSYNC leaves for the tests to look at, and
    // the copy schedule that the next copies of the line would follow.
    d.Bytes("Line.objectMask", e.line.objectMask, a.line.objectMask, e.line.objectMask.size());
    d.Bytes("Line.pixels", e.line.pixels, a.line.pixels, e.line.pixels.size());
    d.Bytes("copies.active", e.copies.active, a.copies.active, e.copies.active.size());
    d.Bytes("copies.previous", e.copies.previous, a.copies.previous, e.copies.previous.size());
    d.Bytes("copies.resetAt", e.copies.resetAt, a.copies.resetAt, e.copies.resetAt.size());

    if (!d.Any()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs in" << d.Text();
}

}  // namespace vexmor::test

#include "analysis/snapshot.h"

#include <algorithm>
#include <iterator>

namespace vexmor {

void TakeSnapshot(MachineSnapshot& s) {
    std::copy(std::begin(AddressSpace), std::end(AddressSpace), s.space.begin());
    s.cpu = Cpu;
    s.instructionStatus = InstructionStatus;
    s.instructionCycles = InstructionCycles;
    s.lineCycleCount = LineCycleCount;
    s.vblankOn = VblankOn;
    s.controllers = Controllers;
    s.probe = Probe;
    std::copy(std::begin(PageZeroMirror), std::end(PageZeroMirror), s.pageZeroMirror.begin());
    s.lastRegisterRead = LastRegisterRead;
    s.lastRegisterWrite = LastRegisterWrite;
    s.tia = Tia;
    s.line = Line;
    s.copies = Copies;
    s.tiaWriters = TiaWriters;
    s.timer = Timer;
    s.beamLine = BeamLine;
    s.nextInstructionPixel = NextInstructionPixel;
    s.wsyncHalt = WsyncHalt;
    s.beamPixel = BeamPixel;
    s.pixelsDrawn = PixelsDrawn;
    s.frameNumber = FrameNumber;
    s.paused = Paused;
    s.driverLine = DriverLine;
    s.probeCapture = ProbeCapture;
    s.cartridge = Cartridge;
    s.cartridgeHotSpotStart = CartridgeHotSpotStart;
    s.undocumented = UndocumentedOpcodeChoice();
}

void RestoreSnapshot(const MachineSnapshot& s) {
    std::copy(s.space.begin(), s.space.end(), std::begin(AddressSpace));
    Cpu = s.cpu;
    InstructionStatus = s.instructionStatus;
    InstructionCycles = s.instructionCycles;
    LineCycleCount = s.lineCycleCount;
    VblankOn = s.vblankOn;
    Controllers = s.controllers;
    Probe = s.probe;
    std::copy(s.pageZeroMirror.begin(), s.pageZeroMirror.end(), std::begin(PageZeroMirror));
    LastRegisterRead = s.lastRegisterRead;
    LastRegisterWrite = s.lastRegisterWrite;
    Tia = s.tia;
    Line = s.line;
    Copies = s.copies;
    TiaWriters = s.tiaWriters;
    Timer = s.timer;
    BeamLine = s.beamLine;
    NextInstructionPixel = s.nextInstructionPixel;
    WsyncHalt = s.wsyncHalt;
    BeamPixel = s.beamPixel;
    PixelsDrawn = s.pixelsDrawn;
    FrameNumber = s.frameNumber;
    Paused = s.paused;
    DriverLine = s.driverLine;
    ProbeCapture = s.probeCapture;
    Cartridge = s.cartridge;
    CartridgeHotSpotStart = s.cartridgeHotSpotStart;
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

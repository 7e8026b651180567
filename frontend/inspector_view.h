// The Inspector's views of the machine, without a window: the flags as letters, the frame's
// facts that the driver leaves behind, and the sticky probe's history of one pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/trace.h"
#include "core/machine/machine.h"

namespace vexmor {

// P as the letters NV-BDIZC, a set bit in capitals and a clear one in lower case; bit 5 has no
// name and shows as "-" either way.
std::string FlagLetters(uint8_t p);

// "A=2E X=00 Y=07 S=FD PC=F0A2 P=31 nv-BdizC"
std::string RegistersText(const CpuRegisters& cpu);

// How a frame ended, in words: "full", "VSYNC", "BRK", "bad opcode".
std::string FrameStatusText(RunStatus status);

// What a frame's trace tells about the frame as a whole: the lines where stores turned VSYNC
// and VBLANK (their D1) on and off, and the instructions that halted for WSYNC.
struct FrameFacts {
    std::size_t instructions = 0;
    std::vector<int32_t> vsyncOn, vsyncOff, vblankOn, vblankOff;
    std::size_t wsyncs = 0;
};
FrameFacts CollectFrameFacts(const std::vector<TracedInstruction>& trace);
// "none", "299", "299, 262"
std::string LinesText(const std::vector<int32_t>& lines);

// The row of the last instruction that ran before the beam drew pixel `column` of line `line`:
// the beam sees what it left. An instruction at that very pixel runs before it is drawn.
// Nothing if the frame had run no instruction by then.
std::optional<std::size_t> ProbedRow(const std::vector<TracedInstruction>& trace, int32_t line,
                                     int32_t column);

// One frame at the sticky probe's pixel: the colour byte drawn there and the objects the probe
// captured; `captured` is false for a frame that did not reach the pixel.
struct ProbeSample {
    bool captured = false;
    uint8_t colour = 0;
    uint8_t objects = 0;
};

// The last kProbeHistoryFrames samples, oldest first. Adding to a full history drops the oldest.
inline constexpr std::size_t kProbeHistoryFrames = 120;
class ProbeHistory {
  public:
    void Add(const ProbeSample& sample);
    void Clear() { count_ = 0; }
    std::size_t Size() const { return count_; }
    // Sample i, 0 the oldest kept.
    const ProbeSample& At(std::size_t i) const {
        return samples_[(next_ + kProbeHistoryFrames - count_ + i) % kProbeHistoryFrames];
    }

  private:
    std::array<ProbeSample, kProbeHistoryFrames> samples_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

}  // namespace vexmor

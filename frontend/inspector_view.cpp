#include "frontend/inspector_view.h"

#include <cstdio>
#include <cstring>

#include "analysis/disassembler.h"

namespace vexmor {

std::string FlagLetters(uint8_t p) {
    static constexpr char kSet[] = "NV-BDIZC";
    static constexpr char kClear[] = "nv-bdizc";
    std::string letters(8, '-');
    for (int bit = 7; bit >= 0; --bit) {
        const auto at = static_cast<std::size_t>(7 - bit);
        letters[at] = ((p >> bit) & 1) != 0 ? kSet[at] : kClear[at];
    }
    return letters;
}

std::string RegistersText(const CpuRegisters& cpu) {
    char text[64];
    std::snprintf(text, sizeof text, "A=%02X X=%02X Y=%02X S=%02X PC=%04X P=%02X ", cpu.A, cpu.X,
                  cpu.Y, cpu.S, static_cast<unsigned>(cpu.PC), cpu.P);
    return text + FlagLetters(cpu.P);
}

std::string FrameStatusText(RunStatus status) {
    if (status & StatusBadOpcode) return "bad opcode";
    if (status & StatusBrk) return "BRK";
    if (status & StatusVsync) return "VSYNC";
    return "full";
}

FrameFacts CollectFrameFacts(const std::vector<TracedInstruction>& trace) {
    FrameFacts facts;
    facts.instructions = trace.size();
    for (const TracedInstruction& entry : trace) {
        if (entry.status & StatusWsync) ++facts.wsyncs;
        if (entry.access != TracedAccess::Store) continue;
        const char* name = StoreRegisterName(entry.address);
        if (!name) continue;
        const bool on = (entry.value & 0x02) != 0;
        if (std::strcmp(name, "VSYNC") == 0)
            (on ? facts.vsyncOn : facts.vsyncOff).push_back(entry.line);
        if (std::strcmp(name, "VBLANK") == 0)
            (on ? facts.vblankOn : facts.vblankOff).push_back(entry.line);
    }
    return facts;
}

std::string LinesText(const std::vector<int32_t>& lines) {
    if (lines.empty()) return "none";
    std::string text;
    for (const int32_t line : lines) {
        if (!text.empty()) text += ", ";
        text += std::to_string(line);
    }
    return text;
}

std::optional<std::size_t> ProbedRow(const std::vector<TracedInstruction>& trace, int32_t line,
                                     int32_t column) {
    std::optional<std::size_t> row;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const TracedInstruction& entry = trace[i];
        if (entry.line < line || (entry.line == line && entry.pixel > column)) break;
        row = i;
    }
    return row;
}

void ProbeHistory::Add(const ProbeSample& sample) {
    samples_[next_] = sample;
    next_ = (next_ + 1) % kProbeHistoryFrames;
    if (count_ < kProbeHistoryFrames) ++count_;
}

}  // namespace vexmor

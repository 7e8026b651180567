#include "analysis/provenance.h"

#include "core/tia/registers.h"

namespace vexmor {

namespace {

// The strobes keep no image: what they show is the byte the program stored.
constexpr bool KeepsNoImage(TiaRegister reg) {
    return (reg >= RESP0 && reg <= RESBL) || reg == HMOVE;
}

}  // namespace

std::vector<RegisterProvenance> ProbedProvenance() {
    std::vector<RegisterProvenance> registers;
    registers.reserve(kPixelRegisters.size());
    for (const TiaRegister reg : kPixelRegisters) {
        const TiaWriteRecord& record = ProbeCapture.writers[reg];
        RegisterProvenance p;
        p.reg = reg;
        p.name = WriteRegisterName(reg);
        p.value = KeepsNoImage(reg) ? record.value : PageZeroMirror[reg];
        p.written = record.written;
        if (record.written) {
            p.pc = record.pc;
            p.line = record.line;
            p.cycle = record.cycle;
            p.framesAgo = ProbeCapture.frame - record.frame;
        }
        registers.push_back(p);
    }
    return registers;
}

}  // namespace vexmor

// Who wrote what the probed pixel used: for every TIA register that decides what a pixel shows,
// its value when the probe fired and the last instruction that wrote it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/frame/frame.h"
#include "core/tia/tia.h"

namespace vexmor {

struct RegisterProvenance {
    TiaRegister reg = VSYNC;
    const char* name = "";   // the hardware name, COLUBK
    uint8_t value = 0;       // its image when the probe fired; for RESP0-RESBL and HMOVE, which
                             // keep none, the byte last stored
    bool written = false;    // false: no instruction wrote it since power-on
    uint16_t pc = 0;         // the storing instruction, as the 6507 held its address
    int32_t line = 0;        // BeamLine of the store
    int32_t cycle = 0;       // the line cycle at which the storing instruction ended
    uint64_t framesAgo = 0;  // 0: the frame the probe fired in; 1 the frame before, ...
};

// The registers that decide what a pixel shows, in this order: the four colours, the playfield
// (PF0-PF2, CTRLPF), the players' graphics, sizes and reflections, the enables, the vertical
// delays, the missile locks, and the strobes that placed each object (RESP0, RESP1, RESM0,
// RESM1, RESBL) and moved them (HMOVE).
inline constexpr std::array<TiaRegister, 28> kPixelRegisters = {
    COLUP0, COLUP1, COLUPF, COLUBK, PF0,   PF1,   PF2,   CTRLPF, GRP0,   GRP1,
    NUSIZ0, NUSIZ1, REFP0,  REFP1,  ENAM0, ENAM1, ENABL, VDELP0, VDELP1, VDELBL,
    RESMP0, RESMP1, RESP0,  RESP1,  RESM0, RESM1, RESBL, HMOVE,
};

// Those registers as the probe left them: its page-zero snapshot and its copy of the TIA's
// write log (ProbeCapture). Meaningful once the probe has fired.
std::vector<RegisterProvenance> ProbedProvenance();

}  // namespace vexmor

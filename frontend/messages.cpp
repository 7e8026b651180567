#include "frontend/messages.h"

#include <cstdio>

namespace vexmor {

std::string BadOpcodeText(uint16_t pc) {
    char text[24];
    std::snprintf(text, sizeof text, "Bad opcode @:%04X", static_cast<unsigned>(pc));
    return text;
}

std::string BadOpcodeText(uint16_t pc, uint16_t shown) {
    if (shown == pc) return BadOpcodeText(pc);
    char text[16];
    std::snprintf(text, sizeof text, " (%04X)", static_cast<unsigned>(shown));
    return BadOpcodeText(pc) + text;
}

}  // namespace vexmor

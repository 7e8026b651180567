#include "frontend/messages.h"

#include <cstdio>

namespace vexmor {

std::string BadOpcodeText(uint16_t pc) {
    char text[24];
    std::snprintf(text, sizeof text, "Bad opcode @:%04X", static_cast<unsigned>(pc));
    return text;
}

}  // namespace vexmor

// Messages that the window and the runner give in the same words.
#pragma once

#include <cstdint>
#include <string>

namespace vexmor {

// "Bad opcode @:1234": the address of the opcode as four upper-case hexadecimal digits. The
// window shows it in a message box, the runner writes it to standard error.
std::string BadOpcodeText(uint16_t pc);

}  // namespace vexmor

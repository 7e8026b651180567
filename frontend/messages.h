// Messages that the window and the runner give in the same words.
#pragma once

#include <cstdint>
#include <string>

namespace vexmor {

// "Bad opcode @:1234": the address of the opcode as four upper-case hexadecimal digits. The
// window shows it in a message box, the runner writes it to standard error.
std::string BadOpcodeText(uint16_t pc);
// The window's form: the same, with the address as the program writes it after it where that
// differs: "Bad opcode @:1281 (F281)".
std::string BadOpcodeText(uint16_t pc, uint16_t shown);

}  // namespace vexmor

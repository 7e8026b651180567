// The 6507's instructions as text, read from the opcode map's rows: each instruction in the
// syntax that dasm reads back ("LDA ($80),Y", "STA WSYNC", "BNE F0A2"), with the TIA's and the
// RIOT's registers under their hardware names and, given a symbol table, the program's labels.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/labels.h"

namespace vexmor {

// Bytes of the instruction with this opcode: 1, 2 or 3 (1 for an opcode without a row).
unsigned InstructionLength(uint8_t opcode);

// The instruction whose bytes (opcode first, then up to two operand bytes) stand at `pc`, as
// the 6507 holds PC. Operands are written as dasm writes them: #$2E, $80, $80,X, ($80),Y,
// $F123, ($F0A0); the registers at the addresses the project's equates give them by name
// (WSYNC, CXP0FB, INTIM, TIM64T); an absolute operand below 100h takes dasm's ".w", so that it
// reads back as the same three bytes. Branch and jump targets are code addresses in four hex
// digits, or their labels. An opcode without a row is ".byte $02".
//
// Without labels a branch target is written in the window of `pc` (its top three bits). With
// them, names and targets are those of `bank`, the bank the instruction was fetched from (as
// ShownBank gives it): the labels the listing puts there, and a branch target as the listing
// writes it (or with the reset vector's top three bits). An operand in the chips' addresses is
// named by the register the access reaches: a store to 02h is WSYNC, a load CXP0FB, whatever
// other names the program gives the address.
std::string Disassemble(uint16_t pc, const uint8_t* bytes, const Labels* symbols = nullptr,
                        int bank = kNoBank);

// The hardware name of the register that a store to `address` (13 bits, any mirror) reaches,
// or null where a store reaches RAM or ROM, or a TIA address without a register.
const char* StoreRegisterName(unsigned address);
// The same for a load.
const char* LoadRegisterName(unsigned address);

}  // namespace vexmor

// The program's names by value, from its symbol table: what the disassembler and the trace
// write in place of an address.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "analysis/symbols.h"

namespace vexmor {

struct Labels {
    std::map<uint16_t, std::string> byValue;
    // The symbols that lie in the cartridge (A12 set), by their 13-bit address.
    std::map<uint16_t, std::string> code;

    Labels() = default;
    // Where several symbols share a value, the first by name is taken, passing over dasm's
    // local labels (those with a dot, as "1.loop").
    explicit Labels(const SymbolTable& symbols);

    // The label of a place in the cartridge (an instruction, a branch or jump target), matched
    // on the 13 address lines the 6507 has, so that F0A2 and 10A2 find the same label; or null.
    const std::string* CodeLabel(unsigned address) const;
    // The name of exactly this value, or null.
    const std::string* NameOf(unsigned value) const;
};

}  // namespace vexmor

// The program as its source writes it, read from the listing that dasm writes with -l: for every
// byte of the cartridge image, the label the source puts there, the source file, line and text
// of the instruction assembled there, and the address the program was assembled for (its rorg
// address; a bank-switched program often assembles its banks at different origins).
//
// A listing line is a line number, an address (the origin: where the byte lies in the image, not
// the relocated address), the bytes assembled and the source line as dasm rewrites it (a label
// from column 3, an instruction from column 6). Includes are marked by "------- FILE" lines;
// macro expansions number their lines from the macro's first line. RORG and REND are followed
// here to give each line the address the program uses.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "analysis/symbols.h"

namespace vexmor {

// One line of the program's source.
struct SourceLine {
    std::string file;      // the file's name without its folder: "kernel.asm"
    int32_t line = 0;      // its line number in that file, from 1
    std::string text;      // the instruction without label and comment: "sta GRP0"
    uint16_t address = 0;  // the address the program was assembled for (rorg): F281
};

struct Listing {
    // By offset in the image (0: its first byte). The label of an offset is the last label line
    // before the instruction there; a local label is written as dasm writes it, ".loop".
    std::map<uint32_t, std::string> labels;
    // Every line that assembled bytes, by the offset of its first byte.
    std::map<uint32_t, SourceLine> lines;
    // Names the listing gives to values: its equates and the labels of uninitialised segments
    // (RAM), by name as symbols.h keeps them.
    SymbolTable values;
};

Listing ParseListing(std::string_view text);

// A source line as the Inspector shows it: "kernel.asm:212  sta GRP0".
std::string SourceText(const SourceLine& line);

// Reads a listing file. True when it could be read; otherwise says why in reason.
bool ReadListingFile(const std::string& path, Listing& listing, std::string& reason);

}  // namespace vexmor

// The labels of a program, read from the symbol file that dasm writes with -s: a header line,
// then one symbol a line (its name, its value in hexadecimal, and flags), then an end line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vexmor {

// Symbol values by name. Names are as dasm wrote them (case kept; a local label carries its
// scope number, as "1.loop").
using SymbolTable = std::map<std::string, uint16_t, std::less<>>;

// The symbols of a symbol file's text that are 16-bit numbers: addresses and equates. String
// symbols and larger values are left out, as are lines of any other form.
SymbolTable ParseSymbols(std::string_view text);

// Reads a whole text file. True when it could be read; otherwise says why in reason.
bool ReadTextFile(const std::string& path, std::string& text, std::string& reason);

// Reads a symbol file. True when it could be read; otherwise says why in reason.
bool ReadSymbolFile(const std::string& path, SymbolTable& symbols, std::string& reason);

}  // namespace vexmor

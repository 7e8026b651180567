// The program's own words for the window: the symbol file and the dasm listing beside the
// cartridge (game.sym and game.lst for game.bin), read into labels fitted to the cartridge the
// machine holds, and the line that says what was read.
#pragma once

#include <string>
#include <string_view>

#include "analysis/labels.h"
#include "analysis/symbols.h"

namespace vexmor {

struct ProgramWords {
    SymbolTable symbols;
    Labels labels;
    std::string symbolFile;  // the files read, without their folders; empty where none was
    std::string listingFile;
};

// The file beside `cartridge` with its extension replaced: BesideCartridge("a/game.bin",
// ".lst") is "a/game.lst".
std::string BesideCartridge(const std::string& cartridge, std::string_view extension);

// Reads whichever of the two files can be read (a name that is empty, or a file that is
// missing, gives nothing), and fits the labels to the cartridge now in the slot.
ProgramWords ReadProgramWords(const std::string& symbolFile, const std::string& listingFile);

// "Labels: game.sym, game.lst", "Labels: none", and with a symbol file alone where labels
// share addresses, the rule that chose among them.
std::string LabelsStatus(const ProgramWords& words);

}  // namespace vexmor

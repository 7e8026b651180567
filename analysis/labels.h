// The program's own words: its names for values and places, from the symbol file that dasm
// writes with -s and, when there is one, from its listing (dasm -l), which also gives the source
// line of each instruction and the address each bank was assembled for. Told which cartridge is
// loaded, the labels name places bank by bank and write cartridge addresses as the program
// writes them, so that every address shown can be found in the listing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "analysis/listing.h"
#include "analysis/symbols.h"
#include "core/machine/machine.h"

namespace vexmor {

class Labels {
  public:
    Labels() = default;
    // With a symbol file only, where several labels share a cartridge address, a label that is
    // not local is taken before dasm's local ones, and among equals the first by name (the rule
    // SharedAddresses counts the uses of). With a listing, the label the source puts on the
    // instruction at that address in that bank is taken.
    explicit Labels(const SymbolTable& symbols, const Listing* listing = nullptr);

    // The loaded cartridge: the bytes of the part of the image its scheme switches (4 KB for
    // F8, 1 KB for E0, 2 KB for 3F and 2K images; the whole 4 KB of a 4K image) and the reset
    // vector as its image holds it.
    void SetCartridge(unsigned bankBytes, uint16_t resetVector);
    // The same, read from the cartridge in the slot.
    void TakeLoadedCartridge();

    // The label of a place in the cartridge (an instruction, a branch or jump target) fetched
    // from `bank` (as ShownBank gives it); matched on the 13 address lines the 6507 has, so that
    // F0A2 and 10A2 find the same label. Null if the program names none there.
    const std::string* CodeLabel(unsigned address, int bank = kNoBank) const;
    // The program's name for exactly this value (the first by name, locals last), or null.
    const std::string* NameOf(unsigned value) const;
    // Every name the program gives this value, in order of name.
    const std::vector<std::string>* NamesOf(unsigned value) const;
    // The source line of the instruction at `address` in `bank`; null without a listing.
    const SourceLine* Source(unsigned address, int bank = kNoBank) const;
    // A cartridge address (1000h-1FFFh in 13 bits) as the program writes it: as the listing
    // writes addresses in that bank, or without a listing with the top three bits of the reset
    // vector (F234 for 1234 with a vector of F000). Other addresses in 13 bits; all addresses
    // as they are before SetCartridge.
    uint16_t Shown(unsigned address, int bank = kNoBank) const;
    // The bank a jump or branch from `from` in `bank` reaches `target` in: the same bank inside
    // the part of the cartridge that `from` lies in, else the one the cartridge shows there now.
    int TargetBank(unsigned from, int bank, unsigned target) const;

    bool HasListing() const { return haveListing_; }
    bool Empty() const { return names_.empty() && !haveListing_; }
    // With a symbol file only: the cartridge addresses where several labels that are not local
    // share the address, and the first by name was taken.
    std::size_t SharedAddresses() const { return shared_; }

  private:
    uint32_t ImageOffset(unsigned address, int bank) const;

    std::map<uint16_t, std::vector<std::string>> names_;
    // Without a listing: the symbols in the cartridge (A12 set), by their 13-bit address.
    std::map<uint16_t, std::string> code_;
    std::size_t shared_ = 0;
    bool haveListing_ = false;
    std::map<uint32_t, std::string> listedLabels_;
    std::map<uint32_t, SourceLine> lines_;
    // The address each part of the image was assembled for at its first byte.
    std::map<uint32_t, uint16_t> bases_;
    unsigned bankBytes_ = kRomSize;
    uint16_t resetVector_ = kRomStart;
    bool haveCartridge_ = false;
};

// dasm's local label "1.loop" of a symbol file as the source writes it: ".loop".
std::string LocalLabelAsWritten(const std::string& name);

}  // namespace vexmor

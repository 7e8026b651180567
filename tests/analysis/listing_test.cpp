// The program's own words from dasm's listing of a bank-switched cartridge of ours whose banks
// are assembled at different origins (tests/carts/listing_banks.asm): labels bank by bank, with
// dasm's local labels and two labels on one instruction, source lines (a macro's included), the
// addresses as the listing writes them, and the same image with its symbol file alone.
#include "analysis/listing.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/disassembler.h"
#include "analysis/labels.h"
#include "analysis/trace.h"
#include "core/frame/frame.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

constexpr const char* kListingCart = "listing_banks";

std::string SiblingPath(const char* extension) {
    const std::string path = test::CartridgePath(kListingCart);
    return path.substr(0, path.size() - 4) + extension;
}

Listing ReadCartListing() {
    Listing listing;
    std::string reason;
    EXPECT_TRUE(ReadListingFile(SiblingPath(".lst"), listing, reason)) << reason;
    return listing;
}

TEST(Listing, GivesEachOffsetItsLabelAndSourceLine) {
    const Listing listing = ReadCartListing();
    struct Label {
        uint32_t offset;
        const char* name;
    };
    const Label labels[] = {
        {0x010C, "Switched"}, {0x010E, ".loop"}, {0x1000, "Reset"},
        {0x1005, ".clear"},   {0x1100, "Frame"}, {0x1106, ".loop"},
        {0x110C, "Never"},    {0x1114, "Main"},  // the last of the two label lines before the
                                                 // instruction
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.name);
        ASSERT_TRUE(listing.labels.count(l.offset));
        EXPECT_EQ(listing.labels.at(l.offset), l.name);
    }
    struct Line {
        uint32_t offset;
        const char* file;
        int32_t line;
        const char* text;
        uint16_t address;
    };
    const Line lines[] = {
        {0x010C, "listing_banks.asm", 23, "ldx #3", 0xD10C},
        {0x0111, "listing_banks.asm", 27, "lda $1FF9", 0xD111},  // without its comment
        {0x0FFC, "listing_banks.asm", 30, ".word.w Reset", 0xDFFC},
        {0x1006, "cart.inc", 19, "sta $00,x", 0xF006},  // CLEAN_START's line in the include
        {0x100C, "listing_banks.asm", 38, "jmp Frame", 0xF00C},
        {0x1102, "listing_banks.asm", 43, "sta WSYNC", 0xF102},
        {0x1114, "listing_banks.asm", 53, "inc Count", 0xF114},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        ASSERT_TRUE(listing.lines.count(l.offset));
        const SourceLine& source = listing.lines.at(l.offset);
        EXPECT_EQ(source.file, l.file);
        EXPECT_EQ(source.line, l.line);
        EXPECT_EQ(source.text, l.text);
        EXPECT_EQ(source.address, l.address);
    }
    EXPECT_FALSE(listing.lines.count(0x1103));  // an operand byte starts no line
    EXPECT_EQ(listing.values.at("Count"), 0x80);
    EXPECT_EQ(listing.values.at("WSYNC"), 0x02);
}

TEST(Listing, AFileThatCannotBeReadSaysWhy) {
    Listing listing;
    std::string reason;
    EXPECT_FALSE(ReadListingFile(SiblingPath(".missing"), listing, reason));
    EXPECT_EQ(reason, "No such file or directory");
}

// One 13-bit address, 110Ch, in either bank; and the same with the symbol file alone.
TEST(Listing, LabelsAndAddressesFollowTheBank) {
    const Listing listing = ReadCartListing();
    SymbolTable symbols;
    std::string reason;
    ASSERT_TRUE(ReadSymbolFile(SiblingPath(".sym"), symbols, reason)) << reason;
    Labels listed(symbols, &listing);
    Labels symbolsOnly(symbols);
    for (Labels* labels : {&listed, &symbolsOnly}) labels->SetCartridge(0x1000, 0xF000);

    struct Case {
        unsigned address;
        int bank;
        const char* listedLabel;
        uint16_t listedForm;
        const char* symbolLabel;
        uint16_t symbolForm;
    };
    const Case cases[] = {
        {0x110C, 0, "Switched", 0xD10C, "Never", 0xF10C},
        {0x110C, 1, "Never", 0xF10C, "Never", 0xF10C},
        {0x110E, 0, ".loop", 0xD10E, ".loop", 0xF10E},
        {0x1114, 1, "Main", 0xF114, "Back", 0xF114},  // the first by name, said so below
        {0x1111, 0, nullptr, 0xD111, nullptr, 0xF111},
        {0x0080, kNoBank, "Count", 0x0080, "Count", 0x0080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address << " in bank " << c.bank);
        const std::string* label = listed.CodeLabel(c.address, c.bank);
        EXPECT_EQ(label ? *label : "-", c.listedLabel ? c.listedLabel : "-");
        EXPECT_EQ(listed.Shown(c.address, c.bank), c.listedForm);
        const std::string* named = symbolsOnly.CodeLabel(c.address, c.bank);
        if (c.address >= kRomStart) {
            EXPECT_EQ(named ? *named : "-", c.symbolLabel ? c.symbolLabel : "-");
        }
        EXPECT_EQ(symbolsOnly.Shown(c.address, c.bank), c.symbolForm);
    }
    EXPECT_EQ(symbolsOnly.SharedAddresses(), 2u);  // 110Ch and 1114h
    const SourceLine* source = listed.Source(0x1102, 1);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->text, "sta WSYNC");
    EXPECT_EQ(listed.Source(0x1102, 0), nullptr);  // bank 0 has nothing there
    EXPECT_EQ(symbolsOnly.Source(0x1102, 1), nullptr);
}

// The traced frame as the runner writes it: bank 0's instructions at D1xx with their labels.
TEST(Listing, TheTraceWritesTheBanksAsTheListingDoes) {
    PowerOnState();
    test::LoadAndReset(kListingCart);
    const Listing listing = ReadCartListing();
    Labels labels(SymbolTable{}, &listing);
    labels.TakeLoadedCartridge();
    Labels plain;
    plain.TakeLoadedCartridge();
    test::FrameBuffer frame;
    InstructionTrace trace;
    RunFrame(AddressSpace, frame.rows.data(), trace);
    std::string switched, branch, back, plainSwitched;
    for (const TracedInstruction& entry : trace.Instructions()) {
        const std::string text = FormatTracedInstruction(entry, &labels);
        if (entry.bank == 0 && (entry.pc & kAddressMask) == 0x110C && switched.empty()) {
            switched = text;
            plainSwitched = FormatTracedInstruction(entry, &plain);
        }
        if (entry.bank == 0 && (entry.pc & kAddressMask) == 0x110F) branch = text;
        if (entry.bank == 1 && (entry.pc & kAddressMask) == 0x1102) back = text;
    }
    EXPECT_NE(switched.find(" 0:D10C A2 03    LDX #$03 "), std::string::npos) << switched;
    EXPECT_NE(plainSwitched.find(" 0:F10C A2 03    LDX #$03 "), std::string::npos) << plainSwitched;
    EXPECT_NE(branch.find(" 0:D10F D0 FD    BNE .loop "), std::string::npos) << branch;
    EXPECT_NE(back.find(" 1:F102 85 02    STA WSYNC "), std::string::npos) << back;
}

}  // namespace
}  // namespace vexmor

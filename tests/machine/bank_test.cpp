// Bank-switched cartridges: one small cartridge of ours per scheme, each bank (or slice)
// painting a stripe in its own colour and leaving its mark in RAM; hot spots reached by loads
// and stores through the bus, and never by the processor's direct paths; the SC cartridges'
// RAM with its two ports; schemes forced by name; and sizes that no scheme takes.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

using Colours = std::vector<uint8_t>;

std::vector<uint8_t> ImageOf(std::string_view stem) {
    std::ifstream in(test::CartridgePath(stem), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The colours down column 80 of the picture, one entry for each run of at least 8 rows that is
// not blank: the stripes from top to bottom.
Colours Stripes(const test::FrameBuffer& picture) {
    Colours stripes;
    int row = 0;
    while (row < kPictureHeight) {
        const uint8_t colour = picture.At(80, row);
        int end = row;
        while (end < kPictureHeight && picture.At(80, end) == colour) ++end;
        if (colour != 0 && end - row >= 8) stripes.push_back(colour);
        row = end;
    }
    return stripes;
}

std::vector<uint8_t> Ram(unsigned at, std::size_t count) {
    return {AddressSpace + at, AddressSpace + at + count};
}

class BankTest : public test::MachineTest {
  protected:
    // Loads and resets as the first Step after a load does, then runs three frames: the first
    // ends at the start-up's VSYNC, the other two are whole.
    void RunThreeFrames(std::string_view stem, BankScheme scheme = BankScheme::Auto) {
        const CartridgeLoad load = LoadCartridgeImage(test::CartridgePath(stem), scheme);
        ASSERT_TRUE(load.loaded) << load.reason;
        ResetMachine(AddressSpace);
        std::fill(picture_.pixels.begin(), picture_.pixels.end(), uint8_t{0});
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
        }
    }

    test::FrameBuffer picture_;
};

TEST_F(BankTest, EachSchemeShowsEveryBankInTurn) {
    struct Case {
        const char* stem;
        BankScheme scheme;
        std::size_t size;
        Colours stripes;  // F8, F6, F4: from the start bank, the last one
        std::vector<uint8_t> visits;
        std::vector<uint8_t> seen;  // SC: the number the bank before left in the RAM
        unsigned bank;
    };
    const Case cases[] = {
        {"bank_f8", BankScheme::F8, 0x2000, {0x46, 0x1E}, {2, 2}, {0, 0}, 1},
        {"bank_f8sc", BankScheme::F8SC, 0x2000, {0x46, 0x1E}, {2, 2}, {2, 1}, 1},
        {"bank_f6",
         BankScheme::F6,
         0x4000,
         {0xC6, 0x1E, 0x46, 0x86},
         {2, 2, 2, 2},
         {0, 0, 0, 0},
         3},
        {"bank_f6sc",
         BankScheme::F6SC,
         0x4000,
         {0xC6, 0x1E, 0x46, 0x86},
         {2, 2, 2, 2},
         {4, 1, 2, 3},
         3},
        {"bank_f4",
         BankScheme::F4,
         0x8000,
         {0xDA, 0x1E, 0x46, 0x86, 0xC6, 0x28, 0x5A, 0x9A},
         {2, 2, 2, 2, 2, 2, 2, 2},
         {0, 0, 0, 0, 0, 0, 0, 0},
         7},
        {"bank_f4sc",
         BankScheme::F4SC,
         0x8000,
         {0xDA, 0x1E, 0x46, 0x86, 0xC6, 0x28, 0x5A, 0x9A},
         {2, 2, 2, 2, 2, 2, 2, 2},
         {8, 1, 2, 3, 4, 5, 6, 7},
         7},
        // E0 and 3F: the marker byte that only the slice or bank itself holds.
        {"bank_e0",
         BankScheme::E0,
         0x2000,
         {0x1E, 0x46, 0x86, 0xC6, 0x28, 0x5A, 0x9A},
         {2, 2, 2, 2, 2, 2, 2},
         {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16},
         6},
        // The fourth stripe stores 5 to 3Fh: bank 1 again.
        {"bank_3f",
         BankScheme::ThreeF,
         0x2000,
         {0x1E, 0x46, 0x86, 0x46},
         {2, 4, 2},
         {0x10, 0x11, 0x12},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        PowerOnState();
        RunThreeFrames(c.stem);
        EXPECT_EQ(Cartridge.scheme, c.scheme) << BankSchemeName(Cartridge.scheme);
        EXPECT_EQ(Cartridge.size, c.size);
        EXPECT_EQ(Stripes(picture_), c.stripes) << picture_.Save(c.stem);
        EXPECT_EQ(Ram(0x80, c.visits.size()), c.visits);
        EXPECT_EQ(Ram(0x88, c.seen.size()), c.seen);
        EXPECT_EQ(Cartridge.bank, c.bank);
    }
}

TEST_F(BankTest, E0ShowsOneSliceInEachSegment) {
    RunThreeFrames("bank_e0");
    // The frame ends after slice 6 went into segment 0, 4 into segment 1 and 5 into segment 2.
    EXPECT_EQ(Cartridge.slices, (std::array<uint8_t, 4>{6, 4, 5, 7}));
    const std::vector<uint8_t> image = ImageOf("bank_e0");
    for (unsigned segment = 0; segment < 4; ++segment) {
        SCOPED_TRACE(segment);
        const auto slice = image.begin() + Cartridge.slices[segment] * 0x400;
        EXPECT_TRUE(std::equal(slice, slice + 0x400, AddressSpace + 0x1000 + segment * 0x400));
    }
}

// Runs one instruction placed in RAM at 80h.
void RunFromRam(std::initializer_list<uint8_t> code) {
    test::Poke(0x80, code);
    Cpu.PC = 0x80;
    ExecuteInstruction(AddressSpace);
}

bool Shows(const std::vector<uint8_t>& image, unsigned bank) {
    return std::equal(image.begin() + bank * 0x1000, image.begin() + (bank + 1) * 0x1000,
                      AddressSpace + 0x1000);
}

TEST_F(BankTest, HotSpotsSwitchByLoadAndStoreThroughTheBusOnly) {
    const std::vector<uint8_t> image = ImageOf("bank_f8");
    ASSERT_TRUE(LoadCartridgeImage(test::CartridgePath("bank_f8")).loaded);
    EXPECT_EQ(Cartridge.bank, 1u);
    EXPECT_TRUE(Shows(image, 1)) << "the load starts in the last bank";
    EXPECT_EQ(Cpu.PC, (image[0x1FFC] | unsigned{image[0x1FFD]} << 8) & kAddressMask)
        << "from the start bank's reset vector";

    struct Step {
        const char* what;
        std::initializer_list<uint8_t> code;
        unsigned bank;
    };
    const Step steps[] = {
        {"LDA 1FF8h switches to bank 0", {0xAD, 0xF8, 0x1F}, 0},
        {"STA FFF9h switches to bank 1", {0x8D, 0xF9, 0xFF}, 1},
        {"INC 1FF8h changes the byte in place and switches nothing", {0xEE, 0xF8, 0x1F}, 1},
        {"CPX 1FF8h reads the array and switches nothing", {0xEC, 0xF8, 0x1F}, 1},
        {"LDA 1FF7h is no hot spot", {0xAD, 0xF7, 0x1F}, 1},
        {"LDA 1FF9h,X with X = FFh reaches 20F8h, that is 00F8h: RAM", {0xBD, 0xF9, 0x1F}, 1},
        {"LDA (90h),Y reaches 1FF8h through a pointer", {0xB1, 0x90}, 0},
    };
    test::Poke(0x90, {0xF0, 0x1F});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Cpu.X = 0xFF;
        Cpu.Y = 0x08;
        RunFromRam(step.code);
        EXPECT_EQ(Cartridge.bank, step.bank);
        EXPECT_TRUE(Shows(image, step.bank));
    }
}

TEST_F(BankTest, ScRamTakesStoresAtOnePortAndAnswersLoadsAtTheOther) {
    ASSERT_TRUE(LoadCartridgeImage(test::CartridgePath("bank_f8sc")).loaded);
    BusWrite(AddressSpace, 0x1005, 0x42);
    BusWrite(AddressSpace, 0xF07F, 0x24);  // the last byte, as a program writes it
    EXPECT_EQ(BusRead(AddressSpace, 0x1085), 0x42);
    EXPECT_EQ(BusRead(AddressSpace, 0xF0FF), 0x24);
    BusWrite(AddressSpace, 0x1085, 0x99);  // the read port takes no store
    EXPECT_EQ(BusRead(AddressSpace, 0x1085), 0x42);
    // The RAM stays what it is while the banks change under it.
    BusRead(AddressSpace, 0x1FF8);
    EXPECT_EQ(Cartridge.bank, 0u);
    EXPECT_EQ(BusRead(AddressSpace, 0x1085), 0x42);
    BusWrite(AddressSpace, 0x1FF9, 0);
    EXPECT_EQ(Cartridge.bank, 1u);
    EXPECT_EQ(BusRead(AddressSpace, 0x10FF), 0x24);

    // Without RAM the same stores vanish, as stores to any cartridge do.
    PowerOnState();
    ASSERT_TRUE(LoadCartridgeImage(test::CartridgePath("bank_f8")).loaded);
    const uint8_t rom = AddressSpace[0x1085];
    BusWrite(AddressSpace, 0x1005, static_cast<uint8_t>(~rom));
    EXPECT_EQ(BusRead(AddressSpace, 0x1085), rom);
}

TEST_F(BankTest, AForcedSchemeOverridesTheRecognisedOne) {
    // Forced to plain F8, the SC cartridge's RAM is gone: its read port shows the ROM's zeros.
    RunThreeFrames("bank_f8sc", BankScheme::F8);
    EXPECT_EQ(Cartridge.scheme, BankScheme::F8);
    EXPECT_EQ(Stripes(picture_), (Colours{0x46, 0x1E}));
    EXPECT_EQ(Ram(0x88, 2), (std::vector<uint8_t>{0, 0}));

    struct Refusal {
        BankScheme scheme;
        const char* reason;
    };
    const Refusal refusals[] = {
        {BankScheme::F6, "8192 bytes do not fit the F6 scheme (16K)"},
        {BankScheme::F4SC, "8192 bytes do not fit the F4SC scheme (32K)"},
        {BankScheme::FourK, "8192 bytes do not fit the 4K scheme (up to 4K)"},
    };
    const std::vector<uint8_t> before(AddressSpace + 0x1000, AddressSpace + 0x2000);
    const uint16_t pc = Cpu.PC;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.reason);
        const CartridgeLoad load = LoadCartridgeImage(test::CartridgePath("bank_f8"), r.scheme);
        EXPECT_FALSE(load.loaded);
        EXPECT_EQ(load.reason, r.reason);
        EXPECT_EQ(Cartridge.scheme, BankScheme::F8);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), AddressSpace + 0x1000));
        EXPECT_EQ(Cpu.PC, pc);
    }

    // Forced 3F on an image that auto reads as F8.
    PowerOnState();
    ASSERT_TRUE(LoadCartridgeImage(test::CartridgePath("bank_f8"), BankScheme::ThreeF).loaded);
    EXPECT_EQ(Cartridge.scheme, BankScheme::ThreeF);
}

TEST(BankSchemeNames, ReadBackAndIgnoreCase) {
    for (const BankScheme scheme :
         {BankScheme::Auto, BankScheme::TwoK, BankScheme::FourK, BankScheme::F8, BankScheme::F8SC,
          BankScheme::E0, BankScheme::F6, BankScheme::F6SC, BankScheme::F4, BankScheme::F4SC,
          BankScheme::ThreeF}) {
        BankScheme read = BankScheme::Auto;
        ASSERT_TRUE(BankSchemeFromName(BankSchemeName(scheme), read)) << BankSchemeName(scheme);
        EXPECT_EQ(read, scheme);
    }
    BankScheme read = BankScheme::Auto;
    EXPECT_TRUE(BankSchemeFromName("f8sc", read));
    EXPECT_EQ(read, BankScheme::F8SC);
    EXPECT_FALSE(BankSchemeFromName("F8S", read));
    EXPECT_FALSE(BankSchemeFromName("", read));
}

}  // namespace
}  // namespace vexmor

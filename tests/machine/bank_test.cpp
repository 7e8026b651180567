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

// The tour carts' stripes (from the last bank, then the first) and visits, and with RAM what
// each bank found there: the slot before it plus one.
const Colours kTour{0xDA, 0x1E, 0x46, 0x86, 0xC6, 0x28, 0x5A, 0x9A};
const std::vector<uint8_t> kTwice(8, 2);
const std::vector<uint8_t> kNothing(8, 0);
const std::vector<uint8_t> kLeft{8, 1, 2, 3, 4, 5, 6, 7};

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
        // 64 KB of 3F: banks 0, 17 and 30, then 49, that is 17 again.
        {"bank_3f64",
         BankScheme::ThreeF,
         0x10000,
         {0x1E, 0x46, 0x86, 0x46},
         {2, 4, 2},
         {0x10, 0x11, 0x12},
         17},
        {"bank_3e",
         BankScheme::ThreeE,
         0x2000,
         {0x1E, 0x46, 0x86, 0x46},
         {2, 4, 2},
         {0x10, 0x11, 0x12},
         1},
        // The tours of eight banks from the first to the last, starting in the last.
        {"bank_ef", BankScheme::EF, 0x10000, kTour, kTwice, kNothing, 15},
        {"bank_efsc", BankScheme::EFSC, 0x10000, kTour, kTwice, kLeft, 15},
        {"bank_df", BankScheme::DF, 0x20000, kTour, kTwice, kNothing, 31},
        {"bank_dfsc", BankScheme::DFSC, 0x20000, kTour, kTwice, kLeft, 31},
        {"bank_bf", BankScheme::BF, 0x40000, kTour, kTwice, kNothing, 63},
        {"bank_bfsc", BankScheme::BFSC, 0x40000, kTour, kTwice, kLeft, 63},
        {"bank_fa", BankScheme::FA, 0x3000, {0x86, 0x1E, 0x46}, {2, 2, 2}, {3, 1, 2}, 2},
        // F0 goes through all sixteen banks from the last, two to a colour, back to the last.
        {"bank_f0",
         BankScheme::F0,
         0x10000,
         {0xDA, 0x1E, 0x46, 0x86, 0xC6, 0x28, 0x5A, 0x9A, 0xDA, 0x1E, 0x46, 0x86, 0xC6, 0x28, 0x5A,
          0x9A},
         std::vector<uint8_t>(8, 4),
         kNothing,
         15},
        {"bank_ua", BankScheme::UA, 0x2000, {0x1E, 0x46}, {2, 2}, {0, 0}, 0},
        {"bank_fe", BankScheme::FE, 0x2000, {0x1E, 0x46}, {2, 2}, {0x10, 0x11}, 0},
        // E7: slices 0, 3, 6 and 1; the frame ends with slice 1.
        {"bank_e7",
         BankScheme::E7,
         0x4000,
         {0x1E, 0xC6, 0x9A, 0x46},
         {2, 2, 0, 2, 0, 0, 2},
         {0x10, 0x11, 0, 0x13, 0, 0, 0x16},
         1},
        {"bank_cv", BankScheme::CV, 0x800, {0x1E}, {}, {}, 0},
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
        EXPECT_EQ(Cartridge.banks[0], c.bank);
    }
}

TEST_F(BankTest, E0ShowsOneSliceInEachSegment) {
    RunThreeFrames("bank_e0");
    // The frame ends after slice 6 went into segment 0, 4 into segment 1 and 5 into segment 2.
    EXPECT_EQ(Cartridge.banks, (std::array<uint16_t, 4>{6, 4, 5, 7}));
    const std::vector<uint8_t> image = ImageOf("bank_e0");
    for (unsigned segment = 0; segment < 4; ++segment) {
        SCOPED_TRACE(segment);
        const auto slice = image.begin() + Cartridge.banks[segment] * 0x400;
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
    EXPECT_EQ(Cartridge.banks[0], 1u);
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
        EXPECT_EQ(Cartridge.banks[0], step.bank);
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
    EXPECT_EQ(Cartridge.banks[0], 0u);
    EXPECT_EQ(BusRead(AddressSpace, 0x1085), 0x42);
    BusWrite(AddressSpace, 0x1FF9, 0);
    EXPECT_EQ(Cartridge.banks[0], 1u);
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
        {BankScheme::CV, "8192 bytes do not fit the CV scheme (2K)"},
        {BankScheme::BFSC, "8192 bytes do not fit the BFSC scheme (256K)"},
        {BankScheme::FA, "8192 bytes do not fit the FA scheme (12K)"},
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

TEST_F(BankTest, CartridgeRamKeepsWhatTheProgramWroteInEveryPage) {
    struct Case {
        const char* stem;
        unsigned seenAt;
        std::vector<uint8_t> seen;  // what the program read back, then what it found at start
        std::vector<std::pair<std::size_t, uint8_t>> ram;  // bytes of the slot's RAM
    };
    const Case cases[] = {
        // E7: the 1 KB RAM's first and last byte, the byte before the frame wrote it, then the
        // four 256-byte pages.
        {"bank_e7",
         0x90,
         {0xA5, 0x5A, 0xA5, 0, 0x40, 0x41, 0x42, 0x43},
         {{0, 0xA5}, {0x3FF, 0x5A}, {0x410, 0x40}, {0x510, 0x41}, {0x610, 0x42}, {0x710, 0x43}}},
        // 3E: page 5's first and last byte, page 6's first, page 5's first before the frame.
        {"bank_3e",
         0x90,
         {0x55, 0xAA, 0x66, 0x55},
         {{0x1400, 0x55}, {0x17FF, 0xAA}, {0x1800, 0x66}}},
        {"bank_cv",
         0x90,
         {0xC0, 0xC1, 0xC2, 0xC3, 0x3C, 0, 0xC0},
         {{0, 0xC0}, {3, 0xC3}, {0x3FF, 0x3C}}},
        // The SC RAM of the largest scheme, and FA's: what the bank in the last slot left for the
        // first, and what the frame's last stripe left.
        {"bank_bfsc", 0x88, {8}, {{0, 7}}},
        {"bank_fa", 0x88, {3}, {{0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        PowerOnState();
        RunThreeFrames(c.stem);
        EXPECT_EQ(Ram(c.seenAt, c.seen.size()), c.seen);
        for (const auto& [index, value] : c.ram) {
            SCOPED_TRACE(index);
            EXPECT_EQ(Cartridge.ram[index], value);
        }
    }
}

TEST_F(BankTest, E7ShowsItsRamWindowsAndSlices) {
    RunThreeFrames("bank_e7");
    EXPECT_EQ(Cartridge.banks[0], 1u);
    EXPECT_EQ(Cartridge.ramShown, 2u) << "the 1 KB RAM hidden, the 256-byte window shown";
    EXPECT_EQ(Cartridge.ramPages[1], 3u);
    EXPECT_EQ(ShownBank(0x1000), 1);
    EXPECT_EQ(ShownBank(0x1900), kRamBank + 3);
    EXPECT_EQ(ShownBank(0x1A00), 7);
    // A store to the read port changes nothing; one to the write port shows at the read port.
    BusWrite(AddressSpace, 0x1910, 0x99);
    EXPECT_EQ(BusRead(AddressSpace, 0x1910), 0x43);
    BusWrite(AddressSpace, 0x1811, 0x77);
    EXPECT_EQ(BusRead(AddressSpace, 0x1911), 0x77);
    BusRead(AddressSpace, 0x1FE7);
    EXPECT_EQ(ShownBank(0x1400), kRamBank);
    EXPECT_EQ(BusRead(AddressSpace, 0x1400), 0xA5);
    BusWrite(AddressSpace, 0x1FE2, 0);
    EXPECT_EQ(ShownBank(0x1400), 2);
    const std::vector<uint8_t> image = ImageOf("bank_e7");
    EXPECT_TRUE(std::equal(image.begin() + 0x1000, image.begin() + 0x1800, AddressSpace + 0x1000));
    EXPECT_TRUE(std::equal(image.begin() + 0x3A00, image.end(), AddressSpace + 0x1A00));
}

TEST_F(BankTest, FeFollowsTheStackAtItsTopOnly) {
    ASSERT_TRUE(LoadCartridgeImage(test::CartridgePath("bank_fe")).loaded);
    EXPECT_EQ(Cartridge.banks[0], 0u);
    struct Step {
        const char* what;
        uint8_t s;
        std::initializer_list<uint8_t> code;
        unsigned bank;
    };
    // JSR pushes the low byte at 01FEh when S is FFh; RTS pulls it from there when S is FDh.
    // The array keeps page one in page zero.
    const Step steps[] = {
        {"JSR D123h with S = FFh shows bank 1", 0xFF, {0x20, 0x23, 0xD1}, 1},
        {"JSR F123h with S = FFh shows bank 0", 0xFF, {0x20, 0x23, 0xF1}, 0},
        {"JSR D123h with S = FEh switches nothing", 0xFE, {0x20, 0x23, 0xD1}, 0},
        {"RTS with S = FDh and DFh at 01FFh shows bank 1", 0xFD, {0x60}, 1},
        {"RTS with S = FCh switches nothing", 0xFC, {0x60}, 1},
        {"LDA 01FEh switches nothing", 0xFF, {0xAD, 0xFE, 0x01}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        test::Poke(0xFD, {0x00, 0x00, 0xDF});
        Cpu.S = step.s;
        RunFromRam(step.code);
        EXPECT_EQ(Cartridge.banks[0], step.bank);
    }
    // A call pushes its return address with the top bits of the bank it came from: D000h for
    // bank 1, F000h for bank 0, as the program was written for them.
    Cpu.S = 0xFF;
    RunFromRam({0x20, 0x23, 0xF1});
    EXPECT_EQ(AddressSpace[0xFF], 0xC0);
    EXPECT_EQ(AddressSpace[0xFE], 0x82);
    EXPECT_EQ(Cartridge.banks[0], 0u);
    Cpu.S = 0xFF;
    RunFromRam({0x20, 0x23, 0xF1});
    EXPECT_EQ(AddressSpace[0xFF], 0xE0);
}

TEST_F(BankTest, UaSwitchesAtItsTwoAddressesBelowTheCartridge) {
    ASSERT_TRUE(LoadCartridgeImage(test::CartridgePath("bank_ua")).loaded);
    const std::vector<uint8_t> image = ImageOf("bank_ua");
    struct Step {
        const char* what;
        std::initializer_list<uint8_t> code;
        unsigned bank;
    };
    const Step steps[] = {
        {"LDA 0240h shows bank 1", {0xAD, 0x40, 0x02}, 1},
        {"LDA 0220h shows bank 0", {0xAD, 0x20, 0x02}, 0},
        {"STA 0240h shows bank 1", {0x8D, 0x40, 0x02}, 1},
        {"LDA 0221h is no hot spot", {0xAD, 0x21, 0x02}, 1},
        {"LDA 0020h is no hot spot", {0xAD, 0x20, 0x00}, 1},
        {"LDA 0220h,X with X = 0 reaches it", {0xBD, 0x20, 0x02}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Cpu.X = 0;
        Cpu.A = 0;
        RunFromRam(step.code);
        EXPECT_EQ(Cartridge.banks[0], step.bank);
        EXPECT_TRUE(Shows(image, step.bank));
    }
}

// An image of `size` bytes of NOPs whose banks do not look like SC banks, with `code` at
// `at`.
std::vector<uint8_t> Synthetic(
    std::size_t size,
    std::initializer_list<std::pair<std::size_t, std::vector<uint8_t>>> code = {}) {
    std::vector<uint8_t> image(size, 0xEA);
    for (std::size_t bank = 0; bank < size; bank += 0x1000) image[bank + 1] = 0x01;
    for (const auto& [at, bytes] : code)
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    return image;
}

TEST_F(BankTest, AutoRecognisesEachSchemeFromSizeAndContent) {
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        BankScheme scheme;
    };
    const std::vector<uint8_t> uniform(0x40000, 0);
    const Case cases[] = {
        {"2 KB", Synthetic(0x800), BankScheme::TwoK},
        {"2 KB storing STA F400h,X: CV", Synthetic(0x800, {{9, {0x9D, 0x00, 0xF4}}}),
         BankScheme::CV},
        {"2 KB loading F400h only", Synthetic(0x800, {{9, {0xAD, 0x00, 0xF4}}}), BankScheme::TwoK},
        {"4 KB", Synthetic(0x1000), BankScheme::FourK},
        {"8 KB", Synthetic(0x2000), BankScheme::F8},
        {"8 KB with LDA 1FE0h,X: E0", Synthetic(0x2000, {{9, {0xBD, 0xE0, 0x1F}}}), BankScheme::E0},
        {"8 KB with STA FFF0h,Y: E0", Synthetic(0x2000, {{9, {0x99, 0xF0, 0xFF}}}), BankScheme::E0},
        {"8 KB with NOP 1FE9h,X: E0", Synthetic(0x2000, {{9, {0xFC, 0xE9, 0x1F}}}), BankScheme::E0},
        {"8 KB with LDY 1FF7h,X: E0", Synthetic(0x2000, {{9, {0xBC, 0xF7, 0x1F}}}), BankScheme::E0},
        {"8 KB with LDA 1FE0h,X and BIT 1FF9h: F8",
         Synthetic(0x2000, {{9, {0xBD, 0xE0, 0x1F}}, {20, {0x2C, 0xF9, 0x1F}}}), BankScheme::F8},
        {"8 KB with LDA 1FE0h,X and LDA 1FF8h,X: F8",
         Synthetic(0x2000, {{9, {0xBD, 0xE0, 0x1F}}, {20, {0xBD, 0xF8, 0x1F}}}), BankScheme::F8},
        {"8 KB with LDA 0220h and STA 0240h: UA",
         Synthetic(0x2000, {{9, {0xAD, 0x20, 0x02}}, {20, {0x8D, 0x40, 0x02}}}), BankScheme::UA},
        {"8 KB with LDA 0220h alone", Synthetic(0x2000, {{9, {0xAD, 0x20, 0x02}}}), BankScheme::F8},
        {"8 KB with JSR D000h and JSR F010h: FE",
         Synthetic(0x2000, {{9, {0x20, 0x00, 0xD0}}, {0x1009, {0x20, 0x10, 0xF0}}}),
         BankScheme::FE},
        {"8 KB with JSR F000h only", Synthetic(0x2000, {{9, {0x20, 0x00, 0xF0}}}), BankScheme::F8},
        {"8 KB with STY 3Fh: 3F", Synthetic(0x2000, {{9, {0x84, 0x3F}}}), BankScheme::ThreeF},
        {"8 KB with STX 3Eh: 3E", Synthetic(0x2000, {{9, {0x86, 0x3E}}}), BankScheme::ThreeE},
        {"8 KB with STA 003Fh (absolute)", Synthetic(0x2000, {{9, {0x8D, 0x3F, 0x00}}}),
         BankScheme::F8},
        {"12 KB: FA", Synthetic(0x3000), BankScheme::FA},
        {"16 KB", Synthetic(0x4000), BankScheme::F6},
        {"16 KB with STA 1FE7h: E7", Synthetic(0x4000, {{9, {0x8D, 0xE7, 0x1F}}}), BankScheme::E7},
        {"16 KB with STA 1FE7h and LDA 1FF6h: F6",
         Synthetic(0x4000, {{9, {0x8D, 0xE7, 0x1F}}, {20, {0xAD, 0xF6, 0x1F}}}), BankScheme::F6},
        {"32 KB", Synthetic(0x8000), BankScheme::F4},
        {"64 KB", Synthetic(0x10000), BankScheme::EF},
        {"64 KB with LDA 1FF0h: F0", Synthetic(0x10000, {{9, {0xAD, 0xF0, 0x1F}}}), BankScheme::F0},
        {"64 KB with LDA 1FF0h and STA 1FE3h: EF",
         Synthetic(0x10000, {{9, {0xAD, 0xF0, 0x1F}}, {20, {0x8D, 0xE3, 0x1F}}}), BankScheme::EF},
        {"64 KB with STA 3Fh: 3F", Synthetic(0x10000, {{9, {0x85, 0x3F}}}), BankScheme::ThreeF},
        {"128 KB", Synthetic(0x20000), BankScheme::DF},
        {"256 KB", Synthetic(0x40000), BankScheme::BF},
        {"256 KB, every bank's first 256 bytes alike: BFSC", uniform, BankScheme::BFSC},
        {"6 KB: only 3F takes it", Synthetic(0x1800), BankScheme::ThreeF},
        {"6 KB with STA 3Eh: 3E", Synthetic(0x1800, {{9, {0x85, 0x3E}}}), BankScheme::ThreeE},
        {"512 KB: 3F", Synthetic(0x80000), BankScheme::ThreeF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PowerOnState();
        const CartridgeLoad load = LoadCartridgeImage(c.image.data(), c.image.size());
        ASSERT_TRUE(load.loaded) << load.reason;
        EXPECT_EQ(Cartridge.scheme, c.scheme) << BankSchemeName(Cartridge.scheme);
        EXPECT_TRUE(std::equal(c.image.begin(), c.image.end(), CartridgeImage()));
    }
}

TEST_F(BankTest, SizesNoSchemeTakesAreRefusedAndSharedOnesSayWhichWasChosen) {
    const std::string known =
        " bytes is not a cartridge size this analyzer knows (2K, 4K, 8K, 12K, 16K, 32K, 64K, "
        "128K, 256K; 3F and 3E: 4K to 512K in 2K steps)";
    for (const std::size_t size : {std::size_t{0x1001}, std::size_t{0x2800 + 1},
                                   std::size_t{0x80800}, std::size_t{0x80001}}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> image(size, 0xEA);
        const CartridgeLoad load = LoadCartridgeImage(image.data(), image.size());
        EXPECT_FALSE(load.loaded);
        EXPECT_EQ(load.reason, std::to_string(size) + known);
    }
    struct Choice {
        std::vector<uint8_t> image;
        BankScheme forced;
        std::string choice;
    };
    const std::string force =
        " take this size too; force one with --bank-scheme or Machine, "
        "Bank scheme)";
    const Choice choices[] = {
        {Synthetic(0x1000), BankScheme::Auto, ""},
        {Synthetic(0x800), BankScheme::Auto, ""},
        {Synthetic(0x2000), BankScheme::Auto,
         "8192 bytes: bank scheme F8 chosen (F8SC, E0, FE, UA, 3F, 3E" + force},
        {Synthetic(0x10000), BankScheme::Auto,
         "65536 bytes: bank scheme EF chosen (EFSC, F0, 3F, 3E" + force},
        {Synthetic(0x3000), BankScheme::Auto, "12288 bytes: bank scheme FA chosen (3F, 3E" + force},
        {Synthetic(0x1800), BankScheme::Auto, "6144 bytes: bank scheme 3F chosen (3E" + force},
        {Synthetic(0x2000), BankScheme::UA, ""},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.choice);
        const CartridgeLoad load = LoadCartridgeImage(c.image.data(), c.image.size(), c.forced);
        ASSERT_TRUE(load.loaded) << load.reason;
        EXPECT_EQ(load.choice, c.choice);
    }
}

TEST(BankSchemeNames, ReadBackAndIgnoreCase) {
    for (unsigned index = 0; index < kBankSchemeCount; ++index) {
        const auto scheme = static_cast<BankScheme>(index);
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

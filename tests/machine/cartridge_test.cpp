// Loading cartridge images of every size the program meets, and the machine's reset.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "core/riot/riot.h"
#include "core/tia/tia.h"
#include "tests/perf/machine_snapshot.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

namespace fs = std::filesystem;

// An image of `size` bytes in which byte i is (i * 7 + seed) & FFh, with optional reset and
// BRK vectors placed where the image's own last four bytes are.
std::vector<uint8_t> MakeImage(std::size_t size, uint8_t seed, int resetVector = -1) {
    std::vector<uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 7 + seed);
    if (resetVector >= 0 && size >= 4) {
        image[size - 4] = static_cast<uint8_t>(resetVector);
        image[size - 3] = static_cast<uint8_t>(resetVector >> 8);
    }
    return image;
}

class CartridgeTest : public test::MachineTest {
  protected:
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    void SetUp() override {
        MachineTest::SetUp();
        dir_ = fs::temp_directory_path() / ("vexmor_cartridge_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::vector<uint8_t> Rom() {
        return {AddressSpace + kRomStart, AddressSpace + kRomStart + kRomSize};
    }

    fs::path dir_;
};

TEST_F(CartridgeTest, FourKilobyteImageFillsTheRomAndStartsAtItsResetVector) {
    const auto image = MakeImage(4096, 1, 0xF000);
    const CartridgeLoad load = LoadCartridgeImage(Write("a.bin", image));
    EXPECT_TRUE(load.loaded);
    EXPECT_EQ(load.bytesRead, 4096u);
    EXPECT_EQ(Rom(), image);
    EXPECT_EQ(Cpu.PC, 0x1000);
}

TEST_F(CartridgeTest, TwoKilobyteImageAnswersInBothHalvesOfTheCartridgeArea) {
    for (const int vector : {0xF000, 0xF800}) {
        SCOPED_TRACE(vector);
        const auto image = MakeImage(2048, 3, vector);
        ASSERT_TRUE(LoadCartridgeImage(Write("b.bin", image)).loaded);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), AddressSpace + 0x1000));
        EXPECT_TRUE(std::equal(image.begin(), image.end(), AddressSpace + 0x1800));
        EXPECT_EQ(Cpu.PC, vector & 0x1FFF);
        // The program written for F800h finds its first byte there.
        EXPECT_EQ(BusRead(AddressSpace, 0xF800), image[0]);
        EXPECT_EQ(BusRead(AddressSpace, 0xFFFC), image[0x7FC]);
    }
}

TEST_F(CartridgeTest, TwoKilobyteImageAfterAFourKilobyteOneReplacesTheWholeArea) {
    ASSERT_TRUE(LoadCartridgeImage(Write("big.bin", MakeImage(4096, 5, 0xF123))).loaded);
    const auto small = MakeImage(2048, 9, 0xF800);
    ASSERT_TRUE(LoadCartridgeImage(Write("small.bin", small)).loaded);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), AddressSpace + 0x1800));
    EXPECT_EQ(Cpu.PC, 0x1800);
}

TEST_F(CartridgeTest, OddSizesFillWhatTheyHaveAndLeaveTheRestZero) {
    ASSERT_TRUE(LoadCartridgeImage(Write("first.bin", MakeImage(4096, 0, 0xF456))).loaded);
    const auto odd = MakeImage(3000, 11);
    const CartridgeLoad load = LoadCartridgeImage(Write("odd.bin", odd));
    EXPECT_TRUE(load.loaded);
    EXPECT_EQ(load.bytesRead, 3000u);
    EXPECT_TRUE(std::equal(odd.begin(), odd.end(), AddressSpace + 0x1000));  // 1000h-1BB7h
    // Nothing of the image before: 1BB8h-1FFFh are zero, the reset vector with them.
    EXPECT_TRUE(std::all_of(AddressSpace + 0x1BB8, AddressSpace + kAddressSpaceSize,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(Cpu.PC, 0x0000);
}

// A console takes a cartridge with its power off: whatever ran before, a load leaves the machine
// as at program start with only the new image in the ROM area and PC on its reset vector.
TEST_F(CartridgeTest, LoadStartsFromTheProgramStartMachine) {
    test::FrameBuffer frame;
    const auto image = MakeImage(4096, 8, 0xF0A0);
    PowerOnState();
    std::copy(image.begin(), image.end(), AddressSpace + kRomStart);
    Cpu.PC = 0x10A0;
    Cartridge.size = image.size();
    Cartridge.image = std::make_shared<const std::vector<uint8_t>>(image);
    const test::MachineSnapshot expected = test::MachineSnapshot::Take(frame);

    // A frame of a cartridge that sets colours, objects, the playfield, the timer and the
    // registers, then some state that no program reaches by itself.
    test::LoadAndReset("ui_probe");
    Probe.probeLine = 250;
    Probe.probeColumn = 60;
    RunFrame(AddressSpace, frame.rows.data());
    ASSERT_EQ(Probe.probeColumn, kProbeDisarmed) << "the probe fired";
    ASSERT_NE(Tia.backgroundColour, 0);
    Controllers = {0x12, 0x00, 0x07};
    Cpu.A = 0x5A;
    Cpu.P = 0xFF;
    frame.pixels.assign(frame.pixels.size(), 0);

    ASSERT_TRUE(LoadCartridgeImage(Write("fresh.bin", image)).loaded);
    EXPECT_TRUE(test::SameMachine(expected, test::MachineSnapshot::Take(frame)));
}

TEST_F(CartridgeTest, SizesNoSchemeTakesAreRefusedAndChangeNothing) {
    ASSERT_TRUE(LoadCartridgeImage(Write("good.bin", MakeImage(4096, 2, 0xF010))).loaded);
    const auto rom = Rom();
    Cpu.PC = 0x1234;
    // Past 4 KB a size must be one a scheme names, or a multiple of 2 KB up to 512 KB (3F).
    for (const std::size_t size : {4097u, 5000u, 8193u, 40000u, 0x80800u}) {
        SCOPED_TRACE(size);
        const CartridgeLoad load = LoadCartridgeImage(Write("odd.bin", MakeImage(size, 13)));
        EXPECT_FALSE(load.loaded);
        EXPECT_EQ(load.reason, std::to_string(size) +
                                   " bytes is not a cartridge size this analyzer knows (2K, "
                                   "4K, 8K, 12K, 16K, 32K, 64K, 128K, 256K; 3F and 3E: 4K to "
                                   "512K in 2K steps)");
        EXPECT_EQ(Rom(), rom);
        EXPECT_EQ(Cpu.PC, 0x1234);
        EXPECT_EQ(Cartridge.scheme, BankScheme::FourK);
        EXPECT_EQ(Cartridge.size, 4096u);
    }
}

TEST_F(CartridgeTest, MissingOrEmptyFileIsNotALoadAndChangesNothing) {
    test::FrameBuffer frame;
    test::LoadAndReset("ui_probe");
    RunFrame(AddressSpace, frame.rows.data());
    const test::MachineSnapshot before = test::MachineSnapshot::Take(frame);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {(dir_ / "missing.bin").string(), "No such file or directory"},
        {Write("empty.bin", {}), "the file is empty"},
        {dir_.string(), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const CartridgeLoad load = LoadCartridgeImage(c.path);
        EXPECT_FALSE(load.loaded);
        EXPECT_EQ(load.bytesRead, 0u);
        EXPECT_EQ(load.reason, c.reason);
        EXPECT_TRUE(test::SameMachine(before, test::MachineSnapshot::Take(frame)));
    }
}

TEST_F(CartridgeTest, ResetClearsPageZeroAndTheLatchesAndKeepsTheRest) {
    ASSERT_TRUE(LoadCartridgeImage(Write("r.bin", MakeImage(4096, 4, 0xF321))).loaded);
    Cpu = {0x11, 0x22, 0x33, 0xC3, 0x44, 0x0777};
    for (unsigned i = 0; i < 0x300; ++i) AddressSpace[i] = 0xA5;
    Controllers = {0x00, 0x00, 0x00};
    VblankOn = true;
    LineCycleCount = 50;
    Tia.collisionWord = 0xFFFF;
    Tia.scoreMode = true;
    Tia.priorityTable = &PriorityScoreLeft;
    Tia.playfieldWindow = 5;
    Tia.position[Player0] = 77;
    Probe = {12, 34, 5};
    Timer.prescaler = 100;

    ResetMachine(AddressSpace);

    EXPECT_TRUE(std::all_of(AddressSpace, AddressSpace + 0x100, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(AddressSpace[0x282], 0x0F);
    for (unsigned i : {0x283u, 0x284u, 0x285u}) EXPECT_EQ(AddressSpace[i], 0) << std::hex << i;
    EXPECT_EQ(AddressSpace[0x286], 0xA5);  // only 282h-285h belong to the reset's store
    EXPECT_EQ(Controllers.joystick, 0xFF);
    EXPECT_EQ(Controllers.fireButton, 0x80);
    EXPECT_EQ(Controllers.consoleSwitches, 0x0F);
    EXPECT_FALSE(VblankOn);
    EXPECT_EQ(LineCycleCount, 0);
    EXPECT_EQ(Cpu.PC, 0x1321);
    EXPECT_EQ(Tia.collisionWord, 0);
    EXPECT_FALSE(Tia.scoreMode);
    EXPECT_EQ(Tia.priorityTable, &PriorityNormal);  // score mode's priority goes with it
    EXPECT_EQ(Timer.count, 45);
    EXPECT_EQ(TimerInterval(), 1024u);
    // What reset leaves alone.
    EXPECT_EQ(Cpu.A, 0x11);
    EXPECT_EQ(Cpu.X, 0x22);
    EXPECT_EQ(Cpu.Y, 0x33);
    EXPECT_EQ(Cpu.P, 0xC3);
    EXPECT_EQ(Cpu.S, 0x44);
    EXPECT_EQ(Tia.playfieldWindow, 5);
    EXPECT_EQ(Tia.position[Player0], 77);
    EXPECT_EQ(Probe.probeLine, 12);
    EXPECT_EQ(Probe.probeColumn, 34);
    EXPECT_EQ(Timer.prescaler, 100);
}

TEST_F(CartridgeTest, AfterResetThePortsReadNoKeyHeldAndTheTimerReads45) {
    ASSERT_TRUE(LoadCartridgeImage(Write("p.bin", MakeImage(4096, 6, 0xF000))).loaded);
    ResetMachine(AddressSpace);
    EXPECT_EQ(BusRead(AddressSpace, 0x0280), 0xFF);  // SWCHA
    EXPECT_EQ(BusRead(AddressSpace, 0x0282), 0x0F);  // SWCHB
    // INPT4 drives D7 only; the other bits keep whatever the bus last carried.
    EXPECT_EQ(BusRead(AddressSpace, 0x003C) & 0x80, 0x80);
    EXPECT_EQ(BusRead(AddressSpace, 0x0284), 45);    // INTIM
    EXPECT_EQ(BusRead(AddressSpace, 0x0085), 0x00);  // RAM
}

// The cartridges' start-up macro stores zero to every byte of 00h-FFh through the bus, so a
// program starts clean whatever the TIA held at power-on: here every write register and the
// RAM hold A5h and the TIA's drawing state follows them.
TEST_F(CartridgeTest, CleanStartClearsTheTiaAndTheRamThroughTheBus) {
    test::LoadAndReset("clean_start");
    for (unsigned address = VSYNC; address <= RESMP1; ++address) {
        if (address != WSYNC && address != RSYNC) BusWrite(AddressSpace, address, 0xA5);
    }
    for (unsigned address = 0x80; address < 0x100; ++address) AddressSpace[address] = 0xA5;
    ASSERT_EQ(Tia.backgroundColour, 0xA5);
    test::FrameBuffer frame;
    RunFrame(AddressSpace, frame.rows.data());
    ASSERT_EQ(Cpu.PC, test::Symbol("clean_start", "Started") & kAddressMask);

    for (unsigned address = VSYNC; address <= CXCLR; ++address) {
        EXPECT_EQ(AddressSpace[address], 0) << std::hex << address;
    }
    for (unsigned address = 0x80; address < 0x100; ++address) {
        EXPECT_EQ(AddressSpace[address], 0) << std::hex << address;
    }
    EXPECT_EQ(Tia.backgroundColour, 0);
    EXPECT_EQ(Tia.playfieldColour, 0);
    EXPECT_EQ(Tia.player0Colour, 0);
    EXPECT_EQ(Tia.player1Colour, 0);
    EXPECT_EQ(Tia.PlayfieldBlocks, (std::array<uint8_t, 15>{}));
    EXPECT_EQ(Tia.playfieldWindow, 0);
    EXPECT_EQ(Tia.priorityTable, &PriorityNormal);
    EXPECT_EQ(Tia.motion, (std::array<int32_t, 5>{}));
    EXPECT_EQ(Tia.copyCount, (std::array<uint8_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(Tia.collisionWord, 0);
    EXPECT_FALSE(VblankOn);
    // The registers it leaves for the program.
    EXPECT_EQ(Cpu.A, 0);
    EXPECT_EQ(Cpu.X, 0xFF);
    EXPECT_EQ(Cpu.S, 0xFF);
    EXPECT_EQ(Cpu.P & (FlagI | FlagD), FlagI);
}

}  // namespace
}  // namespace vexmor

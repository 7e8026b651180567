// Loading cartridge images of every size the program meets, and the machine's reset.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/machine/bus.h"
#include "core/riot/riot.h"
#include "core/tia/tia.h"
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

TEST_F(CartridgeTest, OddSizesFillWhatTheyHaveAndCopyNoVector) {
    ASSERT_TRUE(LoadCartridgeImage(Write("first.bin", MakeImage(4096, 0, 0xF456))).loaded);
    const auto before = Rom();
    const auto odd = MakeImage(3000, 11);
    const CartridgeLoad load = LoadCartridgeImage(Write("odd.bin", odd));
    EXPECT_TRUE(load.loaded);
    EXPECT_EQ(load.bytesRead, 3000u);
    EXPECT_TRUE(std::equal(odd.begin(), odd.end(), AddressSpace + 0x1000));  // 1000h-1BB7h
    EXPECT_TRUE(std::equal(before.begin() + 3000, before.end(), AddressSpace + 0x1BB8));
    EXPECT_EQ(Cpu.PC, 0x1456);  // from what 1FFCh held before
}

TEST_F(CartridgeTest, LongFileContributesItsFirstFourKilobytes) {
    auto image = MakeImage(5000, 13);
    image[0xFFC] = 0x00;
    image[0xFFD] = 0xF2;
    const CartridgeLoad load = LoadCartridgeImage(Write("long.bin", image));
    EXPECT_EQ(load.bytesRead, 4096u);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 4096, AddressSpace + 0x1000));
    EXPECT_EQ(Cpu.PC, 0x1200);
}

TEST_F(CartridgeTest, MissingOrEmptyFileIsNotALoadAndChangesNothing) {
    ASSERT_TRUE(LoadCartridgeImage(Write("good.bin", MakeImage(4096, 2, 0xF010))).loaded);
    const auto rom = Rom();
    Cpu.PC = 0x1234;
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
        EXPECT_EQ(Rom(), rom);
        EXPECT_EQ(Cpu.PC, 0x1234);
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
    EXPECT_EQ(BusRead(AddressSpace, 0x003C), 0x80);  // INPT4
    EXPECT_EQ(BusRead(AddressSpace, 0x0284), 45);    // INTIM
    EXPECT_EQ(BusRead(AddressSpace, 0x0085), 0x00);  // RAM
}

}  // namespace
}  // namespace vexmor

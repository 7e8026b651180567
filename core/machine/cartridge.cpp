#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/cpu/cpu.h"
#include "core/machine/machine.h"
#include "core/riot/riot.h"
#include "core/tia/tia.h"

namespace vexmor {

namespace {

constexpr std::size_t kTwoKilobytes = 0x800;

uint16_t ReadWord(const uint8_t* space, unsigned index) {
    return static_cast<uint16_t>(space[index] | (space[index + 1] << 8));
}

// Stores a 32-bit value little-endian, as the console's reset code in this program always has.
void StoreWord32(uint8_t* space, unsigned index, uint32_t value) {
    for (unsigned i = 0; i < 4; ++i) space[index + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

CartridgeLoad LoadCartridgeImage(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return {false, 0, std::strerror(errno)};
    // Read into a buffer first so that a file that yields nothing leaves the ROM untouched.
    uint8_t image[kRomSize];
    const std::size_t n = std::fread(image, 1, sizeof image, file.get());
    if (n == 0 && std::ferror(file.get())) return {false, 0, std::strerror(errno)};
    return LoadCartridgeImage(image, n);
}

CartridgeLoad LoadCartridgeImage(const uint8_t* image, std::size_t size) {
    if (size == 0) return {false, 0, "the file is empty"};
    // A console takes a cartridge only with its power off: whatever ran before leaves nothing
    // behind, neither in the chips nor in the ROM area that a shorter image does not fill.
    PowerOnState();
    const std::size_t n = std::min<std::size_t>(size, kRomSize);
    std::memcpy(AddressSpace + kRomStart, image, n);
    // A 2 KB cartridge answers on both halves of the cartridge area (A11 is not wired), so
    // code written for F800h-FFFFh and its vectors at FFFCh-FFFFh find their bytes.
    if (n == kTwoKilobytes) std::memcpy(AddressSpace + kRomStart + kTwoKilobytes, image, n);
    Cpu.PC = ReadWord(AddressSpace, kResetVector) & kAddressMask;
    return {true, n, {}};
}

void ResetMachine(uint8_t* space) {
    std::memset(space, 0, 0x100);
    Controllers.joystick = 0xFF;
    Controllers.consoleSwitches = 0x0F;
    // 282h = SWCHB's image; the same store clears 283h-285h, and with 285h the timer's flag.
    StoreWord32(space, kSwitchesImage, 0x0000000F);
    Controllers.fireButton = 0x80;
    VblankOn = false;
    Cpu.PC = ReadWord(space, kResetVector) & kAddressMask;
    Tia.collisionWord = 0;
    Tia.scoreMode = false;
    LineCycleCount = 0;
    Timer.count = 45;
    SetTimerInterval(1024);
}

}  // namespace vexmor

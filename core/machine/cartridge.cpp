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

// Each chip resets its own state: the RIOT its images at 282h-285h (the reset's one 32-bit
// store of 0000000Fh at 282h, which also clears the timer's flag) and its timer, the TIA its
// blanking, collision latches and score mode. No step reads what another one writes, so doing
// a chip's steps together leaves the machine as the steps one by one would.
void ResetMachine(uint8_t* space) {
    std::memset(space, 0, 0x100);  // the TIA's register images and latches, and the RAM
    Controllers.joystick = 0xFF;
    Controllers.consoleSwitches = 0x0F;
    ResetRiot(space);
    Controllers.fireButton = 0x80;
    ResetTia();
    Cpu.PC = ReadWord(space, kResetVector) & kAddressMask;
    LineCycleCount = 0;
}

}  // namespace vexmor

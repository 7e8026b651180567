// Cartridge images, their bank schemes, and the machine's reset.
//
// The array's 1000h-1FFFh always holds what the cartridge shows there now: a switch copies the
// chosen bank (or slice) of the image into it. Instruction fetch, the bus and the processor's
// direct paths therefore read the cartridge exactly as before, and only the bus's hot-spot
// test knows that banks exist. A switch costs a copy of at most 4 KB; programs switch a few
// times a frame.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/machine/bus.h"
#include "core/machine/file_read.h"
#include "core/machine/machine.h"
#include "core/riot/riot.h"
#include "core/tia/tia.h"

namespace vexmor {

CartridgeSlot Cartridge;
unsigned CartridgeHotSpotStart = kNoCartridgeHotSpot;

namespace {

constexpr std::size_t kTwoKilobytes = 0x800;
constexpr std::size_t kOneKilobyte = 0x400;

// SC cartridges: RAM answers stores at 1000h-107Fh and loads at 1080h-10FFh. The RAM itself is
// kept in the array at its read port, which a bank switch leaves alone.
constexpr unsigned kRamWritePort = 0x1000;
constexpr unsigned kRamReadPort = 0x1080;
constexpr unsigned kRamSize = 0x80;

struct SchemeRule {
    BankScheme scheme;
    const char* name;
    std::size_t size;       // the image size it takes; 0 for 2K, 4K and 3F (see Fits)
    unsigned firstHotSpot;  // kAddressSpaceSize when it has none
    unsigned lastHotSpot;
    bool ram;
};

constexpr unsigned kNoHotSpot = kNoCartridgeHotSpot;

constexpr SchemeRule kRules[] = {
    {BankScheme::Auto, "auto", 0, kNoHotSpot, kNoHotSpot, false},
    {BankScheme::TwoK, "2K", 0, kNoHotSpot, kNoHotSpot, false},
    {BankScheme::FourK, "4K", 0, kNoHotSpot, kNoHotSpot, false},
    {BankScheme::F8, "F8", 0x2000, 0x1FF8, 0x1FF9, false},
    {BankScheme::F8SC, "F8SC", 0x2000, 0x1FF8, 0x1FF9, true},
    {BankScheme::E0, "E0", 0x2000, 0x1FE0, 0x1FF7, false},
    {BankScheme::F6, "F6", 0x4000, 0x1FF6, 0x1FF9, false},
    {BankScheme::F6SC, "F6SC", 0x4000, 0x1FF6, 0x1FF9, true},
    {BankScheme::F4, "F4", 0x8000, 0x1FF4, 0x1FFB, false},
    {BankScheme::F4SC, "F4SC", 0x8000, 0x1FF4, 0x1FFB, true},
    {BankScheme::ThreeF, "3F", 0, kNoHotSpot, kNoHotSpot, false},
};

const SchemeRule& RuleOf(BankScheme scheme) {
    for (const SchemeRule& rule : kRules) {
        if (rule.scheme == scheme) return rule;
    }
    return kRules[0];
}

// The rule of the cartridge in the slot.
const SchemeRule& Active() { return RuleOf(Cartridge.scheme); }

// The image's bytes from `offset` on; the array shows the selected part of them.
const uint8_t* Image(std::size_t offset) { return Cartridge.image->data() + offset; }

unsigned BankCount() {
    const std::size_t bankSize =
        Cartridge.scheme == BankScheme::ThreeF ? kTwoKilobytes : std::size_t{kRomSize};
    return static_cast<unsigned>(Cartridge.size / bankSize);
}

// Shows 4 KB bank `bank` at 1000h; an SC cartridge's RAM stays in front of its first 256 bytes.
void SelectBank(uint8_t* space, unsigned bank) {
    Cartridge.bank = bank;
    const unsigned skip = Active().ram ? 2 * kRamSize : 0;
    std::memcpy(space + kRomStart + skip, Image(bank * kRomSize + skip), kRomSize - skip);
}

// E0: slice `slice` into 1 KB segment `segment` (0-2; segment 3 always shows slice 7).
void SelectSlice(uint8_t* space, unsigned segment, unsigned slice) {
    Cartridge.slices[segment] = static_cast<uint8_t>(slice);
    Cartridge.bank = Cartridge.slices[0];
    std::memcpy(space + kRomStart + segment * kOneKilobyte, Image(slice * kOneKilobyte),
                kOneKilobyte);
}

// 3F: 2 KB bank `bank` at 1000h-17FFh.
void SelectLowerBank(uint8_t* space, unsigned bank) {
    Cartridge.bank = bank;
    std::memcpy(space + kRomStart, Image(bank * kTwoKilobytes), kTwoKilobytes);
}

void SwitchAt(uint8_t* space, unsigned address) {
    if (address < Active().firstHotSpot || address > Active().lastHotSpot) return;
    const unsigned offset = address - Active().firstHotSpot;
    if (Cartridge.scheme == BankScheme::E0) {
        SelectSlice(space, offset / 8, offset % 8);
    } else {
        SelectBank(space, offset);
    }
}

// ---- Recognising a scheme from the image ----

// How often the image addresses one of `first`-`last` with an absolute load, store, BIT or
// NOP, however the program writes the address's top three bits.
constexpr uint8_t kAbsoluteAccesses[] = {0xAD, 0xAE, 0xAC, 0x8D, 0x8E, 0x8C, 0x2C, 0x0C};

int AbsoluteReferences(const uint8_t* image, std::size_t size, unsigned first, unsigned last) {
    const auto* const begin = std::begin(kAbsoluteAccesses);
    const auto* const end = std::end(kAbsoluteAccesses);
    int count = 0;
    for (std::size_t i = 0; i + 2 < size; ++i) {
        if (std::find(begin, end, image[i]) == end) continue;
        const unsigned address = (image[i + 1] | unsigned{image[i + 2]} << 8) & kAddressMask;
        if (address >= first && address <= last) ++count;
    }
    return count;
}

// A store of A, X or Y to 3Fh in zero-page form.
bool StoresTo3F(const uint8_t* image, std::size_t size) {
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if ((image[i] == 0x85 || image[i] == 0x86 || image[i] == 0x84) && image[i + 1] == 0x3F)
            return true;
    }
    return false;
}

// SC images leave the first 256 bytes of every bank, where the RAM hides the ROM, filled with
// one value.
bool HasRamArea(const uint8_t* image, std::size_t size) {
    for (std::size_t bank = 0; bank < size; bank += kRomSize) {
        const uint8_t* start = image + bank;
        if (!std::all_of(start, start + 2 * kRamSize, [&](uint8_t b) { return b == *start; }))
            return false;
    }
    return true;
}

BankScheme Recognise(const uint8_t* image, std::size_t size) {
    if (size <= kTwoKilobytes) return BankScheme::TwoK;
    if (size <= kRomSize) return BankScheme::FourK;
    if (StoresTo3F(image, size)) return BankScheme::ThreeF;
    const bool ram = HasRamArea(image, size);
    if (size == 0x2000) {
        if (AbsoluteReferences(image, size, 0x1FE0, 0x1FF7) > 0 &&
            AbsoluteReferences(image, size, 0x1FF8, 0x1FF9) == 0)
            return BankScheme::E0;
        return ram ? BankScheme::F8SC : BankScheme::F8;
    }
    if (size == 0x4000) return ram ? BankScheme::F6SC : BankScheme::F6;
    return ram ? BankScheme::F4SC : BankScheme::F4;
}

constexpr const char* kUnknownSize =
    " bytes is not a cartridge size this analyzer knows (2K, 4K, 8K, 16K, 32K)";

bool KnownSize(std::size_t size) {
    return size <= kRomSize || size == 0x2000 || size == 0x4000 || size == 0x8000;
}

// Whether `scheme` can map an image of `size` bytes, and if not, which sizes it takes.
const char* SizesFor(BankScheme scheme, std::size_t size) {
    switch (scheme) {
        case BankScheme::TwoK: return size <= kTwoKilobytes ? nullptr : "up to 2K";
        case BankScheme::FourK: return size <= kRomSize ? nullptr : "up to 4K";
        case BankScheme::ThreeF:
            return size % kTwoKilobytes == 0 && size >= 2 * kTwoKilobytes &&
                           size <= kLargestCartridge
                       ? nullptr
                       : "4K to 32K in 2K steps";
        default: break;
    }
    const std::size_t wanted = RuleOf(scheme).size;
    if (size == wanted) return nullptr;
    return wanted == 0x2000 ? "8K" : wanted == 0x4000 ? "16K" : "32K";
}

uint16_t ReadWord(const uint8_t* space, unsigned index) {
    return static_cast<uint16_t>(space[index] | (space[index + 1] << 8));
}

// Places a validated image of a bank-switched scheme and selects its start bank.
void PlaceBanked(uint8_t* space, const uint8_t* image, std::size_t size, BankScheme scheme) {
    Cartridge = CartridgeSlot{
        scheme, size, 0, {}, std::make_shared<const std::vector<uint8_t>>(image, image + size)};
    CartridgeHotSpotStart = Active().firstHotSpot;
    if (scheme == BankScheme::E0) {
        for (unsigned segment = 0; segment < 3; ++segment) SelectSlice(space, segment, segment);
        Cartridge.slices[3] = 7;
        std::memcpy(space + kRomStart + 3 * kOneKilobyte, Image(7 * kOneKilobyte), kOneKilobyte);
    } else if (scheme == BankScheme::ThreeF) {
        const unsigned banks = BankCount();
        std::memcpy(space + kRomStart + kTwoKilobytes, Image((banks - 1) * kTwoKilobytes),
                    kTwoKilobytes);
        SelectLowerBank(space, 0);
    } else {
        if (Active().ram) std::memset(space + kRomStart, 0, 2 * kRamSize);
        SelectBank(space, BankCount() - 1);
    }
}

// 2 KB and 4 KB images, and shorter files, go into the array as they are.
void PlaceSmall(uint8_t* space, const uint8_t* image, std::size_t size, BankScheme scheme) {
    std::memcpy(space + kRomStart, image, size);
    // A 2 KB cartridge answers on both halves of the cartridge area (A11 is not wired), so
    // code written for F800h-FFFFh and its vectors at FFFCh-FFFFh find their bytes.
    if (size == kTwoKilobytes) std::memcpy(space + kRomStart + kTwoKilobytes, image, size);
    Cartridge = CartridgeSlot{
        scheme, size, 0, {}, std::make_shared<const std::vector<uint8_t>>(image, image + size)};
    CartridgeHotSpotStart = kNoHotSpot;
}

}  // namespace

const char* BankSchemeName(BankScheme scheme) { return RuleOf(scheme).name; }

bool BankSchemeFromName(std::string_view name, BankScheme& scheme) {
    for (const SchemeRule& rule : kRules) {
        const std::string_view ruleName = rule.name;
        if (ruleName.size() != name.size()) continue;
        if (std::equal(name.begin(), name.end(), ruleName.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) ==
                       std::toupper(static_cast<unsigned char>(b));
            })) {
            scheme = rule.scheme;
            return true;
        }
    }
    return false;
}

void CartridgeLoadHotSpot(uint8_t* space, unsigned address) { SwitchAt(space, address); }

void CartridgeStore(uint8_t* space, unsigned address, uint8_t value) {
    if (Active().ram && address < kRamWritePort + kRamSize) {
        space[address - kRamWritePort + kRamReadPort] = value;
        return;
    }
    SwitchAt(space, address);
}

void CartridgeStoreTo3F(uint8_t* space, uint8_t value) {
    if (Cartridge.scheme != BankScheme::ThreeF) return;
    SelectLowerBank(space, value % BankCount());
}

int ShownBank(unsigned address) {
    const unsigned a = address & kAddressMask;
    if (a < kRomStart) return kNoBank;
    switch (Cartridge.scheme) {
        case BankScheme::Auto:
        case BankScheme::TwoK:
        case BankScheme::FourK: return kNoBank;
        case BankScheme::E0: return Cartridge.slices[(a - kRomStart) / kOneKilobyte];
        case BankScheme::ThreeF:
            return a < kRomStart + kTwoKilobytes ? static_cast<int>(Cartridge.bank)
                                                 : static_cast<int>(BankCount()) - 1;
        default: return static_cast<int>(Cartridge.bank);
    }
}

CartridgeLoad LoadCartridgeImage(const std::string& path, BankScheme scheme) {
    // Read whole first, so that a file that yields nothing leaves the ROM untouched.
    std::string image;
    const FileRead file = ReadBoundedFile(path, kLargestCartridge, image);
    if (file.tooLarge) {
        // Too large for any scheme: say how large.
        return {false, 0, std::to_string(file.size) + kUnknownSize};
    }
    if (!file.read) return {false, 0, file.reason};
    return LoadCartridgeImage(reinterpret_cast<const uint8_t*>(image.data()), image.size(), scheme);
}

CartridgeLoad LoadCartridgeImage(const uint8_t* image, std::size_t size, BankScheme scheme) {
    if (size == 0) return {false, 0, "the file is empty"};
    if (scheme == BankScheme::Auto) {
        if (!KnownSize(size)) return {false, 0, std::to_string(size) + kUnknownSize};
        scheme = Recognise(image, size);
    } else if (const char* sizes = SizesFor(scheme, size)) {
        return {false, 0,
                std::to_string(size) + " bytes do not fit the " + BankSchemeName(scheme) +
                    " scheme (" + sizes + ")"};
    }
    // A console takes a cartridge only with its power off: whatever ran before leaves nothing
    // behind, neither in the chips nor in the ROM area that a shorter image does not fill.
    // Powering on is the whole machine's, so the image goes into the machine's own memory.
    PowerOnState();
    uint8_t* space = AddressSpace;
    if (scheme == BankScheme::TwoK || scheme == BankScheme::FourK) {
        PlaceSmall(space, image, size, scheme);
    } else {
        PlaceBanked(space, image, size, scheme);
    }
    Cpu.PC = ReadWord(space, kResetVector) & kAddressMask;
    return {true, size, {}};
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

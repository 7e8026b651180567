// Cartridge images, their bank schemes, and the machine's reset.
//
// The array's 1000h-1FFFh always holds what the cartridge shows there now: a switch copies the
// chosen bank (or slice) of the image into it, and a RAM window's read port holds a copy of its
// page, which the slot's RAM keeps. Instruction fetch, the bus and the processor's direct paths
// therefore read the cartridge exactly as before, and only the bus's hot-spot test knows that
// banks exist. Each scheme is one row of the table below; a switch costs a copy of at most 4 KB,
// and programs switch a few times a frame.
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

// The whole image of the cartridge in the slot; the array shows the selected parts of it.
const uint8_t* Image() { return Cartridge.image->data(); }

// How a scheme's hot spots choose what its segments show.
enum class Switching : uint8_t {
    None,      // 2K, 4K, CV
    HotSpots,  // an access to firstHotSpot + n shows bank n
    Slices,    // E0: firstHotSpot + 8s + n shows slice n in segment s
    Advance,   // F0: firstHotSpot shows the next bank
    E7,        // + 0-6: slice in segment 0; + 7: RAM window 0 there; + 8-11: page of window 1
    Low,       // UA: firstHotSpot shows bank 0, lastHotSpot bank 1 (below the cartridge area)
    Stack,     // FE: see CartridgeSubroutineStack
    ZeroPage,  // 3F, 3E: stores to 003Fh (and 003Eh)
};

// A window of cartridge RAM: stores at `write`, loads at `read`, `size` bytes of one of `pages`
// pages that start at `base` in the slot's RAM. No window: size 0.
struct RamWindow {
    uint16_t write = 0;
    uint16_t read = 0;
    uint16_t size = 0;
    uint8_t pages = 0;
    uint16_t base = 0;
};

constexpr unsigned kNoHotSpot = kAddressSpaceSize;
constexpr int kLast = -1;  // in a start bank: the image's last bank

struct SchemeRule {
    BankScheme scheme;
    const char* name;
    std::size_t minSize;  // the image sizes it takes: multiples of bankSize in this range
    std::size_t maxSize;
    uint16_t bankSize;  // the part of the image that one segment shows
    uint8_t segments;   // 1000h-1FFFh split into this many segments of 4 KB / segments
    Switching switching;
    unsigned firstHotSpot;
    unsigned lastHotSpot;
    std::array<RamWindow, 2> ram;
    uint8_t ramShownAtStart;   // bit w: window w shows from the start
    std::array<int, 4> start;  // each segment's bank at power-on (kLast: the last one)
};

constexpr std::size_t k1 = 0x400, k2 = 0x800, k4 = 0x1000, k8 = 0x2000, k12 = 0x3000, k16 = 0x4000,
                      k32 = 0x8000, k64 = 0x10000, k128 = 0x20000, k256 = 0x40000,
                      k512 = kLargestCartridge;
constexpr RamWindow kNoRam{};
constexpr RamWindow kSuperChip{0x1000, 0x1080, 0x80, 1, 0};
constexpr std::array<RamWindow, 2> kSc{kSuperChip, kNoRam};
constexpr std::array<RamWindow, 2> kNone{kNoRam, kNoRam};
constexpr std::array<RamWindow, 2> kCvRam{RamWindow{0x1400, 0x1000, 0x400, 1, 0}, kNoRam};
constexpr std::array<RamWindow, 2> kFaRam{RamWindow{0x1000, 0x1100, 0x100, 1, 0}, kNoRam};
constexpr std::array<RamWindow, 2> kE7Ram{RamWindow{0x1000, 0x1400, 0x400, 1, 0},
                                          RamWindow{0x1800, 0x1900, 0x100, 4, 0x400}};
constexpr std::array<RamWindow, 2> k3eRam{RamWindow{0x1400, 0x1000, 0x400, 32, 0}, kNoRam};
constexpr std::array<int, 4> kLastBank{kLast, 0, 0, 0};
constexpr std::array<int, 4> kFirstBank{0, 0, 0, 0};
constexpr std::array<int, 4> kLastHalf{0, kLast, 0, 0};  // 2 KB segments, the upper one fixed
constexpr std::array<int, 4> kE0Start{0, 1, 2, 7};

// One row a scheme, in the order of BankScheme.
constexpr SchemeRule kRules[] = {
    {BankScheme::Auto, "auto", 0, 0, k4, 1, Switching::None, kNoHotSpot, kNoHotSpot, kNone, 0,
     kFirstBank},
    {BankScheme::TwoK, "2K", 1, k2, k4, 1, Switching::None, kNoHotSpot, kNoHotSpot, kNone, 0,
     kFirstBank},
    {BankScheme::FourK, "4K", 1, k4, k4, 1, Switching::None, kNoHotSpot, kNoHotSpot, kNone, 0,
     kFirstBank},
    {BankScheme::CV, "CV", k2, k2, k2, 2, Switching::None, kNoHotSpot, kNoHotSpot, kCvRam, 1,
     kFirstBank},
    {BankScheme::F8, "F8", k8, k8, k4, 1, Switching::HotSpots, 0x1FF8, 0x1FF9, kNone, 0, kLastBank},
    {BankScheme::F8SC, "F8SC", k8, k8, k4, 1, Switching::HotSpots, 0x1FF8, 0x1FF9, kSc, 1,
     kLastBank},
    {BankScheme::E0, "E0", k8, k8, k1, 4, Switching::Slices, 0x1FE0, 0x1FF7, kNone, 0, kE0Start},
    {BankScheme::FE, "FE", k8, k8, k4, 1, Switching::Stack, kNoHotSpot, kNoHotSpot, kNone, 0,
     kFirstBank},
    {BankScheme::UA, "UA", k8, k8, k4, 1, Switching::Low, 0x0220, 0x0240, kNone, 0, kFirstBank},
    {BankScheme::FA, "FA", k12, k12, k4, 1, Switching::HotSpots, 0x1FF8, 0x1FFA, kFaRam, 1,
     kLastBank},
    {BankScheme::F6, "F6", k16, k16, k4, 1, Switching::HotSpots, 0x1FF6, 0x1FF9, kNone, 0,
     kLastBank},
    {BankScheme::F6SC, "F6SC", k16, k16, k4, 1, Switching::HotSpots, 0x1FF6, 0x1FF9, kSc, 1,
     kLastBank},
    {BankScheme::E7, "E7", k16, k16, k2, 2, Switching::E7, 0x1FE0, 0x1FEB, kE7Ram, 2, kLastHalf},
    {BankScheme::F4, "F4", k32, k32, k4, 1, Switching::HotSpots, 0x1FF4, 0x1FFB, kNone, 0,
     kLastBank},
    {BankScheme::F4SC, "F4SC", k32, k32, k4, 1, Switching::HotSpots, 0x1FF4, 0x1FFB, kSc, 1,
     kLastBank},
    {BankScheme::EF, "EF", k64, k64, k4, 1, Switching::HotSpots, 0x1FE0, 0x1FEF, kNone, 0,
     kLastBank},
    {BankScheme::EFSC, "EFSC", k64, k64, k4, 1, Switching::HotSpots, 0x1FE0, 0x1FEF, kSc, 1,
     kLastBank},
    {BankScheme::F0, "F0", k64, k64, k4, 1, Switching::Advance, 0x1FF0, 0x1FF0, kNone, 0,
     kLastBank},
    {BankScheme::DF, "DF", k128, k128, k4, 1, Switching::HotSpots, 0x1FC0, 0x1FDF, kNone, 0,
     kLastBank},
    {BankScheme::DFSC, "DFSC", k128, k128, k4, 1, Switching::HotSpots, 0x1FC0, 0x1FDF, kSc, 1,
     kLastBank},
    {BankScheme::BF, "BF", k256, k256, k4, 1, Switching::HotSpots, 0x1F80, 0x1FBF, kNone, 0,
     kLastBank},
    {BankScheme::BFSC, "BFSC", k256, k256, k4, 1, Switching::HotSpots, 0x1F80, 0x1FBF, kSc, 1,
     kLastBank},
    {BankScheme::ThreeF, "3F", k4, k512, k2, 2, Switching::ZeroPage, kNoHotSpot, kNoHotSpot, kNone,
     0, kLastHalf},
    {BankScheme::ThreeE, "3E", k4, k512, k2, 2, Switching::ZeroPage, kNoHotSpot, kNoHotSpot, k3eRam,
     0, kLastHalf},
};

constexpr bool RulesInSchemeOrder() {
    unsigned index = 0;
    for (const SchemeRule& rule : kRules) {
        if (static_cast<unsigned>(rule.scheme) != index++) return false;
        for (const RamWindow& w : rule.ram) {
            if (std::size_t{w.base} + std::size_t{w.pages} * w.size > kLargestCartridgeRam)
                return false;
        }
    }
    return index == kBankSchemeCount;
}
static_assert(RulesInSchemeOrder(), "one row a scheme, in the order of BankScheme");

const SchemeRule& RuleOf(BankScheme scheme) { return kRules[static_cast<unsigned>(scheme)]; }

const SchemeRule& Active() { return RuleOf(Cartridge.scheme); }

unsigned SegmentSize(const SchemeRule& rule) { return kRomSize / rule.segments; }

bool InPort(unsigned address, unsigned port, unsigned size) {
    return address >= port && address < port + size;
}

// Shows what segment `segment` holds now: its bank of the image, then the RAM windows whose
// ports lie in it, where they show: the write port reads as zeros, the read port shows the page.
void Refresh(uint8_t* space, unsigned segment) {
    const SchemeRule& rule = Active();
    const unsigned size = SegmentSize(rule);
    const unsigned at = kRomStart + segment * size;
    const std::size_t from = std::size_t{Cartridge.banks[segment]} * rule.bankSize;
    std::memcpy(space + at, Image() + std::min(from, Cartridge.size - rule.bankSize), size);
    for (unsigned w = 0; w < rule.ram.size(); ++w) {
        const RamWindow& window = rule.ram[w];
        if (!(Cartridge.ramShown & (1u << w)) || !InPort(window.read, at, size)) continue;
        std::memset(space + window.write, 0, window.size);
        const std::size_t page = window.base + std::size_t{Cartridge.ramPages[w]} * window.size;
        std::memcpy(space + window.read, Cartridge.ram.data() + page, window.size);
    }
}

void ShowBank(uint8_t* space, unsigned segment, unsigned bank) {
    Cartridge.banks[segment] = static_cast<uint16_t>(bank % BankCount());
    Refresh(space, segment);
}

// Shows RAM window `w` with page `page` (modulo its pages).
void ShowRam(uint8_t* space, unsigned w, unsigned page) {
    const SchemeRule& rule = Active();
    const RamWindow& window = rule.ram[w];
    Cartridge.ramPages[w] = static_cast<uint8_t>(page % window.pages);
    Cartridge.ramShown = static_cast<uint8_t>(Cartridge.ramShown | (1u << w));
    Refresh(space, (window.read - kRomStart) / SegmentSize(rule));
}

// A load or store at a hot spot of the cartridge area.
void SwitchAt(uint8_t* space, unsigned address) {
    const SchemeRule& rule = Active();
    if (address < rule.firstHotSpot || address > rule.lastHotSpot) return;
    const unsigned offset = address - rule.firstHotSpot;
    switch (rule.switching) {
        case Switching::HotSpots: ShowBank(space, 0, offset); return;
        case Switching::Slices: ShowBank(space, offset / 8, offset % 8); return;
        case Switching::Advance: ShowBank(space, 0, Cartridge.banks[0] + 1u); return;
        case Switching::E7:
            if (offset < 7) {
                Cartridge.ramShown &= static_cast<uint8_t>(~1u);
                ShowBank(space, 0, offset);
            } else if (offset == 7) {
                ShowRam(space, 0, 0);
            } else {
                ShowRam(space, 1, offset - 8);
            }
            return;
        default: return;
    }
}

// ---- Recognising a scheme from the image ----

// Loads, stores, BITs and NOPs that name an absolute address: the absolute forms, then the
// absolute indexed ones (whose base address is what the image shows).
constexpr uint8_t kAbsoluteAccesses[] = {0xAD, 0xAE, 0xAC, 0x8D, 0x8E, 0x8C, 0x2C,
                                         0x0C, 0xBD, 0xB9, 0xBE, 0xBC, 0x9D, 0x99,
                                         0x1C, 0x3C, 0x5C, 0x7C, 0xDC, 0xFC};
constexpr uint8_t kAbsoluteStores[] = {0x8D, 0x8E, 0x8C, 0x9D, 0x99};

// How often the image addresses one of `first`-`last` with one of `opcodes`, however the
// program writes the address's top three bits (`mask` kAddressMask), or exactly (0xFFFF).
template <std::size_t N>
int References(const uint8_t* image, std::size_t size, const uint8_t (&opcodes)[N], unsigned first,
               unsigned last, unsigned mask = kAddressMask) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < size; ++i) {
        if (std::find(std::begin(opcodes), std::end(opcodes), image[i]) == std::end(opcodes))
            continue;
        const unsigned address = (image[i + 1] | unsigned{image[i + 2]} << 8) & mask;
        if (address >= first && address <= last) ++count;
    }
    return count;
}

int Accesses(const uint8_t* image, std::size_t size, unsigned first, unsigned last) {
    return References(image, size, kAbsoluteAccesses, first, last);
}

// A store of A, X or Y to `address` in zero-page form.
bool StoresToZeroPage(const uint8_t* image, std::size_t size, uint8_t address) {
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if ((image[i] == 0x85 || image[i] == 0x86 || image[i] == 0x84) && image[i + 1] == address)
            return true;
    }
    return false;
}

// JSRs to D000h-DFFFh and to F000h-FFFFh: code that runs in both of FE's banks.
bool CallsBothFeBanks(const uint8_t* image, std::size_t size) {
    constexpr uint8_t kJsr[] = {0x20};
    return References(image, size, kJsr, 0xD000, 0xDFFF, 0xFFFF) > 0 &&
           References(image, size, kJsr, 0xF000, 0xFFFF, 0xFFFF) > 0;
}

// SC images leave the first 256 bytes of every bank, where the RAM hides the ROM, filled with
// one value.
bool HasRamArea(const uint8_t* image, std::size_t size) {
    for (std::size_t bank = 0; bank < size; bank += kRomSize) {
        const uint8_t* start = image + bank;
        if (!std::all_of(start, start + 2 * 0x80, [&](uint8_t b) { return b == *start; }))
            return false;
    }
    return true;
}

bool Takes(const SchemeRule& rule, std::size_t size) {
    if (rule.scheme == BankScheme::TwoK || rule.scheme == BankScheme::FourK)
        return size >= rule.minSize && size <= rule.maxSize;
    return size >= rule.minSize && size <= rule.maxSize && size % rule.bankSize == 0;
}

BankScheme Recognise(const uint8_t* image, std::size_t size) {
    if (size == kTwoKilobytes && References(image, size, kAbsoluteStores, 0x1400, 0x17FF) > 0)
        return BankScheme::CV;
    if (size <= kTwoKilobytes) return BankScheme::TwoK;
    if (size <= kRomSize) return BankScheme::FourK;
    if (StoresToZeroPage(image, size, 0x3E)) return BankScheme::ThreeE;
    if (StoresToZeroPage(image, size, 0x3F)) return BankScheme::ThreeF;
    const bool ram = HasRamArea(image, size);
    switch (size) {
        case k8:
            // UA's and FE's marks are the rarer: a stray byte pair of code or data passes for
            // an E0 hot spot sooner than for both of theirs.
            if (Accesses(image, size, 0x1FF8, 0x1FF9) == 0) {
                if (References(image, size, kAbsoluteAccesses, 0x0220, 0x0220, 0xFFFF) > 0 &&
                    References(image, size, kAbsoluteAccesses, 0x0240, 0x0240, 0xFFFF) > 0)
                    return BankScheme::UA;
                if (CallsBothFeBanks(image, size)) return BankScheme::FE;
                if (Accesses(image, size, 0x1FE0, 0x1FF7) > 0) return BankScheme::E0;
            }
            return ram ? BankScheme::F8SC : BankScheme::F8;
        case k12: return BankScheme::FA;
        case k16:
            if (Accesses(image, size, 0x1FE0, 0x1FE7) > 0 &&
                Accesses(image, size, 0x1FF6, 0x1FF9) == 0)
                return BankScheme::E7;
            return ram ? BankScheme::F6SC : BankScheme::F6;
        case k32: return ram ? BankScheme::F4SC : BankScheme::F4;
        case k64:
            if (Accesses(image, size, 0x1FF0, 0x1FF0) > 0 &&
                Accesses(image, size, 0x1FE0, 0x1FEF) == 0)
                return BankScheme::F0;
            return ram ? BankScheme::EFSC : BankScheme::EF;
        case k128: return ram ? BankScheme::DFSC : BankScheme::DF;
        case k256: return ram ? BankScheme::BFSC : BankScheme::BF;
        default: return BankScheme::ThreeF;  // the only scheme left that takes this size
    }
}

constexpr const char* kUnknownSize =
    " bytes is not a cartridge size this analyzer knows (2K, 4K, 8K, 12K, 16K, 32K, 64K, 128K, "
    "256K; 3F and 3E: 4K to 512K in 2K steps)";

bool KnownSize(std::size_t size) {
    for (const SchemeRule& rule : kRules) {
        if (rule.scheme != BankScheme::Auto && Takes(rule, size)) return true;
    }
    return false;
}

std::string KilobyteText(std::size_t size) {
    return size % kKilobyte == 0 ? std::to_string(size / kKilobyte) + "K"
                                 : std::to_string(size) + " bytes";
}

// The sizes that `scheme` takes, as the refusal of a forced scheme names them.
std::string SizesOf(const SchemeRule& rule) {
    if (rule.scheme == BankScheme::TwoK || rule.scheme == BankScheme::FourK)
        return "up to " + KilobyteText(rule.maxSize);
    if (rule.minSize == rule.maxSize) return KilobyteText(rule.minSize);
    return KilobyteText(rule.minSize) + " to " + KilobyteText(rule.maxSize) + " in " +
           KilobyteText(rule.bankSize) + " steps";
}

// Auto chose `chosen` for an image of `size` bytes: when another bank scheme takes that size
// too, says so and how to force one.
std::string ChoiceText(BankScheme chosen, std::size_t size) {
    if (chosen == BankScheme::TwoK || chosen == BankScheme::FourK) return {};
    std::string others;
    for (const SchemeRule& rule : kRules) {
        if (rule.scheme == chosen || rule.scheme == BankScheme::Auto ||
            rule.scheme == BankScheme::TwoK || rule.scheme == BankScheme::FourK ||
            !Takes(rule, size))
            continue;
        others += others.empty() ? "" : ", ";
        others += rule.name;
    }
    if (others.empty()) return {};
    return std::to_string(size) + " bytes: bank scheme " + BankSchemeName(chosen) + " chosen (" +
           others + " take this size too; force one with --bank-scheme or Machine, Bank scheme)";
}

uint16_t ReadWord(const uint8_t* space, unsigned index) {
    return static_cast<uint16_t>(space[index] | (space[index + 1] << 8));
}

// Places a validated image of a bank-switched scheme and shows its start banks.
void PlaceBanked(uint8_t* space, BankScheme scheme) {
    const SchemeRule& rule = RuleOf(scheme);
    Cartridge.ramShown = rule.ramShownAtStart;
    CartridgeHotSpotStart = rule.switching == Switching::Low ? kNoHotSpot : rule.firstHotSpot;
    const auto banks = static_cast<int>(BankCount());
    for (unsigned segment = 0; segment < rule.segments; ++segment) {
        const int start = rule.start[segment];
        Cartridge.banks[segment] = static_cast<uint16_t>(start >= 0 ? start : banks + start);
        Refresh(space, segment);
    }
}

// 2 KB and 4 KB images, and shorter files, go into the array as they are.
void PlaceSmall(uint8_t* space, std::size_t size) {
    std::memcpy(space + kRomStart, Image(), size);
    // A 2 KB cartridge answers on both halves of the cartridge area (A11 is not wired), so
    // code written for F800h-FFFFh and its vectors at FFFCh-FFFFh find their bytes.
    if (size == kTwoKilobytes) std::memcpy(space + kRomStart + kTwoKilobytes, Image(), size);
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

const uint8_t* CartridgeImage() { return Cartridge.image ? Image() : nullptr; }

unsigned SegmentCount(BankScheme scheme) { return RuleOf(scheme).segments; }

unsigned BankCount() {
    const SchemeRule& rule = Active();
    return std::max(1u, static_cast<unsigned>(Cartridge.size / rule.bankSize));
}

unsigned RamPageCount(BankScheme scheme) {
    unsigned pages = 0;
    for (const RamWindow& w : RuleOf(scheme).ram) pages += w.pages;
    return pages;
}

std::size_t CartridgeRamBytes(BankScheme scheme) {
    std::size_t bytes = 0;
    for (const RamWindow& w : RuleOf(scheme).ram)
        bytes = std::max(bytes, std::size_t{w.base} + std::size_t{w.pages} * w.size);
    return bytes;
}

unsigned RamWindowCount(BankScheme scheme) {
    const auto& windows = RuleOf(scheme).ram;
    return static_cast<unsigned>(
        std::count_if(windows.begin(), windows.end(), [](const RamWindow& w) { return w.size; }));
}

void CartridgeLoadHotSpot(uint8_t* space, unsigned address) { SwitchAt(space, address); }

void CartridgeStore(uint8_t* space, unsigned address, uint8_t value) {
    const SchemeRule& rule = Active();
    for (unsigned w = 0; w < rule.ram.size(); ++w) {
        const RamWindow& window = rule.ram[w];
        if (!(Cartridge.ramShown & (1u << w)) || !InPort(address, window.write, window.size))
            continue;
        const unsigned offset = address - window.write;
        Cartridge.ram[window.base + std::size_t{Cartridge.ramPages[w]} * window.size + offset] =
            value;
        space[window.read + offset] = value;
        return;
    }
    SwitchAt(space, address);
}

void CartridgeZeroPageStore(uint8_t* space, unsigned address, uint8_t value) {
    const SchemeRule& rule = Active();
    if (rule.switching != Switching::ZeroPage) return;
    if (address == 0x3F) {
        Cartridge.ramShown = 0;
        ShowBank(space, 0, value);
    } else if (rule.ram[0].pages > 0) {
        ShowRam(space, 0, value);
    }
}

void CartridgeLowAccess(uint8_t* space, unsigned address) {
    const SchemeRule& rule = Active();
    if (rule.switching != Switching::Low) return;
    if (address == rule.firstHotSpot) ShowBank(space, 0, 0);
    if (address == rule.lastHotSpot) ShowBank(space, 0, 1);
}

// The stack is page one, which the array keeps in page zero: the low byte's access is at 01FEh
// when it lands at FEh. D5 of the byte that follows chooses: set (F000h) bank 0, clear (D000h)
// bank 1.
constexpr uint8_t kWatchedStackByte = 0xFE;

void ShowFeBankOf(uint8_t* space, uint8_t high) { ShowBank(space, 0, (high & 0x20) ? 0 : 1); }

void CartridgeSubroutineCall(uint8_t* space, uint8_t targetHigh) {
    // The 6507 pushes all 16 bits of the return address, where this machine's PC keeps 13: the
    // bank the call came from gives the top three, as its code runs at F000h or D000h.
    const unsigned highAt = static_cast<uint8_t>(Cpu.S + 2);
    const uint8_t top = Cartridge.banks[0] == 0 ? 0xE0 : 0xC0;
    StoreDirect(space, highAt, static_cast<uint8_t>((space[highAt] & 0x1F) | top));
    if (static_cast<uint8_t>(Cpu.S + 1) == kWatchedStackByte) ShowFeBankOf(space, targetHigh);
}

void CartridgeSubroutineReturn(uint8_t* space, uint8_t pulledHigh) {
    if (static_cast<uint8_t>(Cpu.S - 1) == kWatchedStackByte) ShowFeBankOf(space, pulledHigh);
}

int ShownBank(unsigned address) {
    const unsigned a = address & kAddressMask;
    if (a < kRomStart || Cartridge.scheme == BankScheme::Auto ||
        Cartridge.scheme == BankScheme::TwoK || Cartridge.scheme == BankScheme::FourK)
        return kNoBank;
    const SchemeRule& rule = Active();
    for (unsigned w = 0; w < rule.ram.size(); ++w) {
        const RamWindow& window = rule.ram[w];
        if ((Cartridge.ramShown & (1u << w)) &&
            (InPort(a, window.write, window.size) || InPort(a, window.read, window.size)))
            return kRamBank + Cartridge.ramPages[w];
    }
    return Cartridge.banks[(a - kRomStart) / SegmentSize(rule)];
}

CartridgeLoad LoadCartridgeImage(const std::string& path, BankScheme scheme) {
    // Read whole first, so that a file that yields nothing leaves the ROM untouched.
    std::string image;
    const FileRead file = ReadBoundedFile(path, kLargestCartridge, image);
    if (file.tooLarge) {
        // Too large for any scheme: say how large.
        return {false, 0, std::to_string(file.size) + kUnknownSize, {}};
    }
    if (!file.read) return {false, 0, file.reason, {}};
    return LoadCartridgeImage(reinterpret_cast<const uint8_t*>(image.data()), image.size(), scheme);
}

CartridgeLoad LoadCartridgeImage(const uint8_t* image, std::size_t size, BankScheme scheme) {
    if (size == 0) return {false, 0, "the file is empty", {}};
    std::string choice;
    if (scheme == BankScheme::Auto) {
        if (!KnownSize(size)) return {false, 0, std::to_string(size) + kUnknownSize, {}};
        scheme = Recognise(image, size);
        choice = ChoiceText(scheme, size);
    } else if (const SchemeRule& rule = RuleOf(scheme); !Takes(rule, size)) {
        return {false,
                0,
                std::to_string(size) + " bytes do not fit the " + rule.name + " scheme (" +
                    SizesOf(rule) + ")",
                {}};
    }
    // A console takes a cartridge only with its power off: whatever ran before leaves nothing
    // behind, neither in the chips nor in the ROM area that a shorter image does not fill.
    // Powering on is the whole machine's, so the image goes into the machine's own memory.
    // The copy comes first: `image` may be the image of the cartridge that the power-on empties.
    auto copy = std::make_shared<const std::vector<uint8_t>>(image, image + size);
    PowerOnState();
    uint8_t* space = AddressSpace;
    Cartridge.image = std::move(copy);
    Cartridge.scheme = scheme;
    Cartridge.size = size;
    if (scheme == BankScheme::TwoK || scheme == BankScheme::FourK) {
        PlaceSmall(space, size);
    } else {
        PlaceBanked(space, scheme);
    }
    Cpu.PC = ReadWord(space, kResetVector) & kAddressMask;
    return {true, size, {}, choice};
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

// The emulated console's shared state: the 8 KB address space, the processor registers,
// the status an instruction reports, the beam timing, the controller bytes and the beam probe.
//
// There is exactly one machine. Its state is plain module-level data reached directly by the
// CPU, the TIA, the RIOT and the front ends; nothing wraps it in an object. The core's entry
// points (ExecuteInstruction, RunFrame, ResetMachine) still take the address space by pointer
// and hand it on to every register handler, which keeps its images relative to that base.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vexmor {

inline constexpr unsigned kAddressSpaceSize = 0x2000;
inline constexpr unsigned kAddressMask = 0x1FFF;  // the 6507 has 13 address lines
inline constexpr unsigned kRomStart = 0x1000;
inline constexpr unsigned kRomSize = 0x1000;

// Page zero holds the TIA write-register images (00h-2Ch), the TIA read latches (30h-3Dh)
// and the 128 bytes of RAM (80h-FFh, also the stack); 280h-297h hold the RIOT images;
// 1000h-1FFFh the cartridge ROM. Every index is taken modulo 2000h.
extern uint8_t AddressSpace[kAddressSpaceSize];

// Array indices that more than one part of the machine knows about.
inline constexpr unsigned kJoystickImage = 0x280;  // SWCHA, refreshed at each frame start
inline constexpr unsigned kSwitchesImage = 0x282;  // SWCHB
inline constexpr unsigned kInterruptFlag = 0x285;  // TIMINT, kept as a 32-bit word at 285h-288h
inline constexpr unsigned kFireImage = 0x3C;       // INPT4
inline constexpr unsigned kFire2Image = 0x3D;      // INPT5
inline constexpr unsigned kResetVector = 0x1FFC;
inline constexpr unsigned kBreakVector = 0x1FFE;

// The 6507's registers. P keeps all eight bits as stored; PC keeps 16 bits, and every use
// of it as an address takes its low 13.
struct CpuRegisters {
    bool operator==(const CpuRegisters&) const = default;
    uint8_t A = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
    uint8_t P = 0;
    uint8_t S = 0;
    uint16_t PC = 0;
};
extern CpuRegisters Cpu;

// Bits of P.
inline constexpr uint8_t FlagC = 0x01;
inline constexpr uint8_t FlagZ = 0x02;
inline constexpr uint8_t FlagI = 0x04;
inline constexpr uint8_t FlagD = 0x08;
inline constexpr uint8_t FlagB = 0x10;
inline constexpr uint8_t FlagV = 0x40;
inline constexpr uint8_t FlagN = 0x80;

// What one instruction reports; the line and frame functions pass it on. It holds one value
// at a time: whoever sets it replaces what was there.
using RunStatus = uint32_t;
inline constexpr RunStatus StatusBrk = 1;
inline constexpr RunStatus StatusBadOpcode = 2;
inline constexpr RunStatus StatusVsync = 4;
inline constexpr RunStatus StatusVblankOn = 8;
inline constexpr RunStatus StatusVblankOff = 16;
inline constexpr RunStatus StatusWsync = 32;
inline constexpr RunStatus kFrameEndingStatus = StatusBrk | StatusBadOpcode | StatusVsync;
inline constexpr RunStatus kCpuHaltingStatus = kFrameEndingStatus | StatusWsync;

// The status of the instruction being executed (set to 0 when it starts).
extern RunStatus InstructionStatus;

// Processor cycles used so far in the current scan line (may go negative after RSYNC).
extern int32_t LineCycleCount;
// Set while VBLANK D1 is on; a line finished while it is set is written blank.
extern bool VblankOn;

// The bytes through which the keyboard stands in for the two joysticks, their fire buttons and
// the console switches. Active low, as on the console.
struct ControllerInputs {
    bool operator==(const ControllerInputs&) const = default;
    uint8_t joystick = 0x00;         // SWCHA: D7 right, D6 left, D5 down, D4 up; D3-D0 the same for
                                     // the right joystick
    uint8_t fireButton = 0x00;       // INPT4: D7 clear while pressed
    uint8_t consoleSwitches = 0x0F;  // SWCHB: D0 reset, D1 select, D3 colour, D6 and D7 the left
                                     // and right difficulty (set: A, the harder)
    uint8_t fireButton2 = 0x80;      // INPT5: the right joystick's button
};
extern ControllerInputs Controllers;

// The front end arms the probe at one pixel; the frame driver captures there once.
struct BeamProbe {
    bool operator==(const BeamProbe&) const = default;
    int32_t probeLine = 0;        // BeamLine value (299 at the top of the picture)
    int32_t probeColumn = 0;      // pixel 0-159; kProbeDisarmed when disarmed
    uint8_t capturedObjects = 0;  // ObjectMask of the probed pixel; kNothingCaptured if none
};
inline constexpr int32_t kProbeDisarmed = 400;
inline constexpr uint8_t kNothingCaptured = 255;
extern BeamProbe Probe;
// Page zero as it stood when the probe fired.
extern uint8_t PageZeroMirror[256];

// Puts every variable of the emulated machine (the list in machine_variables.h) back to its
// program-start value: the address space, the registers, the TIA, the RIOT, the driver, the
// probe and the cartridge slot. The window calls it once at start-up, the runner before its
// cartridge, and every test fixture before each test.
void PowerOnState();

// ---- Cartridge image, its banks, and reset ----

// How a cartridge maps its image into 1000h-1FFFh. 2K and 4K show the image itself; the others
// split the area into segments that each show one bank of the image, switched when the program
// touches the scheme's hot spots (see bus.h); some add RAM with a write port and a read port:
//   CV           2 KB at 1800h-1FFFh; 1 KB of RAM, loads at 1000h-13FFh, stores at 1400h-17FFh
//   F8, F6, F4   8, 16, 32 KB in 4 KB banks, selected by an access to 1FF8h-1FF9h,
//                1FF6h-1FF9h or 1FF4h-1FFBh (bank 0 at the first hot spot)
//   EF, DF, BF   64, 128, 256 KB in 4 KB banks, hot spots 1FE0h-1FEFh, 1FC0h-1FDFh, 1F80h-1FBFh
//   ...SC        the same with 128 bytes of RAM: stores at 1000h-107Fh, loads at 1080h-10FFh
//   FA           12 KB in 4 KB banks at 1FF8h-1FFAh; 256 bytes of RAM, stores at 1000h-10FFh,
//                loads at 1100h-11FFh
//   F0           64 KB in 4 KB banks; an access to 1FF0h shows the next bank (15 wraps to 0)
//   UA           8 KB in 4 KB banks; an access to 0220h shows bank 0, one to 0240h bank 1
//   FE           8 KB in 4 KB banks; a JSR or RTS whose stack access reaches 01FEh shows bank
//                0 when D5 of the new address's high byte is set (F000h), else bank 1 (D000h)
//   E0           8 KB in eight 1 KB slices; 1000h, 1400h and 1800h each show the slice that
//                an access to 1FE0h-1FE7h, 1FE8h-1FEFh or 1FF0h-1FF7h chose, 1C00h slice 7
//   E7           16 KB in eight 2 KB slices; 1FE0h-1FE6h show slice 0-6 at 1000h-17FFh, 1FE7h
//                1 KB of RAM there instead (stores at 1000h, loads at 1400h); 1800h-19FFh
//                shows one of four 256-byte RAM pages chosen at 1FE8h-1FEBh (stores at
//                1800h, loads at 1900h); 1A00h-1FFFh the end of slice 7
//   3F           2 KB banks; a store to 003Fh selects the bank at 1000h-17FFh (the value
//                modulo the bank count), 1800h-1FFFh shows the last bank
//   3E           3F, and a store to 003Eh shows 1 KB RAM page (value modulo 32) at
//                1000h-17FFh instead: loads at 1000h-13FFh, stores at 1400h-17FFh
// Auto chooses from the image's size and content.
enum class BankScheme : uint8_t {
    Auto,
    TwoK,
    FourK,
    CV,
    F8,
    F8SC,
    E0,
    FE,
    UA,
    FA,
    F6,
    F6SC,
    E7,
    F4,
    F4SC,
    EF,
    EFSC,
    F0,
    DF,
    DFSC,
    BF,
    BFSC,
    ThreeF,
    ThreeE,
};
// Auto and every scheme, in the order above (the window's Machine, Bank scheme lists them so).
inline constexpr unsigned kBankSchemeCount = static_cast<unsigned>(BankScheme::ThreeE) + 1;

// "auto", "2K", "4K", "CV", "F8", "F8SC", "E0", "FE", "UA", "FA", "F6", "F6SC", "E7", "F4",
// "F4SC", "EF", "EFSC", "F0", "DF", "DFSC", "BF", "BFSC", "3F", "3E".
const char* BankSchemeName(BankScheme scheme);
// The scheme of a name as BankSchemeName spells it (case-insensitive); false if none.
bool BankSchemeFromName(std::string_view name, BankScheme& scheme);

inline constexpr std::size_t kLargestCartridge = 0x80000;    // 512 KB: 256 banks of 3F
inline constexpr std::size_t kLargestCartridgeRam = 0x8000;  // 32 KB: the RAM of 3E

// The cartridge in the slot: its scheme, the image's size, the bank each segment of 1000h-1FFFh
// shows (one 4 KB segment for the 4 KB-bank schemes, four 1 KB ones for E0, two 2 KB ones for
// 3F, 3E, E7 and CV), the page each RAM window shows and which windows show, the RAM, and the
// whole image, from which a bank switch copies. Nothing loaded: FourK, size 0, no image. The
// image never changes once loaded, so a machine snapshot shares it rather than copying it; of
// the RAM it copies only the bytes the scheme has (CartridgeRamBytes), which are the only ones
// a program can change.
struct CartridgeBanks {
    bool operator==(const CartridgeBanks&) const = default;
    BankScheme scheme = BankScheme::FourK;
    std::size_t size = 0;
    std::array<uint16_t, 4> banks{};
    std::array<uint8_t, 2> ramPages{};
    uint8_t ramShown = 0;  // bit w set: RAM window w shows its page
    std::shared_ptr<const std::vector<uint8_t>> image;
};
struct CartridgeSlot : CartridgeBanks {
    bool operator==(const CartridgeSlot&) const = default;
    std::array<uint8_t, kLargestCartridgeRam> ram{};
};
extern CartridgeSlot Cartridge;
// The bytes of RAM the scheme has, from the start of CartridgeSlot::ram (0 for none); the
// bytes after them stay 0.
std::size_t CartridgeRamBytes(BankScheme scheme);
// The image of the cartridge in the slot, as loaded (size bytes).
const uint8_t* CartridgeImage();
// How many segments the scheme splits 1000h-1FFFh into (1, 2 or 4), and how many banks of its
// image a segment can show.
unsigned SegmentCount(BankScheme scheme);
unsigned BankCount();
// How many RAM windows the scheme has (0 to 2, each with a write and a read port; see
// ramPages and ramShown), and how many pages its RAM holds in all (0: no RAM).
unsigned RamWindowCount(BankScheme scheme);
unsigned RamPageCount(BankScheme scheme);
// What identifies the part of the image that the cartridge shows at `address` now: the bank in
// the address's segment (the 4 KB bank, E0's 1 KB slice, 3F's 2 KB bank, E7's 2 KB slice), or
// kRamBank plus the page for an address in a RAM window's ports. kNoBank below 1000h and for 2K
// and 4K images, which have no banks.
inline constexpr int kNoBank = -1;
inline constexpr int kRamBank = 0x1000;
int ShownBank(unsigned address);

struct CartridgeLoad {
    bool loaded = false;  // false: nothing was read and nothing changed
    std::size_t bytesRead = 0;
    std::string reason;  // why nothing was loaded, fit for a message
    // Loaded by auto as one bank scheme of several that take its size: which it chose, the
    // others and how to force one, fit for a message. Empty otherwise.
    std::string choice;
};

// Reads a raw ROM image and places it. A good image first brings the whole machine to its
// program-start state (PowerOnState), so nothing of the cartridge before survives. 2 KB and
// 4 KB images (and shorter files) go into 1000h-1FFFh as they are, a 2048-byte image twice
// (1000h and 1800h), as the console's address decoding shows it; larger images by their bank
// scheme, starting in the scheme's start banks (the last 4 KB bank for F8, F6, F4, EF, DF,
// BF, FA and F0; bank 0 for UA and FE; slices 0, 1, 2 and 7 for E0; slice 0 and RAM page 0 for
// E7; bank 0 below the last for 3F and 3E). PC then points at the reset vector. A
// file that cannot be opened, is empty, has a size no scheme takes or does not fit the forced
// scheme changes nothing and says why.
CartridgeLoad LoadCartridgeImage(const std::string& path, BankScheme scheme = BankScheme::Auto);
// The same for an image already in memory, as a file of `size` bytes would deliver it.
CartridgeLoad LoadCartridgeImage(const uint8_t* image, std::size_t size,
                                 BankScheme scheme = BankScheme::Auto);

// Brings the machine to its reset state (page zero, controller bytes, PC, the TIA's latches
// and the timer); everything else keeps its value.
void ResetMachine(uint8_t* space);

}  // namespace vexmor

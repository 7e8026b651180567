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
#include <string>
#include <string_view>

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
    int32_t probeLine = 0;        // BeamLine value (299 at the top of the picture)
    int32_t probeColumn = 0;      // pixel 0-159; kProbeDisarmed when disarmed
    uint8_t capturedObjects = 0;  // ObjectMask of the probed pixel; kNothingCaptured if none
};
inline constexpr int32_t kProbeDisarmed = 400;
inline constexpr uint8_t kNothingCaptured = 255;
extern BeamProbe Probe;
// Page zero as it stood when the probe fired.
extern uint8_t PageZeroMirror[256];

// Puts every variable of the emulated machine back to its program-start value: the address
// space, the registers, the TIA, the RIOT, the driver and the probe. The window calls it once
// at start-up, the runner before its cartridge, and every test fixture before each test.
void PowerOnState();

// ---- Cartridge image, its banks, and reset ----

// How a cartridge maps its image into 1000h-1FFFh. 2K and 4K show the image itself; the others
// switch banks of it in when the program touches their hot spots (see bus.h):
//   F8, F6, F4   8, 16, 32 KB in 4 KB banks, selected by an access to 1FF8h-1FF9h,
//                1FF6h-1FF9h or 1FF4h-1FFBh (bank 0 at the first hot spot)
//   F8SC ...     the same with 128 bytes of RAM: stores at 1000h-107Fh, loads at 1080h-10FFh
//   E0           8 KB in eight 1 KB slices; 1000h, 1400h and 1800h each show the slice that
//                an access to 1FE0h-1FE7h, 1FE8h-1FEFh or 1FF0h-1FF7h chose, 1C00h slice 7
//   3F           2 KB banks; a store to 003Fh selects the bank at 1000h-17FFh (the value
//                modulo the bank count), 1800h-1FFFh shows the last bank
// Auto chooses from the image's size and content.
enum class BankScheme : uint8_t { Auto, TwoK, FourK, F8, F8SC, E0, F6, F6SC, F4, F4SC, ThreeF };

// "auto", "2K", "4K", "F8", "F8SC", "E0", "F6", "F6SC", "F4", "F4SC", "3F".
const char* BankSchemeName(BankScheme scheme);
// The scheme of a name as BankSchemeName spells it (case-insensitive); false if none.
bool BankSchemeFromName(std::string_view name, BankScheme& scheme);

inline constexpr std::size_t kLargestCartridge = 0x8000;  // 32 KB

// The cartridge in the slot: its scheme, the image's size and the bank it shows at 1000h (for
// E0 the slice at 1000h; slices holds all four). Nothing loaded: FourK, size 0, bank 0.
struct CartridgeSlot {
    BankScheme scheme = BankScheme::FourK;
    std::size_t size = 0;
    unsigned bank = 0;
    std::array<uint8_t, 4> slices{};
};
extern CartridgeSlot Cartridge;
// What identifies the part of the image that the cartridge shows at `address` now: the 4 KB bank
// (F8, F6, F4 and their SC forms), the 1 KB slice in the address's segment (E0) or the 2 KB bank
// in the address's half (3F). kNoBank below 1000h and for 2K and 4K images, which have no banks.
inline constexpr int kNoBank = -1;
int ShownBank(unsigned address);
// Empties the slot (part of PowerOnState).
void PowerOnCartridge();

struct CartridgeLoad {
    bool loaded = false;  // false: nothing was read and nothing changed
    std::size_t bytesRead = 0;
    std::string reason;  // why nothing was loaded, fit for a message
};

// Reads a raw ROM image and places it. A good image first brings the whole machine to its
// program-start state (PowerOnState), so nothing of the cartridge before survives. 2 KB and
// 4 KB images (and shorter files) go into 1000h-1FFFh as they are, a 2048-byte image twice
// (1000h and 1800h), as the console's address decoding shows it; larger images by their bank
// scheme, starting in the scheme's start bank (the last 4 KB bank for F8, F6 and F4; slices
// 0, 1, 2 and 7 for E0; bank 0 below the last for 3F). PC then points at the reset vector. A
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

// The emulated console's shared state: the 8 KB address space, the processor registers,
// the status an instruction reports, the beam timing, the controller bytes and the beam probe.
//
// There is exactly one machine. Its state is plain module-level data reached directly by the
// CPU, the TIA, the RIOT and the front ends; nothing wraps it in an object. The core's entry
// points (ExecuteInstruction, RunFrame, ResetMachine) still take the address space by pointer
// and hand it on to every register handler, which keeps its images relative to that base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// The bytes through which the keyboard stands in for the left joystick, its fire button and
// the console switches. Active low, as on the console.
struct ControllerInputs {
    uint8_t joystick = 0x00;         // SWCHA: D7 right, D6 left, D5 down, D4 up
    uint8_t fireButton = 0x00;       // INPT4: D7 clear while pressed
    uint8_t consoleSwitches = 0x0F;  // SWCHB: D0 reset, D1 select, D3 colour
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

// ---- Cartridge image and reset ----

struct CartridgeLoad {
    bool loaded = false;  // false: nothing was read and nothing changed
    std::size_t bytesRead = 0;
    std::string reason;  // why nothing was loaded, fit for a message
};

// Reads a raw ROM image into 1000h-1FFFh and points PC at its reset vector. A good image first
// brings the whole machine to its program-start state (PowerOnState), so the ROM bytes that
// it does not fill are zero. A 2048-byte image is placed twice (1000h and 1800h), as the
// console's address decoding shows it. A file that cannot be opened or is empty changes
// nothing and says why.
CartridgeLoad LoadCartridgeImage(const std::string& path);
// The same for an image already in memory, as a file of `size` bytes would deliver it.
CartridgeLoad LoadCartridgeImage(const uint8_t* image, std::size_t size);

// Brings the machine to its reset state (page zero, controller bytes, PC, the TIA's latches
// and the timer); everything else keeps its value.
void ResetMachine(uint8_t* space);

}  // namespace vexmor

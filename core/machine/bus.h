// The bus: decodes a 13-bit address the way the console's address lines do and routes a data
// load or store to the cartridge ROM, the RAM, a TIA register or a RIOT register.
//
//   A12 = 1                 cartridge ROM (stores vanish)
//   A12 = 0, A7 = 0         TIA: writes to register A5-A0, reads from register 30h + A3-A0
//   A12 = 0, A7 = 1, A9 = 0 RAM 80h-FFh
//   A12 = 0, A7 = 1, A9 = 1 RIOT: writes to slot A4-A0, reads from slot A2-A0
//
// A8, A10 and A11 are ignored below the cartridge, so the chips repeat throughout 0000h-0FFFh.
// Instruction fetch does not come this way; opcodes and operands are read from the array.
//
// A bank-switched cartridge watches the bus too: a load or store at one of its hot spots
// switches the bank that the array's 1000h-1FFFh shows, so the next fetch already comes from
// the new bank; a cartridge's RAM takes the stores to its write port; 3F and 3E take the stores
// to 003Fh and 003Eh, UA the accesses to 0220h and 0240h. Accesses that bypass the bus (the
// processor's direct paths) switch nothing; FE alone watches the stack of JSR and RTS.
#pragma once

#include <array>
#include <cstdint>

#include "machine.h"

namespace vexmor {

// The decoding above, as tests on a 13-bit address.
constexpr bool InCartridge(unsigned a) { return (a & 0x1000) != 0; }
constexpr bool InRam(unsigned a) { return (a & 0x1280) == 0x0080; }
constexpr bool InRiot(unsigned a) { return !InCartridge(a) && (a & 0x0280) == 0x0280; }
constexpr bool InTia(unsigned a) { return !InCartridge(a) && (a & 0x0080) == 0; }

// Register handlers. A write handler gets the register number (or RIOT slot), the byte and the
// address space; a read handler gets the register number (or slot) and the address space.
using WriteHandler = void (*)(uint8_t* space, unsigned reg, uint8_t value);
using ReadHandler = uint8_t (*)(uint8_t* space, unsigned reg);

inline constexpr unsigned kTiaWriteSlots = 0x30;
inline constexpr unsigned kLastTiaWriteRegister = 0x2C;
extern const std::array<WriteHandler, kTiaWriteSlots> TiaWrite;  // registers 00h-2Fh
extern const std::array<ReadHandler, 16> TiaRead;                // registers 30h-3Fh, by A3-A0
extern const std::array<WriteHandler, 32> RiotWrite;             // slots by A4-A0
extern const std::array<ReadHandler, 8> RiotRead;                // slots by A2-A0

// ---- The picture kept up with the beam ----
//
// The frame driver draws the visible part of a line lazily, a span of pixels at a time: the
// pixels before the beam are drawn only when something is about to change what they show or to
// look at what they made. Everything that can do so calls CatchUpWithBeam first: the handlers of
// the TIA registers that the drawing reads or that hold the collision latches, and a store that
// bypasses the bus into the array's TIA register images (the processor's direct paths and its
// stack), which the drawing reads too. While the instructions of the horizontal blank run,
// BeamPixel is kBeamInBlank, so nothing is drawn.
inline constexpr int32_t kBeamInBlank = -1;
extern int32_t BeamPixel;    // the pixel at which the instruction being executed acts
extern int32_t PixelsDrawn;  // pixels 0 to PixelsDrawn - 1 of the line are drawn
void DrawUpToBeam();         // the frame driver's

inline void CatchUpWithBeam() {
    if (PixelsDrawn < BeamPixel) DrawUpToBeam();
}

// The same up to `ahead` pixels past the beam (at most to the line's end), for a register that
// the drawing takes up a little before the pixel where it shows (the playfield's).
void DrawUpToBeamAhead(int32_t ahead);  // the frame driver's
inline void CatchUpWithBeamAhead(int32_t ahead) {
    if (BeamPixel != kBeamInBlank && PixelsDrawn < BeamPixel + ahead) DrawUpToBeamAhead(ahead);
}

// A read-modify-write through the bus stores to a register twice, the byte it read one CPU cycle
// (three colour clocks) before its result, so the pixels up to three before the one where an
// instruction acts may still change when it runs: the driver leaves them undrawn until then.
inline constexpr int32_t kEarlyStoreLead = 3;

// The TIA write-register images 00h-2Ch and the three unused slots after them.
inline constexpr unsigned kTiaImagesEnd = 0x30;

// Notes who wrote a TIA register (or its image) last: the TIA keeps the table (tia.h).
void NoteTiaWrite(unsigned reg, uint8_t value);

// A store straight into the array, without a register handler. One into a TIA register's image
// changes what the drawing reads as a register write would.
inline void StoreDirect(uint8_t* space, unsigned address, uint8_t value) {
    if (address < kTiaImagesEnd) {
        CatchUpWithBeam();
        if (address <= kLastTiaWriteRegister) NoteTiaWrite(address, value);
    }
    space[address] = value;
}

// ---- The cartridge's side of the bus (cartridge.cpp) ----
//
// Loads at or above CartridgeHotSpotStart reach the cartridge before they read the array. For
// an image without hot spots it is 2000h, which no 13-bit address reaches, so a 2 KB or 4 KB
// cartridge costs a load one comparison that never holds. Stores to the cartridge area, which
// the console drops, are handed to the cartridge whatever its scheme, and so are the rare
// accesses that the scheme table may claim below it: stores to 003Eh-003Fh (no TIA register)
// and loads and stores at 0200h-027Fh (the TIA's mirror with A9 set).
extern unsigned CartridgeHotSpotStart;
inline constexpr unsigned kNoCartridgeHotSpot = kAddressSpaceSize;
void CartridgeLoadHotSpot(uint8_t* space, unsigned address);
void CartridgeStore(uint8_t* space, unsigned address, uint8_t value);
void CartridgeZeroPageStore(uint8_t* space, unsigned address, uint8_t value);
void CartridgeLowAccess(uint8_t* space, unsigned address);
// FE: a JSR (after its pushes) tells the cartridge the high byte of its target as written, an
// RTS (after its pulls) the high byte it pulled: the bytes the bus carries right after the
// return address's low byte, which the cartridge watches for at 01FEh.
void CartridgeSubroutineCall(uint8_t* space, uint8_t targetHigh);
void CartridgeSubroutineReturn(uint8_t* space, uint8_t pulledHigh);

// ---- The last register access, for the instruction trace ----
//
// The bus notes the last load from and the last store to a TIA or RIOT register (the address as
// the instruction gave it, 13 bits, and the byte), so a trace can say what an instruction read
// or stored there. RAM and ROM accesses are not noted. A trace sets the address to
// kNoRegisterAccess before an instruction and looks afterwards.
struct RegisterAccess {
    bool operator==(const RegisterAccess&) const = default;
    uint16_t address = 0;
    uint8_t value = 0;
};
inline constexpr uint16_t kNoRegisterAccess = 0xFFFF;
extern RegisterAccess LastRegisterRead;
extern RegisterAccess LastRegisterWrite;

// The page-zero step: an address in 00h-FFh is RAM with A7 set, else a TIA register.
inline void BusWriteZeroPage(uint8_t* space, unsigned address, uint8_t value) {
    const unsigned a = address & 0xFF;
    if (a & 0x80) {
        space[a] = value;
        return;
    }
    const unsigned reg = a & 0x3F;
    if (reg > kLastTiaWriteRegister) {  // 2Dh-3Fh: no register there
        if (address >= 0x3E && address <= 0x3F) CartridgeZeroPageStore(space, address, value);
        return;
    }
    LastRegisterWrite = {static_cast<uint16_t>(address & kAddressMask), value};
    TiaWrite[reg](space, reg, value);
}

inline uint8_t BusReadZeroPage(uint8_t* space, unsigned address) {
    const unsigned a = address & 0xFF;
    if (a & 0x80) return space[a];
    const unsigned reg = 0x30 + (a & 0x0F);
    const uint8_t value = TiaRead[a & 0x0F](space, reg);
    LastRegisterRead = {static_cast<uint16_t>(address & kAddressMask), value};
    return value;
}

inline void BusWrite(uint8_t* space, unsigned address, uint8_t value) {
    const unsigned a = address & kAddressMask;
    if (a & 0x1000) {  // the cartridge's ROM is read-only; only its own logic may listen
        CartridgeStore(space, a, value);
        return;
    }
    if ((a & 0x0280) == 0x0280) {
        LastRegisterWrite = {static_cast<uint16_t>(a), value};
        RiotWrite[a & 0x1F](space, a & 0x1F, value);
        return;
    }
    if (a & 0x0200) [[unlikely]]
        CartridgeLowAccess(space, a);
    BusWriteZeroPage(space, a, value);
}

inline uint8_t BusRead(uint8_t* space, unsigned address) {
    const unsigned a = address & kAddressMask;
    if (a & 0x1000) {
        if (a >= CartridgeHotSpotStart) [[unlikely]]
            CartridgeLoadHotSpot(space, a);
        return space[a];
    }
    if ((a & 0x0280) == 0x0280) {
        const uint8_t value = RiotRead[a & 0x07](space, a & 0x07);
        LastRegisterRead = {static_cast<uint16_t>(a), value};
        return value;
    }
    if (a & 0x0200) [[unlikely]]
        CartridgeLowAccess(space, a);
    return BusReadZeroPage(space, a);
}

}  // namespace vexmor

// Every variable of the emulated machine, in one list. PowerOnState puts each back to its
// program-start value, a machine snapshot (analysis/snapshot.h) holds each, and the tests'
// comparison of two machines compares each, all by reading this list: a variable added to the
// machine is added here and nowhere else. An aggregate (TiaState, LineBuffers, ...) stands here
// whole, so a field added to it needs nothing here.
//
// X(member, Variable, ...): `member` names the variable in a snapshot; the optional last
// argument is its program-start value, where that is not its type's value-initialised one.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "core/machine/machine.h"
#include "core/riot/riot.h"
#include "core/tia/tia.h"

// clang-format off
#define VEXMOR_MACHINE_VARIABLES(X)                                    \
    X(space, AddressSpace)                                             \
    X(cpu, Cpu)                                                        \
    X(instructionStatus, InstructionStatus)                            \
    X(instructionCycles, InstructionCycles)                            \
    X(lineCycleCount, LineCycleCount)                                  \
    X(vblankOn, VblankOn)                                              \
    X(controllers, Controllers)                                        \
    X(probe, Probe)                                                    \
    X(pageZeroMirror, PageZeroMirror)                                  \
    X(lastRegisterRead, LastRegisterRead)                              \
    X(lastRegisterWrite, LastRegisterWrite)                            \
    X(tia, Tia)                                                        \
    X(line, Line)                                                      \
    X(copies, Copies)                                                  \
    X(tiaWriters, TiaWriters)                                          \
    X(timer, Timer)                                                    \
    X(beamLine, BeamLine)                                              \
    X(nextInstructionPixel, NextInstructionPixel)                      \
    X(wsyncHalt, WsyncHalt)                                            \
    X(beamPixel, BeamPixel, kBeamInBlank)                              \
    X(pixelsDrawn, PixelsDrawn)                                        \
    X(frameNumber, FrameNumber)                                        \
    X(paused, Paused)                                                  \
    X(driverLine, DriverLine)                                          \
    X(probeCapture, ProbeCapture)                                      \
    X(cartridge, Cartridge)                                            \
    X(cartridgeHotSpotStart, CartridgeHotSpotStart, kNoCartridgeHotSpot)
// clang-format on

namespace vexmor {

// How a snapshot keeps a variable of type T: as it is, or a plain array as a std::array.
template <typename T>
struct StoredAs {
    using type = T;
};
template <typename E, std::size_t N>
struct StoredAs<E[N]> {
    using type = std::array<E, N>;
};
template <typename T>
using StoredVariable = typename StoredAs<std::remove_cvref_t<T>>::type;

// The cartridge slot as a snapshot keeps it: the RAM only as far as the scheme has it, so that a
// snapshot of a cartridge without RAM copies none.
struct StoredCartridge {
    bool operator==(const StoredCartridge&) const = default;
    CartridgeBanks banks;
    std::vector<uint8_t> ram;
};
template <>
struct StoredAs<CartridgeSlot> {
    using type = StoredCartridge;
};

// Copies a machine variable into its stored form and back.
template <typename T>
void CopyVariable(T& to, const T& from) {
    to = from;
}
template <typename E, std::size_t N>
void CopyVariable(std::array<E, N>& to, const E (&from)[N]) {
    std::copy(std::begin(from), std::end(from), to.begin());
}
template <typename E, std::size_t N>
void CopyVariable(E (&to)[N], const std::array<E, N>& from) {
    std::copy(from.begin(), from.end(), std::begin(to));
}

// Taking keeps the RAM's capacity, so a snapshot taken again allocates nothing. Putting back
// clears the RAM that the scheme in the slot had beyond the snapshot's.
inline void CopyVariable(StoredCartridge& to, const CartridgeSlot& from) {
    to.banks = from;
    const auto end = from.ram.begin() + static_cast<std::ptrdiff_t>(CartridgeRamBytes(from.scheme));
    to.ram.assign(from.ram.begin(), end);
}
inline void CopyVariable(CartridgeSlot& to, const StoredCartridge& from) {
    const std::size_t had = CartridgeRamBytes(to.scheme);
    static_cast<CartridgeBanks&>(to) = from.banks;
    std::copy(from.ram.begin(), from.ram.end(), to.ram.begin());
    if (had > from.ram.size())
        std::fill(to.ram.begin() + static_cast<std::ptrdiff_t>(from.ram.size()),
                  to.ram.begin() + static_cast<std::ptrdiff_t>(had), uint8_t{0});
}

// Puts a machine variable to its program-start value: the one given, or its type's own.
template <typename T>
void PowerOnVariable(T& variable) {
    variable = T{};
}
template <typename E, std::size_t N>
void PowerOnVariable(E (&variable)[N]) {
    std::fill(std::begin(variable), std::end(variable), E{});
}
template <typename T, typename V>
void PowerOnVariable(T& variable, const V& value) {
    variable = value;
}

}  // namespace vexmor

// The whole machine as one value, and the machine at any instruction of a frame.
//
// A snapshot holds every variable in the machine's list (core/machine/machine_variables.h):
// the 8 KB address space, the registers, the TIA with its line buffers, copy schedule and write
// log, the timer, the driver, the probe and what it captured, and the cartridge slot with its
// scheme, banks and image; and the front end's choice for undocumented opcodes. The image is
// shared, not copied (it never changes once loaded), so taking or restoring a snapshot is a few
// plain copies, without allocation, and a snapshot restored after another cartridge was loaded
// runs the first cartridge's frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/machine/machine_variables.h"

namespace vexmor {

// Made, it holds the program-start machine with no cartridge.
struct MachineSnapshot {
#define VEXMOR_SNAPSHOT_MEMBER(member, variable, ...) \
    StoredVariable<decltype(variable)> member{__VA_ARGS__};
    VEXMOR_MACHINE_VARIABLES(VEXMOR_SNAPSHOT_MEMBER)
#undef VEXMOR_SNAPSHOT_MEMBER
    UndocumentedOpcodes undocumented = UndocumentedOpcodes::Stop;
};

// Copies the machine into `into`, and back.
void TakeSnapshot(MachineSnapshot& into);
void RestoreSnapshot(const MachineSnapshot& from);

// ---- Replay ----

// From a snapshot taken between two frames, runs the frame that follows it up to and including
// its instruction number `index` (0 the first), and pauses the frame there: the machine then
// stands exactly as right after that instruction (registers, page zero, TIA state, timer, beam).
// Lines finished on the way go through `rows`, as in RunFrame. Returns false, with the frame run
// to its end, when the frame has fewer instructions.
bool ReplayTo(const MachineSnapshot& frameStart, std::size_t index, uint8_t* const* rows);

// Runs a paused frame (or, when none is paused, a new one) to its end, as RunFrame does.
RunStatus FinishFrame(uint8_t* const* rows);

}  // namespace vexmor

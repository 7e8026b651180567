// The keyboard as the two joysticks, their fire buttons and the console switches.
//
// Keys are the 16-bit virtual-key codes of the window system; the window translates its own
// key events into them. Each key changes one controller byte on key down and, for held keys,
// gives the bit back on key up. The bytes are active low, as on the console.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"

namespace vexmor {

inline constexpr uint16_t VkShift = 16;
inline constexpr uint16_t VkControl = 17;
inline constexpr uint16_t VkEscape = 27;
inline constexpr uint16_t VkLeft = 37;
inline constexpr uint16_t VkUp = 38;
inline constexpr uint16_t VkRight = 39;
inline constexpr uint16_t VkDown = 40;
inline constexpr uint16_t VkF1 = 112;
inline constexpr uint16_t VkF2 = 113;
inline constexpr uint16_t VkF3 = 114;
inline constexpr uint16_t VkF4 = 115;
inline constexpr uint16_t VkF5 = 116;
inline constexpr uint16_t VkA = 65;
inline constexpr uint16_t VkD = 68;
inline constexpr uint16_t VkS = 83;
inline constexpr uint16_t VkW = 87;

// Applies a key going down. Returns true for Esc, which asks a run to stop; every key-down
// event counts, so the keyboard's auto-repeat flips the colour and difficulty switches again
// each time.
bool ApplyKeyDown(ControllerInputs& inputs, uint16_t key);

// Applies a key going up.
void ApplyKeyUp(ControllerInputs& inputs, uint16_t key);

}  // namespace vexmor

#include "frontend/keyboard.h"

#include <array>

namespace vexmor {

namespace {

enum class Change : uint8_t { None, Set, And, Or, Xor };

struct KeyRow {
    uint16_t key;
    uint8_t ControllerInputs::*field;
    Change down;
    uint8_t downValue;
    Change up;
    uint8_t upValue;
};

// One row per key, as the console's ports see them: SWCHA D7-D4 right, left, down, up;
// SWCHB D0 reset, D1 select, D3 colour; INPT4 D7 the fire button.
constexpr std::array<KeyRow, 8> KeyTable = {{
    {VkControl, &ControllerInputs::fireButton, Change::Set, 0x00, Change::Set, 0x80},
    {VkLeft, &ControllerInputs::joystick, Change::And, 0xBF, Change::Or, 0x40},
    {VkUp, &ControllerInputs::joystick, Change::And, 0xEF, Change::Or, 0x10},
    {VkRight, &ControllerInputs::joystick, Change::And, 0x7F, Change::Or, 0x80},
    {VkDown, &ControllerInputs::joystick, Change::And, 0xDF, Change::Or, 0x20},
    {VkF1, &ControllerInputs::consoleSwitches, Change::And, 0xFE, Change::Or, 0x01},
    {VkF2, &ControllerInputs::consoleSwitches, Change::And, 0xFD, Change::Or, 0x02},
    {VkF3, &ControllerInputs::consoleSwitches, Change::Xor, 0x08, Change::None, 0x00},
}};

void Apply(uint8_t& byte, Change change, uint8_t value) {
    switch (change) {
        case Change::None: break;
        case Change::Set: byte = value; break;
        case Change::And: byte &= value; break;
        case Change::Or: byte |= value; break;
        case Change::Xor: byte ^= value; break;
    }
}

const KeyRow* Find(uint16_t key) {
    for (const KeyRow& row : KeyTable)
        if (row.key == key) return &row;
    return nullptr;
}

}  // namespace

bool ApplyKeyDown(ControllerInputs& inputs, uint16_t key) {
    if (key == VkEscape) return true;
    if (const KeyRow* row = Find(key)) Apply(inputs.*(row->field), row->down, row->downValue);
    return false;
}

void ApplyKeyUp(ControllerInputs& inputs, uint16_t key) {
    if (const KeyRow* row = Find(key)) Apply(inputs.*(row->field), row->up, row->upValue);
}

}  // namespace vexmor

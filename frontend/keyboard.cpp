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

// One row per key, as the console's ports see them: SWCHA D7-D4 the left joystick's right,
// left, down, up, D3-D0 the right joystick's; SWCHB D0 reset, D1 select, D3 colour, D6 and D7
// the left and right difficulty; INPT4 D7 the left joystick's fire button, INPT5 D7 the right's.
constexpr std::array<KeyRow, 15> KeyTable = {{
    {VkControl, &ControllerInputs::fireButton, Change::Set, 0x00, Change::Set, 0x80},
    {VkLeft, &ControllerInputs::joystick, Change::And, 0xBF, Change::Or, 0x40},
    {VkUp, &ControllerInputs::joystick, Change::And, 0xEF, Change::Or, 0x10},
    {VkRight, &ControllerInputs::joystick, Change::And, 0x7F, Change::Or, 0x80},
    {VkDown, &ControllerInputs::joystick, Change::And, 0xDF, Change::Or, 0x20},
    {VkF1, &ControllerInputs::consoleSwitches, Change::And, 0xFE, Change::Or, 0x01},
    {VkF2, &ControllerInputs::consoleSwitches, Change::And, 0xFD, Change::Or, 0x02},
    {VkF3, &ControllerInputs::consoleSwitches, Change::Xor, 0x08, Change::None, 0x00},
    {VkShift, &ControllerInputs::fireButton2, Change::Set, 0x00, Change::Set, 0x80},
    {VkA, &ControllerInputs::joystick, Change::And, 0xFB, Change::Or, 0x04},
    {VkW, &ControllerInputs::joystick, Change::And, 0xFE, Change::Or, 0x01},
    {VkD, &ControllerInputs::joystick, Change::And, 0xF7, Change::Or, 0x08},
    {VkS, &ControllerInputs::joystick, Change::And, 0xFD, Change::Or, 0x02},
    {VkF4, &ControllerInputs::consoleSwitches, Change::Xor, 0x40, Change::None, 0x00},
    {VkF5, &ControllerInputs::consoleSwitches, Change::Xor, 0x80, Change::None, 0x00},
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

#include "frontend/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexmor {
namespace {

// The controller bytes as ResetMachine leaves them: nothing held, colour on.
constexpr ControllerInputs kReleased{0xFF, 0x80, 0x0F};

struct Bytes {
    uint8_t joystick;
    uint8_t fireButton;
    uint8_t consoleSwitches;
};

void ExpectBytes(const ControllerInputs& inputs, Bytes expected) {
    EXPECT_EQ(inputs.joystick, expected.joystick);
    EXPECT_EQ(inputs.fireButton, expected.fireButton);
    EXPECT_EQ(inputs.consoleSwitches, expected.consoleSwitches);
}

TEST(KeyboardTest, EachKeyChangesItsOwnBitAndGivesItBack) {
    struct Case {
        const char* name;
        uint16_t key;
        Bytes afterDown;
        Bytes afterUp;
    };
    const std::vector<Case> cases = {
        {"Ctrl", VkControl, {0xFF, 0x00, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"Left", VkLeft, {0xBF, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"Up", VkUp, {0xEF, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"Right", VkRight, {0x7F, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"Down", VkDown, {0xDF, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"F1 game reset", VkF1, {0xFF, 0x80, 0x0E}, {0xFF, 0x80, 0x0F}},
        {"F2 game select", VkF2, {0xFF, 0x80, 0x0D}, {0xFF, 0x80, 0x0F}},
        {"F3 black and white, kept on release", VkF3, {0xFF, 0x80, 0x07}, {0xFF, 0x80, 0x07}},
        {"Esc", VkEscape, {0xFF, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"Shift", 16, {0xFF, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"Alt", 18, {0xFF, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"A", 65, {0xFF, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"F4", 115, {0xFF, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerInputs inputs = kReleased;
        EXPECT_EQ(ApplyKeyDown(inputs, c.key), c.key == VkEscape);
        ExpectBytes(inputs, c.afterDown);
        ApplyKeyUp(inputs, c.key);
        ExpectBytes(inputs, c.afterUp);
    }
}

TEST(KeyboardTest, LeftAndRightHeldTogetherAndReleasedOneByOne) {
    ControllerInputs inputs = kReleased;
    ApplyKeyDown(inputs, VkLeft);
    ApplyKeyDown(inputs, VkRight);
    EXPECT_EQ(inputs.joystick, 0x3F);
    ApplyKeyUp(inputs, VkLeft);
    EXPECT_EQ(inputs.joystick, 0x7F);
    ApplyKeyUp(inputs, VkRight);
    EXPECT_EQ(inputs.joystick, 0xFF);
}

TEST(KeyboardTest, AutoRepeatFlipsOnlyTheColourSwitchAgain) {
    ControllerInputs inputs = kReleased;
    for (uint16_t key : {VkLeft, VkUp, VkControl, VkF1, VkF2}) {
        ApplyKeyDown(inputs, key);
        ApplyKeyDown(inputs, key);
    }
    ExpectBytes(inputs, {0xAF, 0x00, 0x0C});

    inputs = kReleased;
    const std::vector<uint8_t> switches = {0x07, 0x0F, 0x07};
    for (uint8_t expected : switches) {
        ApplyKeyDown(inputs, VkF3);
        EXPECT_EQ(inputs.consoleSwitches, expected);
    }
}

TEST(KeyboardTest, KeysBeforeTheFirstResetWorkOnThePowerOnBytes) {
    // Before any reset the joystick byte is 00h; key up sets bits that were never set.
    ControllerInputs inputs;
    ApplyKeyUp(inputs, VkDown);
    ApplyKeyUp(inputs, VkControl);
    ExpectBytes(inputs, {0x20, 0x80, 0x0F});
}

}  // namespace
}  // namespace vexmor

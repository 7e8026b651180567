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
    uint8_t fireButton2 = 0x80;
};

void ExpectBytes(const ControllerInputs& inputs, Bytes expected) {
    EXPECT_EQ(inputs.joystick, expected.joystick);
    EXPECT_EQ(inputs.fireButton, expected.fireButton);
    EXPECT_EQ(inputs.consoleSwitches, expected.consoleSwitches);
    EXPECT_EQ(inputs.fireButton2, expected.fireButton2);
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
        // The right joystick (SWCHA D3-D0), its button (INPT5), the difficulty switches.
        {"W", VkW, {0xFE, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"A", VkA, {0xFB, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"S", VkS, {0xFD, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"D", VkD, {0xF7, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"Shift", VkShift, {0xFF, 0x80, 0x0F, 0x00}, {0xFF, 0x80, 0x0F, 0x80}},
        {"F4 left difficulty A, kept", VkF4, {0xFF, 0x80, 0x4F}, {0xFF, 0x80, 0x4F}},
        {"F5 right difficulty A, kept", VkF5, {0xFF, 0x80, 0x8F}, {0xFF, 0x80, 0x8F}},
        {"Alt", 18, {0xFF, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"Q", 81, {0xFF, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
        {"F6", 117, {0xFF, 0x80, 0x0F}, {0xFF, 0x80, 0x0F}},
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

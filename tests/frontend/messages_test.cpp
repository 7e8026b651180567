#include "frontend/messages.h"

#include <gtest/gtest.h>

namespace vexmor {
namespace {

TEST(MessagesTest, BadOpcodeGivesFourUpperCaseHexDigits) {
    EXPECT_EQ(BadOpcodeText(0x1234), "Bad opcode @:1234");
    EXPECT_EQ(BadOpcodeText(0x00AB), "Bad opcode @:00AB");
    EXPECT_EQ(BadOpcodeText(0xF234), "Bad opcode @:F234");
    EXPECT_EQ(BadOpcodeText(0x0000), "Bad opcode @:0000");
}

// The window's form adds the address as the program writes it, where that differs.
TEST(MessagesTest, TheWindowsBadOpcodeAddsTheProgramsForm) {
    EXPECT_EQ(BadOpcodeText(0x1281, 0xF281), "Bad opcode @:1281 (F281)");
    EXPECT_EQ(BadOpcodeText(0x1281, 0xD281), "Bad opcode @:1281 (D281)");
    EXPECT_EQ(BadOpcodeText(0x0085, 0x0085), "Bad opcode @:0085");
}

}  // namespace
}  // namespace vexmor

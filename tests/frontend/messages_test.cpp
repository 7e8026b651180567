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

}  // namespace
}  // namespace vexmor

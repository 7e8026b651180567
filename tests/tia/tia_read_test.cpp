// The TIA's read registers: collision latches, the fire button, and the inputs that nothing is
// connected to.
#include <string>

#include "core/machine/bus.h"
#include "core/tia/tia.h"
#include "tests/support/test_support.h"
#include "tests/tia/tia_test_support.h"

namespace vexmor {
namespace {

using test::Hex;

uint8_t Load(unsigned address) { return BusRead(AddressSpace, address); }

class TiaReadTest : public test::MachineTest {};

TEST_F(TiaReadTest, CollisionRegistersReadTheirTwoLatchBitsAndKeepAnImage) {
    struct Case {
        uint16_t word;
        uint8_t values[8];  // CXM0P ... CXPPMM
    };
    const Case cases[] = {
        {0x8001, {0x40, 0, 0, 0, 0, 0, 0, 0x80}},
        {0x0000, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0xEFFF, {0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x80, 0xC0}},
        {0x0006, {0x80, 0x40, 0, 0, 0, 0, 0, 0}},
        {0x2C30, {0, 0, 0xC0, 0, 0, 0xC0, 0x80, 0}},
        {0x4300, {0, 0, 0, 0, 0xC0, 0, 0, 0x40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("collisionWord " + Hex(c.word));
        Tia.collisionWord = c.word;
        for (unsigned k = 0; k < 8; ++k) {
            SCOPED_TRACE("register " + Hex(0x30 + k));
            AddressSpace[0x30 + k] = 0x5A;
            EXPECT_EQ(Load(0x30 + k), c.values[k]);
            EXPECT_EQ(AddressSpace[0x30 + k], c.values[k]);
        }
        EXPECT_EQ(Tia.collisionWord, c.word);  // reading does not clear
    }
}

TEST_F(TiaReadTest, LatchesStayUntilCxclr) {
    Tia.collisionWord = 0x0030;
    EXPECT_EQ(Load(CXP0FB), 0xC0);
    EXPECT_EQ(Load(CXP0FB), 0xC0);
    BusWrite(AddressSpace, CXCLR, 0);
    EXPECT_EQ(AddressSpace[CXP0FB], 0x00);
    EXPECT_EQ(Load(CXP0FB), 0x00);
}

// INPT4 reads the left joystick's button, INPT5 the right one's; each keeps an image.
TEST_F(TiaReadTest, Inpt4ReadsTheFireButtonAndKeepsAnImage) {
    struct Case {
        TiaRegister reg;
        uint8_t fireButton;
        const char* what;
    };
    const Case cases[] = {{INPT4, 0x00, "INPT4 held"},
                          {INPT4, 0x80, "INPT4 released"},
                          {INPT5, 0x00, "INPT5 held"},
                          {INPT5, 0x80, "INPT5 released"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Controllers.fireButton = c.reg == INPT4 ? c.fireButton : 0x80;
        Controllers.fireButton2 = c.reg == INPT5 ? c.fireButton : 0x80;
        AddressSpace[c.reg] = 0x5A;
        EXPECT_EQ(Load(c.reg), c.fireButton);
        EXPECT_EQ(AddressSpace[c.reg], c.fireButton);
    }
}

// A console with joysticks and no paddles: the paddle inputs read 0, and none of these loads
// leaves an image.
TEST_F(TiaReadTest, UnconnectedInputsReadAsNoPaddles) {
    struct Case {
        unsigned reg;
        uint8_t value;
    };
    const Case cases[] = {{INPT0, 0x00}, {INPT1, 0x00}, {INPT2, 0x00},
                          {INPT3, 0x00}, {0x3E, 0x00},  {0x3F, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE("register " + Hex(c.reg));
        AddressSpace[c.reg] = 0x5A;
        EXPECT_EQ(Load(c.reg), c.value);
        EXPECT_EQ(AddressSpace[c.reg], 0x5A);
    }
}

TEST_F(TiaReadTest, ReadRegistersRepeatThroughTheTiaAddresses) {
    Tia.collisionWord = 0x8001;
    Controllers.fireButton = 0x80;
    struct Case {
        unsigned address;
        unsigned reg;
        uint8_t value;
    };
    const Case cases[] = {
        {0x0007, CXPPMM, 0x80}, {0x0037, CXPPMM, 0x80}, {0x0047, CXPPMM, 0x80},
        {0x0107, CXPPMM, 0x80}, {0x0030, CXM0P, 0x40},  {0x0040, CXM0P, 0x40},
        {0x0230, CXM0P, 0x40},  {0x000C, INPT4, 0x80},  {0x0F4C, INPT4, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("address " + Hex(c.address));
        AddressSpace[c.reg] = 0x5A;
        EXPECT_EQ(Load(c.address), c.value);
        EXPECT_EQ(AddressSpace[c.reg], c.value);
    }
}

}  // namespace
}  // namespace vexmor

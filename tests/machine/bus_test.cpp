// Address decoding: every load and store reaches ROM, RAM, a TIA or a RIOT register through
// each of the mirrors that the console's partial decoding makes.
#include "core/machine/bus.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/riot/riot.h"
#include "core/tia/tia.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

class BusTest : public test::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        for (unsigned i = 0; i < kRomSize; ++i)
            AddressSpace[kRomStart + i] = static_cast<uint8_t>(i ^ 0x5A);
        for (unsigned i = 0x80; i < 0x100; ++i) AddressSpace[i] = static_cast<uint8_t>(i);
    }
    static std::vector<uint8_t> Snapshot() {
        return {std::begin(AddressSpace), std::end(AddressSpace)};
    }
};

TEST_F(BusTest, StoresThatReachNoRegisterChangeNothing) {
    for (const unsigned address :
         {0x1000u, 0xF000u, 0x1FFFu, 0x006Du, 0x002Du, 0x0070u, 0x023Fu, 0x028Cu, 0x029Fu}) {
        SCOPED_TRACE(address);
        const auto before = Snapshot();
        InstructionStatus = 0;
        BusWrite(AddressSpace, address, 0xFF);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(InstructionStatus, 0u);
    }
}

TEST_F(BusTest, CartridgeReadsComeFromTheRomThroughEveryHighMirror) {
    for (const unsigned address : {0x1000u, 0x3000u, 0xF000u, 0xFFFCu}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(BusRead(AddressSpace, address), AddressSpace[address & 0x1FFF]);
    }
}

TEST_F(BusTest, RamAnswersWhereverA7IsSetAndA9Clear) {
    BusWrite(AddressSpace, 0x0180, 0x42);
    EXPECT_EQ(AddressSpace[0x80], 0x42);
    EXPECT_EQ(AddressSpace[0x180], 0x00);
    EXPECT_EQ(BusRead(AddressSpace, 0x05FF), 0xFF);
    EXPECT_EQ(BusRead(AddressSpace, 0x0D80), 0x42);
    EXPECT_EQ(BusReadZeroPage(AddressSpace, 0x85), BusRead(AddressSpace, 0x0085));
    BusWriteZeroPage(AddressSpace, 0x90, 0x17);
    EXPECT_EQ(BusRead(AddressSpace, 0x0490), 0x17);
}

TEST_F(BusTest, TiaWritesAnswerWhereverA7IsClear) {
    // VSYNC turned off and on again through each mirror: each store reaches it.
    for (const unsigned address : {0x0040u, 0x0100u, 0x0240u, 0x0800u, 0x0C40u}) {
        SCOPED_TRACE(address);
        InstructionStatus = 0;
        BusWrite(AddressSpace, address, 0x00);
        EXPECT_EQ(AddressSpace[0x00], 0x00);
        BusWrite(AddressSpace, address, 0x02);
        EXPECT_EQ(InstructionStatus, StatusVsync);
        EXPECT_EQ(AddressSpace[0x00], 0x02);
    }
    InstructionStatus = 0;
    BusWriteZeroPage(AddressSpace, 0x02, 0x00);
    EXPECT_EQ(InstructionStatus, StatusWsync);
    InstructionStatus = 0;
    BusWrite(AddressSpace, 0x0002, 0x00);
    EXPECT_EQ(InstructionStatus, StatusWsync);
    BusWrite(AddressSpace, 0x0349, 0x86);  // COLUBK through a high mirror
    EXPECT_EQ(Tia.backgroundColour, 0x86);
}

TEST_F(BusTest, TiaReadsAreSelectedByTheLowFourBits) {
    Tia.collisionWord = 0x8001;  // missile 0 with player 0, player 0 with player 1
    Controllers.fireButton = 0x80;
    struct Case {
        unsigned address;
        uint8_t value;
    };
    const Case cases[] = {
        {0x0030, 0x40}, {0x0040, 0x40}, {0x0230, 0x40}, {0x0000, 0x40},  // CXM0P
        {0x0007, 0x80}, {0x0037, 0x80}, {0x0047, 0x80}, {0x0107, 0x80},  // CXPPMM
        {0x0032, 0x00},                                                  // CXP0FB
        {0x000C, 0x80}, {0x003C, 0x80},                                  // INPT4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(BusRead(AddressSpace, c.address), c.value);
    }
}

TEST_F(BusTest, RiotAnswersWhereverA7AndA9AreSet) {
    Controllers.joystick = 0xAF;
    Controllers.consoleSwitches = 0x07;
    Timer.count = 0x33;
    AddressSpace[kInterruptFlag] = 0x80;
    for (const unsigned address : {0x0280u, 0x02A0u, 0x0380u, 0x0A80u, 0x0E80u}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(BusRead(AddressSpace, address), 0xAF);  // SWCHA
    }
    EXPECT_EQ(BusRead(AddressSpace, 0x0282), 0x07);  // SWCHB
    EXPECT_EQ(BusRead(AddressSpace, 0x028A), 0x07);  // A3 is ignored on reads
    EXPECT_EQ(BusRead(AddressSpace, 0x0286), 0x33);  // INTIM
    EXPECT_EQ(BusRead(AddressSpace, 0x029C), 0x33);
    EXPECT_EQ(BusRead(AddressSpace, 0x0287), 0x80);  // TIMINT, which the read clears
    EXPECT_EQ(BusRead(AddressSpace, 0x0287), 0x00);
    BusWrite(AddressSpace, 0x0A96, 0x20);  // TIM64T through a high mirror
    EXPECT_EQ(Timer.count, 0x20);
    EXPECT_EQ(TimerInterval(), 64u);
    EXPECT_EQ(AddressSpace[0x296], 0x20);
}

}  // namespace
}  // namespace vexmor

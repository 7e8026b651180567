// Where a frame ends: at the store that turns vertical sync on. Stores to VSYNC while it is on,
// and the store that turns it off, end no frame.
#include <cstdint>
#include <vector>

#include "core/frame/frame.h"
#include "core/machine/bus.h"
#include "tests/driver/driver_test_support.h"

namespace vexmor {
namespace {

class VsyncTest : public test::DriverTest {};

TEST_F(VsyncTest, OnlyTheStoreThatTurnsD1OnEndsTheFrame) {
    struct Case {
        const char* name;
        unsigned address;  // VSYNC or a mirror of it
        std::vector<uint8_t> values;
        std::vector<RunStatus> statuses;  // of each store
    };
    constexpr RunStatus V = StatusVsync;
    const Case cases[] = {
        {"on, then off", 0x0000, {0x02, 0x00}, {V, 0}},
        {"on again after off", 0x0000, {0x02, 0x00, 0x02, 0x00}, {V, 0, V, 0}},
        {"the sync macro", 0x0000, {0x0E, 0x07, 0x03, 0x01}, {V, 0, 0, 0}},
        {"repeated while on", 0x0000, {0x02, 0x02, 0xFF, 0x00, 0x02}, {V, 0, 0, 0, V}},
        {"D1 clear never", 0x0000, {0x00, 0x01, 0xFD, 0x00}, {0, 0, 0, 0}},
        {"through mirror 40h", 0x0040, {0x02, 0x02, 0x00, 0x06}, {V, 0, 0, V}},
        {"through mirror 0D00h", 0x0D00, {0x03, 0x00}, {V, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerOnState();
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            SCOPED_TRACE(i);
            InstructionStatus = 0;
            BusWrite(AddressSpace, c.address, c.values[i]);
            EXPECT_EQ(InstructionStatus, c.statuses[i]);
            EXPECT_EQ(AddressSpace[VSYNC], c.values[i]);
        }
    }
}

TEST_F(VsyncTest, FourSyncStoresMakeOneFrameOf262Lines) {
    Start("driver_vsync_lines");
    ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);  // the reset's line
    const uint16_t frames = Label("Frames");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(RunFrame(AddressSpace, picture_.rows.data()), StatusVsync);
        EXPECT_EQ(BeamLine, 299 - 262);
        EXPECT_EQ(AddressSpace[frames], n);
        EXPECT_EQ(Cpu.PC, Label("Frame") + 4);  // after the store of 0Eh
    }
}

}  // namespace
}  // namespace vexmor

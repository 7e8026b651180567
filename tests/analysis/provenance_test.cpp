// Who wrote what the probed pixel used: the store in the middle of the line against the one at
// its start, registers written frames before, and registers never written.
#include "analysis/provenance.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/analysis/analysis_cart.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

RegisterProvenance Find(TiaRegister reg) {
    const std::vector<RegisterProvenance> all = ProbedProvenance();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const RegisterProvenance& p) { return p.reg == reg; });
    EXPECT_NE(it, all.end());
    return it == all.end() ? RegisterProvenance{} : *it;
}

class ProvenanceTest : public test::MachineTest {
  protected:
    // Reset, three frames, then a fourth with the probe armed at line, column.
    void ProbeFourthFrame(int32_t line, int32_t column) {
        test::LoadAndReset(kCart);
        for (int k = 0; k < 3; ++k) RunFrame(AddressSpace, frame_.rows.data());
        Probe = BeamProbe{line, column, kNothingCaptured};
        RunFrame(AddressSpace, frame_.rows.data());
        ASSERT_EQ(Probe.probeColumn, kProbeDisarmed);
    }
    static uint16_t At(const char* label) { return test::Symbol(kCart, label) & kAddressMask; }
    test::FrameBuffer frame_;
};

TEST_F(ProvenanceTest, TheBackgroundComesFromTheStoreBeforeThePixel) {
    struct Case {
        int32_t column;
        uint8_t value;
        const char* label;
        int32_t cycle;
    };
    // MidLine's STA COLUBK ends at cycle 50 and acts at pixel 82, before the beam draws it.
    const Case cases[] = {{40, 0x84, "LineStart", 5},
                          {81, 0x84, "LineStart", 5},
                          {82, 0x2E, "MidLine", 50},
                          {120, 0x2E, "MidLine", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        PowerOnState();
        ProbeFourthFrame(230, c.column);
        const RegisterProvenance colubk = Find(COLUBK);
        EXPECT_STREQ(colubk.name, "COLUBK");
        EXPECT_EQ(colubk.value, c.value);
        EXPECT_TRUE(colubk.written);
        EXPECT_EQ(colubk.pc & kAddressMask, At(c.label));
        EXPECT_EQ(colubk.line, 230);
        EXPECT_EQ(colubk.cycle, c.cycle);
        EXPECT_EQ(colubk.framesAgo, 0u);
    }
}

TEST_F(ProvenanceTest, RegistersWrittenFramesBeforeAndTheStrobesThatPlacedObjects) {
    ProbeFourthFrame(150, 60);
    // The reset code ran in the first frame, the probe fired in the fourth.
    const RegisterProvenance nusiz = Find(NUSIZ0);
    EXPECT_EQ(nusiz.value, 0x03);
    EXPECT_EQ(nusiz.pc & kAddressMask, At("SetNusiz0"));
    EXPECT_EQ(nusiz.framesAgo, 3u);
    const RegisterProvenance resp0 = Find(RESP0);
    EXPECT_EQ(resp0.pc & kAddressMask, At("PlaceP0"));
    EXPECT_EQ(resp0.cycle, 35);
    EXPECT_EQ(resp0.framesAgo, 3u);
    // GRP0 and GRP1 were last stored on line 195 of this frame, in this order.
    const RegisterProvenance grp0 = Find(GRP0);
    const RegisterProvenance grp1 = Find(GRP1);
    EXPECT_EQ(grp0.value, 0x0F);
    EXPECT_EQ(grp0.pc & kAddressMask, At("SetGrp0"));
    EXPECT_EQ(grp1.value, 0x81);
    EXPECT_EQ(grp1.pc & kAddressMask, At("SetGrp1"));
    EXPECT_EQ(grp0.line, grp1.line);
    EXPECT_GT(grp0.cycle, grp1.cycle);
    EXPECT_EQ(grp0.framesAgo, 0u);
    EXPECT_EQ(ProbedProvenance().size(), kPixelRegisters.size());
}

TEST_F(ProvenanceTest, ARegisterNeverWrittenHasNoWriter) {
    // STA COLUBK, then STA WSYNC and JMP back, for ever: no other register is ever written.
    test::Poke(0x1000, {0xA9, 0x2E, 0x85, 0x09, 0x85, 0x02, 0x4C, 0x02, 0x10});
    Cpu.PC = 0x1000;
    Probe = BeamProbe{250, 10, kNothingCaptured};
    RunFrame(AddressSpace, frame_.rows.data());
    for (const RegisterProvenance& p : ProbedProvenance()) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.written, p.reg == COLUBK);
    }
    const RegisterProvenance colubk = Find(COLUBK);
    EXPECT_EQ(colubk.pc, 0x1002);
    // Each line after a WSYNC: JMP ends at cycle 3, STA COLUBK at 6.
    EXPECT_EQ(colubk.line, 250);
    EXPECT_EQ(colubk.cycle, 6);
    EXPECT_EQ(colubk.value, 0x2E);
}

}  // namespace
}  // namespace vexmor

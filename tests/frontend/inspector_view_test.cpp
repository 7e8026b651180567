#include "frontend/inspector_view.h"

#include <gtest/gtest.h>

namespace vexmor {
namespace {

TEST(InspectorView, FlagLettersCapitaliseTheSetBits) {
    struct Case {
        uint8_t p;
        const char* letters;
    };
    for (const Case& c : {Case{0x00, "nv-bdizc"}, Case{0xFF, "NV-BDIZC"}, Case{0x81, "Nv-bdizC"},
                          Case{0x24, "nv-bdIzc"}, Case{0x5A, "nV-BDiZc"}}) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(FlagLetters(c.p), c.letters);
    }
}

TEST(InspectorView, RegistersTextGivesEveryRegister) {
    const CpuRegisters cpu{.A = 0x2E, .X = 0x00, .Y = 0x07, .P = 0x31, .S = 0xFD, .PC = 0xF0A2};
    EXPECT_EQ(RegistersText(cpu), "A=2E X=00 Y=07 S=FD PC=F0A2 P=31 nv-BdizC");
}

TEST(InspectorView, FrameStatusInWords) {
    EXPECT_EQ(FrameStatusText(0), "full");
    EXPECT_EQ(FrameStatusText(StatusVsync), "VSYNC");
    EXPECT_EQ(FrameStatusText(StatusBrk), "BRK");
    EXPECT_EQ(FrameStatusText(StatusBadOpcode), "bad opcode");
}

TEST(InspectorView, ProbeHistoryKeepsTheLast120FramesOldestFirst) {
    ProbeHistory history;
    EXPECT_EQ(history.Size(), 0u);
    for (unsigned frame = 0; frame < 130; ++frame)
        history.Add({frame % 3 != 0, static_cast<uint8_t>(frame), static_cast<uint8_t>(frame)});
    ASSERT_EQ(history.Size(), kProbeHistoryFrames);
    for (std::size_t i = 0; i < history.Size(); ++i) {
        SCOPED_TRACE(i);
        const unsigned frame = 10 + static_cast<unsigned>(i);
        EXPECT_EQ(history.At(i).colour, frame);
        EXPECT_EQ(history.At(i).captured, frame % 3 != 0);
    }
    history.Clear();
    EXPECT_EQ(history.Size(), 0u);
    history.Add({true, 0x46, 4});
    EXPECT_EQ(history.At(0).colour, 0x46);
}

}  // namespace
}  // namespace vexmor

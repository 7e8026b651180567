#include "frontend/probe_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexmor {
namespace {

TEST(ProbeViewTest, AClickArmsTheLineAndColumnUnderIt) {
    struct Case {
        int x;
        int y;
        int32_t line;
        int32_t column;
    };
    const std::vector<Case> cases = {
        {1, 0, 299, 0},                            // the first pixel of the frame's first line
        {0, 0, 299, 0},       {319, 1, 298, 159},  // the last pixel of the second line
        {200, 150, 149, 100}, {10, 299, 0, 5},     // the bottom row: line 0, which no frame reaches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", y " << c.y);
        BeamProbe probe{7, 400, 255};
        ArmProbe(probe, c.x, c.y);
        EXPECT_EQ(probe.probeLine, c.line);
        EXPECT_EQ(probe.probeColumn, c.column);
        EXPECT_EQ(probe.capturedObjects, 255) << "arming leaves the last capture alone";
    }
}

TEST(ProbeViewTest, CursorPositionCountsEmulatedPixelsAndLines) {
    EXPECT_EQ(CursorPositionText(0, 0), "Cursor Position: X 0, Y 0");
    EXPECT_EQ(CursorPositionText(201, 37), "Cursor Position: X 100, Y 37");
    EXPECT_EQ(CursorPositionText(319, 299), "Cursor Position: X 159, Y 299");
}

TEST(ProbeViewTest, MagnifierSquareIsNineteenPixelsAroundTheMouse) {
    const PictureSquare square = MagnifierSource(100, 50);
    EXPECT_EQ(square.left, 91);
    EXPECT_EQ(square.top, 41);
    EXPECT_EQ(square.right - square.left, 19);
    EXPECT_EQ(square.bottom - square.top, 19);
}

TEST(ProbeViewTest, EachBoxShowsItsOwnBit) {
    for (std::size_t box = 0; box < ObjectCaptions.size(); ++box) {
        SCOPED_TRACE(ObjectCaptions[box]);
        const auto only = static_cast<uint8_t>(1u << box);
        for (std::size_t other = 0; other < ObjectCaptions.size(); ++other)
            EXPECT_EQ(ObjectCaptured(only, other), other == box);
    }
    EXPECT_FALSE(ObjectCaptured(0xC0, 5)) << "bits 6 and 7 belong to no box";
}

}  // namespace
}  // namespace vexmor

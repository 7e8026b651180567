#include "frontend/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexmor {
namespace {

TEST(PictureTest, RowTableRunsFromTheBottomRowUp) {
    Picture picture;
    EXPECT_EQ(picture.pixels.size(), 320u * 300u);
    struct Case {
        std::size_t entry;
        int row;
    };
    const std::vector<Case> cases = {{0, 299}, {1, 298}, {299, 0}, {150, 149}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry);
        EXPECT_EQ(picture.rows[c.entry], picture.pixels.data() + c.row * 320);
        EXPECT_EQ(picture.Row(c.row), picture.rows[c.entry]);
    }
}

TEST(PictureTest, AtReadsTheLeftOfTheTwoBytesOfAnEmulatedPixel) {
    Picture picture;
    picture.rows[299][2 * 159] = 0x1E;  // line 299 is picture row 0
    picture.rows[1][0] = 0x44;          // line 1 is picture row 298
    EXPECT_EQ(picture.At(159, 0), 0x1E);
    EXPECT_EQ(picture.At(0, 298), 0x44);
    EXPECT_EQ(picture.At(0, 0), 0x00);
}

TEST(PictureTest, ACopyWritesThroughItsOwnRows) {
    Picture original;
    original.rows[10][4] = 0x22;
    Picture copy = original;
    EXPECT_EQ(copy.At(2, 289), 0x22);
    copy.rows[10][4] = 0x66;
    EXPECT_EQ(original.At(2, 289), 0x22) << "the copy's row table points into the original";
    Picture assigned;
    assigned = copy;
    EXPECT_EQ(assigned.rows[10], assigned.pixels.data() + 289 * 320);
    EXPECT_EQ(assigned.At(2, 289), 0x66);
}

}  // namespace
}  // namespace vexmor

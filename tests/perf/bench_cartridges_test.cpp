// The benchmark's cartridges time what they claim only while each frame is one NTSC frame:
// 262 lines, ended by VSYNC right after a WSYNC, so that rows 299 down to 38 are written.
#include <gtest/gtest.h>

#include <string>

#include "core/frame/frame.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

class BenchCartridgeTest : public test::MachineTest {};

TEST_F(BenchCartridgeTest, EveryFrameIs262LinesEndedByVsync) {
    test::FrameBuffer picture;
    for (const char* stem : {"bench_kernel", "bench_cpu", "bench_sprites"}) {
        SCOPED_TRACE(stem);
        PowerOnState();
        const std::string path = std::string(VEXMOR_PERF_BENCH_CART_DIR) + "/" + stem + ".bin";
        ASSERT_TRUE(LoadCartridgeImage(path).loaded);
        ResetMachine(AddressSpace);
        ASSERT_EQ(RunFrame(AddressSpace, picture.rows.data()), StatusVsync);  // cut short by reset
        for (int frame = 0; frame < 200; ++frame) {
            ASSERT_EQ(RunFrame(AddressSpace, picture.rows.data()), StatusVsync) << frame;
            ASSERT_EQ(BeamLine, kFrameLines - 262) << frame;
        }
    }
}

}  // namespace
}  // namespace vexmor

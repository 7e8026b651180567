// Frames run without allocating: the window runs 151 of them a second, and nothing in the core
// owns memory that could grow. Every operator new of this test program is counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "analysis/trace.h"
#include "core/frame/frame.h"
#include "tests/support/test_support.h"

namespace {
uint64_t allocations = 0;

void* CountedAllocation(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace vexmor {
namespace {

class AllocationTest : public test::MachineTest {};

TEST_F(AllocationTest, FramesAllocateNothing) {
    struct Case {
        std::string path;
        int32_t probeLine;  // a point that the frames reach, so the probe captures too
    };
    const Case cases[] = {
        {std::string(VEXMOR_PERF_BENCH_CART_DIR) + "/bench_kernel.bin", 150},
        {std::string(VEXMOR_PERF_BENCH_CART_DIR) + "/bench_cpu.bin", 200},
        {std::string(VEXMOR_PERF_BENCH_CART_DIR) + "/bench_sprites.bin", 100},
        {std::string(VEXMOR_PERF_EXAMPLE_DIR) + "/collision.bin", 180},
        // Bank-switched: the traced frame notes each instruction's bank as well.
        {std::string(VEXMOR_PERF_EXAMPLE_DIR) + "/banks.bin", 150},
    };
    test::FrameBuffer picture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PowerOnState();
        ASSERT_TRUE(LoadCartridgeImage(c.path).loaded);
        ResetMachine(AddressSpace);
        Probe = BeamProbe{c.probeLine, 80, kNothingCaptured};

        const uint64_t before = allocations;
        for (int frame = 0; frame < 30; ++frame) RunFrame(AddressSpace, picture.rows.data());
        const uint64_t during = allocations - before;

        EXPECT_EQ(during, 0u);
        EXPECT_NE(Probe.capturedObjects, kNothingCaptured);  // the probe fired in these frames

        // Traced, into a record made beforehand.
        InstructionTrace trace;
        Probe = BeamProbe{c.probeLine, 80, kNothingCaptured};
        const uint64_t beforeTraced = allocations;
        for (int frame = 0; frame < 30; ++frame) RunFrame(AddressSpace, picture.rows.data(), trace);
        EXPECT_EQ(allocations - beforeTraced, 0u);
        EXPECT_FALSE(trace.Instructions().empty());
        EXPECT_NE(Probe.capturedObjects, kNothingCaptured);
    }
}

// The counter sees what this program allocates, or the test above proves nothing.
TEST_F(AllocationTest, TheCounterSeesAnAllocation) {
    const uint64_t before = allocations;
    void* kept = ::operator new(64);
    EXPECT_GT(allocations, before);
    ::operator delete(kept);
}

}  // namespace
}  // namespace vexmor

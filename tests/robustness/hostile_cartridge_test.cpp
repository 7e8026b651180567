// Whatever a cartridge holds, every frame returns with a frame status and writes only the rows
// of the picture that the row table gives it, and only inside them. Images of every awkward
// size and content, and programs that run the machine into its corners.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/frame/frame.h"
#include "core/machine/machine.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

constexpr uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 16;
constexpr std::size_t kStride = kGuardBytes + kPictureWidth + kGuardBytes;

// The window's picture with guard bytes before and after every row: a write that runs off a
// row shows in the guards, in a build without the address sanitizer too.
struct GuardedPicture {
    std::vector<uint8_t> storage = std::vector<uint8_t>(kStride * kPictureHeight, kGuard);
    std::array<uint8_t*, kPictureHeight> rows{};

    GuardedPicture() {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            rows[r] = &storage[(rows.size() - 1 - r) * kStride + kGuardBytes];
        }
    }
    // Guards untouched, and the bottom row too: the driver writes through entries 299 to 1.
    ::testing::AssertionResult Intact() const {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const uint8_t* row = rows[r];
            const auto written = [](const uint8_t* from, std::size_t n) {
                return std::any_of(from, from + n, [](uint8_t b) { return b != kGuard; });
            };
            if (written(row - kGuardBytes, kGuardBytes) ||
                written(row + kPictureWidth, kGuardBytes))
                return ::testing::AssertionFailure() << "a write ran off row table entry " << r;
            if (r == 0 && written(row, kPictureWidth))
                return ::testing::AssertionFailure() << "row table entry 0 was written";
        }
        return ::testing::AssertionSuccess();
    }
};

bool IsFrameStatus(RunStatus status) {
    return status == 0 || status == StatusBrk || status == StatusBadOpcode || status == StatusVsync;
}

// A stream of bytes from a small linear congruential generator, the same on every platform.
std::vector<uint8_t> Noise(std::size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

class HostileCartridgeTest : public test::MachineTest {
  protected:
    // Runs frames, checking each; returns the statuses.
    std::vector<RunStatus> RunFrames(int frames) {
        std::vector<RunStatus> statuses;
        for (int f = 0; f < frames; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const RunStatus status = RunFrame(AddressSpace, picture_.rows.data());
            EXPECT_TRUE(IsFrameStatus(status)) << status;
            EXPECT_GE(BeamLine, 0);
            EXPECT_LE(BeamLine, kFrameLines);
            EXPECT_TRUE(picture_.Intact());
            statuses.push_back(status);
        }
        return statuses;
    }

    GuardedPicture picture_;
};

// Any length from nothing to past the largest bank-switched image, of noise, and of single
// repeated bytes: BRK everywhere, an opcode the processor lacks everywhere, a NOP slide whose
// reset vector points into the TIA's mirrors. Each runs with some controller bytes and the probe
// armed somewhere.
TEST_F(HostileCartridgeTest, ImagesOfAnySizeAndContentRunBoundedFrames) {
    struct Case {
        std::string name;
        std::vector<uint8_t> image;
    };
    std::vector<Case> cases;
    constexpr std::size_t kSizes[] = {0,      1,      3,      4,      1000,   2047,  2048,
                                      2049,   4092,   4093,   4095,   4096,   4097,  5000,
                                      6144,   8192,   12288,  16384,  32768,  32769, 65536,
                                      131072, 262144, 522240, 524288, 524289, 526336};
    for (std::size_t size : kSizes) {
        cases.push_back(
            {"noise of " + std::to_string(size), Noise(size, static_cast<uint32_t>(size))});
    }
    constexpr uint8_t kFills[] = {0x00, 0xFF, 0xEA, 0x02};
    for (uint8_t fill : kFills) {
        cases.push_back({"4096 times " + std::to_string(fill), std::vector<uint8_t>(4096, fill)});
    }
    uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerOnState();
        const CartridgeLoad load = LoadCartridgeImage(c.image.data(), c.image.size());
        // Up to 4 KB, or a size a bank scheme takes (noise may pass for any of them): every
        // multiple of 2 KB up to 512 KB, which 3F takes.
        const std::size_t size = c.image.size();
        const bool fits =
            size > 0 && (size <= kRomSize || (size % 2048 == 0 && size <= kLargestCartridge));
        EXPECT_EQ(load.loaded, fits);
        EXPECT_EQ(load.bytesRead, fits ? size : 0);
        ResetMachine(AddressSpace);
        const std::vector<uint8_t> inputs = Noise(4, seed++);
        Controllers.joystick = inputs[0];
        Controllers.consoleSwitches = inputs[1];
        Probe.probeColumn = inputs[2] % 160;
        Probe.probeLine = kFrameLines - inputs[3];
        RunFrames(3);
    }
}

// Each entry of the hostile cartridge, started at the first frame after the reset: the status
// that every one of its frames ends with, and where PC stands after the last.
TEST_F(HostileCartridgeTest, ProgramsThatRunTheMachineIntoItsCornersKeepEveryFrameBounded) {
    constexpr RunStatus kAnyStatus = 0xFFFF;
    constexpr int kAnywhere = -1;
    const int breakHandler = test::Symbol("robust_hostile", "Break") & kAddressMask;
    struct Case {
        const char* entry;
        int frames;
        RunStatus status;
        int pc;  // 13 bits
    };
    const Case cases[] = {
        {"StackStorm", 8, StatusVsync, kAnywhere},
        // Each line ends after a bounded number of instructions in the blank, so the frame
        // runs its 299 lines.
        {"RsyncStorm", 2, 0, kAnywhere},
        {"RamLoop", 3, 0, 0x82},  // the JMP after the WSYNC that ended the last line
        {"RiotAsCode", 2, StatusBadOpcode, kJoystickImage},
        {"Wraps", 4, kAnyStatus, kAnywhere},
        {"JumpThroughTheTop", 4, StatusBrk, breakHandler},
        {"BranchOffTheTop", 4, StatusBrk, breakHandler},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        PowerOnState();
        test::LoadAndReset("robust_hostile");
        Cpu.PC = test::Symbol("robust_hostile", c.entry) & kAddressMask;
        for (RunStatus status : RunFrames(c.frames)) {
            if (c.status != kAnyStatus) {
                EXPECT_EQ(status, c.status);
            }
        }
        if (c.pc != kAnywhere) {
            EXPECT_EQ(Cpu.PC & kAddressMask, c.pc);
        }
    }
}

// Everything a frame depends on goes back to its start value with PowerOnState: the same image
// run after another gives the same frames, the machine state and picture alike. Fuzz findings
// reproduce only because of this.
TEST_F(HostileCartridgeTest, PowerOnStateLeavesNothingOfTheRunBefore) {
    struct Outcome {
        std::vector<RunStatus> statuses;
        std::vector<uint8_t> picture;
        std::vector<uint8_t> space;
        uint16_t pc;
        int32_t lineCycleCount;
    };
    const auto run = [this](const std::vector<uint8_t>& image) {
        PowerOnState();
        picture_ = GuardedPicture();
        LoadCartridgeImage(image.data(), image.size());
        ResetMachine(AddressSpace);
        Outcome outcome;
        outcome.statuses = RunFrames(4);
        outcome.picture = picture_.storage;
        outcome.space.assign(AddressSpace, AddressSpace + kAddressSpaceSize);
        outcome.pc = Cpu.PC;
        outcome.lineCycleCount = LineCycleCount;
        return outcome;
    };
    std::vector<uint8_t> first = Noise(4096, 7);
    first[0xFFC] = 0x00;
    first[0xFFD] = 0xF0;
    std::vector<uint8_t> second = Noise(4096, 8);
    second[0xFFC] = 0x00;
    second[0xFFD] = 0xF8;

    const Outcome before = run(first);
    run(second);
    const Outcome after = run(first);
    EXPECT_EQ(after.statuses, before.statuses);
    EXPECT_TRUE(after.picture == before.picture);
    EXPECT_TRUE(after.space == before.space);
    EXPECT_EQ(after.pc, before.pc);
    EXPECT_EQ(after.lineCycleCount, before.lineCycleCount);
}

}  // namespace
}  // namespace vexmor

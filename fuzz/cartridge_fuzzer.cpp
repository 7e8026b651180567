// Coverage-guided fuzzing of whole frames: any byte string becomes a cartridge image of 0 to
// 5000 bytes, controller bytes, a probe point and a number of frames; the machine loads it,
// resets and runs those frames. Every frame must return, and quickly.
//
// Input layout: [frames] [joystick] [switches] [fire] [probe x] [probe y] image...
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/machine/machine.h"
#include "core/tia/tia.h"

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kLargestImage = 5000;
// A frame is at most 299 lines of a bounded number of instructions; a second is far beyond
// anything a frame needs, even under the sanitizers.
constexpr auto kFrameTimeLimit = std::chrono::seconds(1);

// Most inputs run a few frames so the fuzzer stays fast; a few run up to 400.
int FramesFor(uint8_t b) { return b < 240 ? 1 + b % 8 : 100 + (b - 240) * 20; }

struct Picture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 300);
    uint8_t* rows[300];
    Picture() {
        for (int r = 0; r < 300; ++r) rows[r] = &pixels[static_cast<std::size_t>((299 - r) * 320)];
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vexmor;
    uint8_t header[kHeaderSize] = {};
    for (std::size_t i = 0; i < kHeaderSize && i < size; ++i) header[i] = data[i];
    const uint8_t* image = size > kHeaderSize ? data + kHeaderSize : data;
    std::size_t imageSize = size > kHeaderSize ? size - kHeaderSize : 0;
    if (imageSize > kLargestImage) imageSize = kLargestImage;

    static Picture picture;
    PowerOnState();
    LoadCartridgeImage(image, imageSize);
    ResetMachine(AddressSpace);
    Controllers.joystick = header[1];
    Controllers.consoleSwitches = header[2];
    Controllers.fireButton = header[3] & 0x80;
    Probe.probeColumn = header[4] % 160;
    Probe.probeLine = 299 - header[5] % 300;
    Probe.capturedObjects = kNothingCaptured;

    const int frames = FramesFor(header[0]);
    for (int f = 0; f < frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        RunFrame(AddressSpace, picture.rows);
        if (std::chrono::steady_clock::now() - start > kFrameTimeLimit) {
            std::fprintf(stderr, "frame %d took longer than the limit\n", f);
            std::abort();
        }
    }
    return 0;
}

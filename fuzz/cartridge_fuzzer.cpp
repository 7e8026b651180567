// Coverage-guided fuzzing of whole frames: any byte string becomes a cartridge image of 0 to
// 5000 bytes, controller bytes, a probe point and a number of frames; the machine loads it,
// resets and runs those frames as the window's Run loop does. Every frame must return, quickly,
// with a frame status, having written only the rows the row table gives it.
//
// Input layout: a header of kHeaderSize bytes, then the image.
//   0  frames: below F0h 1 to 8 frames, from F0h on 100 to 400
//   1  joystick byte (SWCHA)      2  console switches byte (SWCHB)      3  D7: fire released
//   4  probe pixel (modulo 160)   5  probe line, low byte
//   6  D0: probe line, high bit (the line is taken modulo 300)
//      D1: re-arm the probe before every frame, as repeated clicks do
//      D2: load the image again half-way and reset, as File, Load during a run and Run do
//      D3: press and release joystick keys between frames
//      D4: repeat the image to 4 KB and point both vectors at its start, so that a few bytes
//          of code run (a short image alone leaves the vectors zero, and PC meets a BRK at 0)
// An input shorter than the header runs with zeros for the missing header bytes and no image.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/frame/frame.h"
#include "core/machine/machine.h"

namespace {

using namespace vexmor;

constexpr std::size_t kHeaderSize = 7;
constexpr std::size_t kLargestImage = 5000;
// A frame is at most 299 lines of a bounded number of instructions, a few milliseconds under
// the sanitizers; a frame that takes this long has lost its bounds. The limit is on the
// processor time the process used, which a busy machine does not stretch.
constexpr std::clock_t kFrameTimeLimit = 2 * CLOCKS_PER_SEC;
// Never written: the driver writes through row table entries 299 down to 1 only.
constexpr uint8_t kUntouched = 0xA5;

int FramesFor(uint8_t b) { return b < 0xF0 ? 1 + b % 8 : 100 + (b - 0xF0) * 20; }

// The window's picture with one heap block per row, so that a write past the end of any row,
// not only the last, is caught by the address sanitizer.
struct Picture {
    std::array<std::vector<uint8_t>, kPictureHeight> pixelRows;
    std::vector<uint8_t*> rowTable = std::vector<uint8_t*>(kPictureHeight);
    Picture() {
        for (int r = 0; r < kPictureHeight; ++r) {
            auto& row = pixelRows[static_cast<std::size_t>(kPictureHeight - 1 - r)];
            row.assign(kPictureWidth, kUntouched);
            rowTable[static_cast<std::size_t>(r)] = row.data();
        }
    }
    bool BottomRowUntouched() const {
        for (uint8_t pixel : pixelRows.back()) {
            if (pixel != kUntouched) return false;
        }
        return true;
    }
};

unsigned long long FramesRun = 0;

void Fail(const char* what, int frame) {
    std::fprintf(stderr, "frame %d: %s\n", frame, what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit([] { std::fprintf(stderr, "frames run: %llu\n", FramesRun); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::array<uint8_t, kHeaderSize> header{};
    for (std::size_t i = 0; i < kHeaderSize && i < size; ++i) header[i] = data[i];
    const uint8_t* image = size > kHeaderSize ? data + kHeaderSize : data;
    std::size_t imageSize = size > kHeaderSize ? size - kHeaderSize : 0;
    if (imageSize > kLargestImage) imageSize = kLargestImage;
    static std::array<uint8_t, kRomSize> tiled;
    if ((header[6] & 0x10) && imageSize > 0) {
        for (std::size_t i = 0; i < kRomSize - 4; ++i) tiled[i] = image[i % imageSize];
        tiled[kRomSize - 4] = tiled[kRomSize - 2] = 0x00;
        tiled[kRomSize - 3] = tiled[kRomSize - 1] = 0xF0;
        image = tiled.data();
        imageSize = kRomSize;
    }
    const bool rearmProbe = header[6] & 0x02;
    const bool reloadHalfWay = header[6] & 0x04;
    const bool pressKeys = header[6] & 0x08;

    static Picture picture;
    PowerOnState();
    LoadCartridgeImage(image, imageSize);
    ResetMachine(AddressSpace);
    Controllers.joystick = header[1];
    Controllers.consoleSwitches = header[2];
    Controllers.fireButton = header[3] & 0x80;
    const auto armProbe = [&] {
        Probe.probeColumn = header[4] % 160;
        Probe.probeLine = kFrameLines - (header[5] | (header[6] & 1) << 8) % kPictureHeight;
        Probe.capturedObjects = kNothingCaptured;
    };
    armProbe();

    const int frames = FramesFor(header[0]);
    for (int f = 0; f < frames; ++f) {
        if (reloadHalfWay && f == frames / 2) {
            LoadCartridgeImage(image, imageSize);
            ResetMachine(AddressSpace);
        }
        if (rearmProbe) armProbe();
        if (pressKeys) Controllers.joystick = static_cast<uint8_t>(header[1] ^ (f << 4));

        const std::clock_t start = std::clock();
        const RunStatus status = RunFrame(AddressSpace, picture.rowTable.data());
        ++FramesRun;
        if (std::clock() - start > kFrameTimeLimit) {
            Fail("took longer than the limit", f);
        }
        if (status != 0 && status != StatusBrk && status != StatusBadOpcode &&
            status != StatusVsync) {
            Fail("ended with a status that is not a frame status", f);
        }
        if (BeamLine < 0 || BeamLine > kFrameLines) Fail("left the beam outside the frame", f);
        if (!picture.BottomRowUntouched()) Fail("wrote through row table entry 0", f);
    }
    return 0;
}

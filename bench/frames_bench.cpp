// Whole frames of the emulated machine, timed on one core: RunFrame on three cartridges of our
// own, each a 262-line frame ended by VSYNC.
//
//   kernel   a typical kernel: WSYNC, HMOVE and nine TIA stores on each of 192 picture lines
//   cpu      computation all frame long (decimal arithmetic, indexed loads and stores,
//            branches) with one TIA store per round of work
//   sprites  two players with three copies each, VDELP0, missiles and the ball, and GRP and
//            colour stores in the middle of every line
//
// Each runs plainly and again with the instruction trace recording every instruction (traced/),
// and reports frames per second and nanoseconds per emulated pixel (160 x 262 a frame). A
// frame that is not 262 lines ended by VSYNC stops the benchmark with an error, so a broken
// cartridge cannot pass for a fast one. RunBankedFrames runs the kernel and cpu cartridges copied
// into every bank of a bank-switched image (F8, EF, 3F forced): the same frame with the bank
// scheme's hot-spot tests live on the bus, to compare with the 4 KB frame. RunDebuggerFrames runs
// the frames through the live debugger with no breakpoint set (the plain frame underneath), and
// again keeping each frame's start for going back (kept/). SnapshotAndRestore times a machine
// snapshot taken and put back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/debugger.h"
#include "analysis/snapshot.h"
#include "analysis/trace.h"
#include "bench/bench_main.h"
#include "core/frame/frame.h"
#include "core/machine/machine.h"
#include "frontend/picture.h"

namespace vexmor {
namespace {

constexpr int kLinesPerFrame = 262;
constexpr double kPixelsPerFrame = 160.0 * kLinesPerFrame;
// A frame of 262 lines that VSYNC ends right after a WSYNC leaves the beam here: rows 299 down
// to 38 were written.
constexpr int32_t kBeamLineAfterFrame = kFrameLines - kLinesPerFrame;

// With `trace`, every frame records its instructions into it (the trace-on frame); with
// `debugger`, the debugger runs each frame; without either, the plain frame. With a `scheme`, the
// 4 KB image is copied `copies` times into one image of that scheme.
void RunFramesOf(benchmark::State& state, const char* stem, InstructionTrace* trace,
                 BankScheme scheme = BankScheme::Auto, std::size_t copies = 1,
                 Debugger* debugger = nullptr) {
    const std::string path = std::string(VEXMOR_BENCH_CART_DIR) + "/" + stem + ".bin";
    PowerOnState();
    CartridgeLoad load = LoadCartridgeImage(path);
    if (load.loaded && scheme != BankScheme::Auto) {
        const std::vector<uint8_t> kernel(CartridgeImage(), CartridgeImage() + Cartridge.size);
        std::vector<uint8_t> image;
        for (std::size_t k = 0; k < copies; ++k)
            image.insert(image.end(), kernel.begin(), kernel.end());
        load = LoadCartridgeImage(image.data(), image.size(), scheme);
    }
    if (!load.loaded) {
        state.SkipWithError((path + ": " + load.reason).c_str());
        return;
    }
    ResetMachine(AddressSpace);
    Picture picture;
    // The frame in which the reset happens is cut short by the first VSYNC.
    RunFrame(AddressSpace, picture.rows.data());

    int64_t frames = 0;
    for (auto _ : state) {
        const RunStatus status = trace      ? RunFrame(AddressSpace, picture.rows.data(), *trace)
                                 : debugger ? debugger->Run(1, picture.rows.data()).frameStatus
                                            : RunFrame(AddressSpace, picture.rows.data());
        if (status != StatusVsync || BeamLine != kBeamLineAfterFrame) {
            state.SkipWithError("the frame was not 262 lines ended by VSYNC");
            break;
        }
        ++frames;
    }
    const auto count = static_cast<double>(frames);
    state.counters["frames/s"] = benchmark::Counter(count, benchmark::Counter::kIsRate);
    // A rate inverted is seconds per item, shown with its prefix (for instance 2.5ns).
    state.counters["time/pixel"] = benchmark::Counter(
        count * kPixelsPerFrame, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RunFrames(benchmark::State& state, const char* stem) { RunFramesOf(state, stem, nullptr); }

void RunBankedFrames(benchmark::State& state, const char* stem, BankScheme scheme,
                     std::size_t copies) {
    RunFramesOf(state, stem, nullptr, scheme, copies);
}

void RunTracedFrames(benchmark::State& state, const char* stem) {
    InstructionTrace trace;
    RunFramesOf(state, stem, &trace);
}

void RunDebuggerFrames(benchmark::State& state, const char* stem, bool keep) {
    Debugger debugger;
    debugger.KeepFrames(keep);
    RunFramesOf(state, stem, nullptr, BankScheme::Auto, 1, &debugger);
}

// A snapshot of the whole machine taken and put back, between two frames of bench_sprites.
void SnapshotAndRestore(benchmark::State& state) {
    PowerOnState();
    const std::string path = std::string(VEXMOR_BENCH_CART_DIR) + "/bench_sprites.bin";
    if (!LoadCartridgeImage(path).loaded) {
        state.SkipWithError(path.c_str());
        return;
    }
    ResetMachine(AddressSpace);
    Picture picture;
    for (int k = 0; k < 3; ++k) RunFrame(AddressSpace, picture.rows.data());
    auto snapshot = std::make_unique<MachineSnapshot>();
    for (auto _ : state) {
        TakeSnapshot(*snapshot);
        RestoreSnapshot(*snapshot);
        benchmark::DoNotOptimize(AddressSpace[0x80]);
    }
}

BENCHMARK_CAPTURE(RunFrames, kernel, "bench_kernel")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunFrames, cpu, "bench_cpu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunFrames, sprites, "bench_sprites")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunBankedFrames, kernel_F8, "bench_kernel", BankScheme::F8, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunBankedFrames, kernel_EF, "bench_kernel", BankScheme::EF, 16)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunBankedFrames, kernel_3F, "bench_kernel", BankScheme::ThreeF, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunBankedFrames, cpu_F8, "bench_cpu", BankScheme::F8, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunBankedFrames, cpu_EF, "bench_cpu", BankScheme::EF, 16)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunTracedFrames, kernel, "bench_kernel")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunTracedFrames, cpu, "bench_cpu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunTracedFrames, sprites, "bench_sprites")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunDebuggerFrames, kernel, "bench_kernel", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunDebuggerFrames, cpu, "bench_cpu", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunDebuggerFrames, sprites, "bench_sprites", false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunDebuggerFrames, kept / kernel, "bench_kernel", true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunDebuggerFrames, kept / sprites, "bench_sprites", true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SnapshotAndRestore)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace vexmor

int main(int argc, char** argv) { return vexmor::bench::RunBenchmarks(argc, argv); }

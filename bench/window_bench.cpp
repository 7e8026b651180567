// One pass of the window's Run loop without its pacing wait, on the offscreen platform: the frame
// run into the frame bitmap, the bitmap stretched onto the picture, the frame counter shown and
// the window's pending messages processed (the picture repainted). That is what Step does, and
// the Run loop's pass less the wait for the end of the frame's slot; a second benchmark adds
// the magnifier, which every frame redraws once the mouse has been over the picture.
//
// Besides the time per pass it reports the pass's share of the slot of a frame at the scroll
// bar's highest rate, 151 frames a second (6.6 ms): the rest of the slot is the pacing wait.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>
#include <chrono>
#include <ctime>
#include <string>

#include "bench/bench_main.h"
#include "core/machine/machine.h"
#include "ui/mainwindow.h"
#include "ui/platform.h"

namespace vexmor {
namespace {

constexpr double kHighestFrameRate = 151.0;

void WindowPass(benchmark::State& state, bool magnifier) {
    const std::string path = std::string(VEXMOR_BENCH_CART_DIR) + "/bench_kernel.bin";
    PowerOnState();
    PowerOnFrontEnd();
    // The seconds clock turns at every reading, so that the window's calibration of the counter
    // at start-up takes no time; Step does not use the counter.
    platform::Platform.readSecondsClock = [seconds = std::time_t{0}]() mutable {
        return ++seconds;
    };
    TForm1 form;
    form.show();
    platform::ProcessMessages();
    if (!LoadCartridgeImage(path).loaded) {
        state.SkipWithError((path + " cannot be read").c_str());
        return;
    }
    frameCounter = 0;  // as after File, Load: the first Step resets the machine
    Probe = BeamProbe{0, kProbeDisarmed, kNothingCaptured};
    magnifierActive = magnifier;
    mouseX = 160;
    mouseY = 150;
    for (int frame = 0; frame < 10; ++frame) form.Button3Click();

    int64_t passes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        form.Button3Click();
        ++passes;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (passes == 0) return;
    const double perPass = elapsed.count() / static_cast<double>(passes);
    state.counters["passes/s"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
    state.counters["% of 151 fps slot"] = 100.0 * perPass * kHighestFrameRate;
}

BENCHMARK_CAPTURE(WindowPass, kernel, false)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(WindowPass, kernel_magnifier, true)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace vexmor

// The window needs its application object before any widget; without a display of its own the
// benchmark draws offscreen.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    vexmor::platform::Application application(qtArgc, qtArgv);
    return vexmor::bench::RunBenchmarks(argc, argv);
}

// One pass of the window's Run loop without its pacing wait, on the offscreen platform: the frame
// run into the frame bitmap, the bitmap stretched onto the picture, the frame counter shown and
// the window's pending messages processed (the picture repainted). That is what Step does, and
// the Run loop's pass less the wait for the end of the frame's slot; a second benchmark adds
// the magnifier, which every frame redraws once the mouse has been over the picture.
//
// Besides the time per pass it reports the pass's share of the slot of a frame at the scroll
// bar's highest rate, 151 frames a second (6.6 ms): the rest of the slot is the pacing wait.
//
// The Inspector's benchmarks open it on driver_rsync, whose every line stores to RSYNC in its
// horizontal blank until the driver ends the line: a frame of well over 100,000 instructions.
// They time what the Inspector does with that trace: its update after a frame, the selection of
// a row near the frame's end, and Find over the whole frame. Each reports the trace's rows.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "core/machine/machine.h"
#include "frontend/trace_search.h"
#include "ui/inspector.h"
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

// The window with the Inspector open, after one Step of driver_rsync loaded by File, Load (so
// that the Inspector has its labels): the trace holds the frame and the table shows it.
class InspectedFrame {
  public:
    explicit InspectedFrame(benchmark::State& state) {
        const QString path = QStringLiteral(VEXMOR_BENCH_TRACE_CART_DIR "/driver_rsync.bin");
        PowerOnState();
        PowerOnFrontEnd();
        platform::Platform.readSecondsClock = [seconds = std::time_t{0}]() mutable {
            return ++seconds;
        };
        // Made once the clock turns, as in WindowPass.
        form_ = std::make_unique<TForm1>();
        form_->show();
        form_->Inspector1Click();
        platform::ProcessMessages();
        if (!form_->LoadCartridge(path)) {
            state.SkipWithError(qPrintable(path + QStringLiteral(" cannot be read")));
            return;
        }
        Probe = BeamProbe{0, kProbeDisarmed, kNothingCaptured};
        form_->Button3Click();
        if (Trace().size() < 20'000 || Panel().model->Trace().size() != Trace().size()) {
            state.SkipWithError("the Inspector does not show a frame of 20,000 instructions");
            return;
        }
        state.counters["rows"] = static_cast<double>(Trace().size());
        ready_ = true;
    }

    bool Ready() const { return ready_; }
    TInspector& Inspector() { return *form_->Inspector; }
    TracePanel& Panel() { return *Inspector().tracePanel; }
    const std::vector<TracedInstruction>& Trace() { return Inspector().Trace(); }

  private:
    std::unique_ptr<TForm1> form_;
    bool ready_ = false;
};

// What the Inspector does after every frame once the frame has run: the snapshot of the frame's
// start it keeps for replays, then the trace model taking the frame's instructions, the probe
// panel and the frame's facts, and the table repainted. The frame itself is not run again (the
// trace still holds it), so only the Inspector's own share of the Step is timed.
void InspectorFrameUpdate(benchmark::State& state) {
    InspectedFrame inspected(state);
    if (!inspected.Ready()) return;
    TInspector& inspector = inspected.Inspector();
    for (auto _ : state) {
        inspector.FrameStarting();
        inspector.FrameDone();
        platform::ProcessMessages();
    }
}

// A click on a row near the frame's end: the machine replayed from the frame's start to right
// after that instruction, the registers and page zero shown, the beam marked on the picture, and
// the table scrolled there and repainted. Two rows take turns, so that every pass changes the
// selection.
void InspectorSelectDeepRow(benchmark::State& state) {
    InspectedFrame inspected(state);
    if (!inspected.Ready()) return;
    TracePanel& panel = inspected.Panel();
    const std::size_t last = inspected.Trace().size() - 1;
    std::size_t row = last - 1;
    for (auto _ : state) {
        row = row == last ? last - 1 : last;
        panel.Select(row);
        platform::ProcessMessages();
    }
    if (panel.Selected() != row) state.SkipWithError("the row was not selected");
}

// Find, next instruction that writes COLUBK, from the frame's first row: driver_rsync never
// writes it, so each search reads the whole frame and says that nothing matches.
void InspectorFindWriteOverFrame(benchmark::State& state) {
    InspectedFrame inspected(state);
    if (!inspected.Ready()) return;
    TracePanel& panel = inspected.Panel();
    panel.Select(0);
    panel.findKind->setCurrentIndex(static_cast<int>(TraceQuery::Kind::WritesRegister));
    panel.findText->setText(QStringLiteral("COLUBK"));
    bool found = false;
    for (auto _ : state) {
        found = panel.Find(true) || found;
        platform::ProcessMessages();
    }
    if (found || panel.Selected() != std::size_t{0}) state.SkipWithError("Find matched a row");
}

BENCHMARK(InspectorFrameUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(InspectorSelectDeepRow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(InspectorFindWriteOverFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vexmor

// The window needs its application object before any widget; without a display of its own the
// benchmark draws offscreen.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    vexmor::platform::Application application(qtArgc, qtArgv);
    // File, Load and the Inspector write the window's settings; the user's own stay untouched.
    const QTemporaryDir settings;
    if (!settings.isValid()) return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    return vexmor::bench::RunBenchmarks(argc, argv);
}

// What the Run loop's pacing costs and how exactly it keeps the rate: the real window on the
// real time-stamp counter and sleep, run at the scroll bar's rates on the example cartridges.
//
//   vexmor_pacing_bench [--seconds S] [--sweep-seconds S] [--busy] [--inspector] [EXAMPLES_FOLDER]
//
// For each example at 60 and at 151 frames a second it prints the rate reached, the processor
// time the whole program used per second of wall time and per frame; then it runs every rate of
// the scroll bar (6 to 151) and prints the one furthest from its target. --busy leaves out the
// sleep, so the wait polls the counter all the way, for comparison. --inspector runs with the
// Inspector open, probing the middle of the picture with Keep probing on, and also times Run
// until on a condition that never holds. Without a display of its own the window draws
// offscreen; run it from a Release build on an otherwise idle machine.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QtGlobal>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include "core/machine/machine.h"
#include "frontend/trace_search.h"
#include "ui/inspector.h"
#include "ui/mainwindow.h"
#include "ui/platform.h"

namespace vexmor {
namespace {

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Measure {
    int passes = 0;
    double wallSeconds = 0;  // from the first pass's start to the last's
    double processSeconds = 0;
    double Rate() const { return wallSeconds > 0 ? (passes - 1) / wallSeconds : 0.0; }
    double CoreShare() const { return wallSeconds > 0 ? processSeconds / wallSeconds : 0.0; }
    double MillisecondsPerFrame() const {
        return passes > 1 ? 1000.0 * processSeconds / (passes - 1) : 0.0;
    }
};

// Runs `run` (Run, or Run until) for about `seconds`, ended by Esc from within the pass that
// starts after the time is up. Time is taken at the same point of every pass, right after its
// frame was shown.
Measure MeasureFor(const std::function<void()>& run, double seconds) {
    Measure measure;
    using Clock = std::chrono::steady_clock;
    Clock::time_point first;
    double firstProcess = 0;
    const auto processMessages = platform::Platform.processMessages;
    platform::Platform.processMessages = [&] {
        processMessages();
        const Clock::time_point now = Clock::now();
        const double process = ProcessSeconds();
        if (measure.passes++ == 0) {
            first = now;
            firstProcess = process;
            return;
        }
        measure.wallSeconds = std::chrono::duration<double>(now - first).count();
        measure.processSeconds = process - firstProcess;
        if (measure.wallSeconds >= seconds) stopRequested = true;
    };
    run();
    platform::Platform.processMessages = processMessages;
    return measure;
}

// Runs the loaded cartridge at scroll-bar position `position` (`position` + 1 frames a second;
// 60 for the position the window starts with) for about `seconds`.
Measure RunFor(TForm1& form, int position, double seconds) {
    if (form.ScrollBar1->value() != position) form.ScrollBar1->setValue(position);
    return MeasureFor([&] { form.Button1Click(); }, seconds);
}

// Runs at `rate` frames a second. A moved scroll bar at position p asks for p + 1 frames a
// second, while the window starts at position 60 asking for 60: the position is chosen from the
// rate the window asks for now.
Measure RunAt(TForm1& form, int rate, double seconds) {
    if (static_cast<int>(frameRate) != rate) {
        if (form.ScrollBar1->value() == rate - 1) form.ScrollBar1->setValue(rate);
        form.ScrollBar1->setValue(rate - 1);
    }
    return MeasureFor([&] { form.Button1Click(); }, seconds);
}

void Print(const QString& example, const Measure& measure, int target) {
    std::printf(
        "%-14s %7.3f frames/s of %d, %5.3f s of processor time per second (%.1f %% of one "
        "core), %.3f ms a frame\n",
        qPrintable(example), measure.Rate(), target, measure.CoreShare(),
        100.0 * measure.CoreShare(), measure.MillisecondsPerFrame());
}

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--seconds S] [--sweep-seconds S] [--busy] [--inspector] "
                 "[EXAMPLES_FOLDER]\n",
                 program);
    return 2;
}

}  // namespace
}  // namespace vexmor

int main(int argc, char** argv) {
    using namespace vexmor;
    double seconds = 5.0;
    double sweepSeconds = 0.5;
    bool busy = false;
    bool inspector = false;
    QString folder = QStringLiteral(VEXMOR_EXAMPLES_DIR);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--sweep-seconds") == 0 && i + 1 < argc) {
            sweepSeconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--busy") == 0) {
            busy = true;
        } else if (std::strcmp(argv[i], "--inspector") == 0) {
            inspector = true;
        } else if (argv[i][0] != '-') {
            folder = QString::fromLocal8Bit(argv[i]);
        } else {
            return Usage(argv[0]);
        }
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    platform::Application application(qtArgc, qtArgv);
    if (busy) platform::Platform.sleep = [](std::chrono::nanoseconds) {};
    platform::Platform.showMessage = [](QWidget*, const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    };

    PowerOnState();
    PowerOnFrontEnd();
    TForm1 form;  // calibrates the counter: one to two seconds
    form.show();
    platform::ProcessMessages();
    std::printf("%s wait, %.0f ticks per second%s\n", busy ? "busy" : "sleeping", ticksPerSecond,
                inspector ? ", the Inspector open" : "");
    if (inspector) form.Inspector1Click();

    const QStringList examples = {"castle.bin", "sprite.bin", "collision.bin"};
    for (const QString& example : examples) {
        if (!form.LoadCartridge(QDir(folder).filePath(example))) return 1;
        if (inspector) {
            form.Inspector->keepProbing->setChecked(true);
            form.xmgMouseDown(Qt::LeftButton, Qt::NoModifier, 160, 150);
        }
        const int fastest = form.ScrollBar1->maximum() + 1;
        Print(example, RunAt(form, 60, seconds), 60);
        Print(example, RunAt(form, fastest, seconds), fastest);
        if (inspector) {
            RunCondition never;
            never.kind = RunCondition::Kind::ReachesAddress;
            never.address = 0x0000;  // no instruction runs from the TIA's registers
            const Measure until = MeasureFor([&] { form.Inspector->RunUntil(never); }, seconds);
            std::printf("%-14s Run until: %.0f frames/s, %.3f ms a frame\n", qPrintable(example),
                        until.Rate(), until.MillisecondsPerFrame());
        }
    }

    if (sweepSeconds <= 0) return 0;
    if (!form.LoadCartridge(QDir(folder).filePath(examples[0]))) return 1;
    double worst = 0;
    int worstRate = 0;
    double worstReached = 0;
    double busiest = 0;
    for (int position = form.ScrollBar1->minimum(); position <= form.ScrollBar1->maximum();
         ++position) {
        const Measure measure = RunFor(form, position, sweepSeconds);
        const double target = position + 1;
        const double deviation = std::abs(measure.Rate() - target) / target;
        if (deviation > worst) {
            worst = deviation;
            worstRate = position + 1;
            worstReached = measure.Rate();
        }
        busiest = std::max(busiest, measure.CoreShare());
    }
    std::printf(
        "rates 6-151 on castle.bin: furthest from its target %d: %.3f frames/s (%.2f %%); "
        "busiest %.1f %% of one core\n",
        worstRate, worstReached, 100.0 * worst, 100.0 * busiest);
    return 0;
}

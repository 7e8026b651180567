// The benchmarks' main, as Google Benchmark's own but for its exit status: 1 when a benchmark
// stopped with an error (a cartridge that cannot be read, a frame that is not what it should
// be), so that a brief smoke run in the test script fails on it.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

namespace vexmor::bench {

// Plain console output: one line per benchmark with its counters named.
class ErrorNoticingReporter : public benchmark::ConsoleReporter {
  public:
    ErrorNoticingReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) failed_ = failed_ || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }
    bool Failed() const { return failed_; }

  private:
    bool failed_ = false;
};

inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorNoticingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}

}  // namespace vexmor::bench

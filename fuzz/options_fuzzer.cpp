// Fuzzing of vexmor-run's command line: the input is the words that follow the program name,
// each ended by a zero byte (a last word needs none). Whatever the words, the parser returns
// an outcome; an error says what is wrong; options it accepts lie within their ranges and read
// back the same when written out again as a command line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runner/options.h"

namespace {

using namespace vexmor;

// The window's picture, in whose pixels --probe names a point.
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 300;

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The command line that says exactly what `options` holds.
std::vector<std::string> Written(const RunnerOptions& options) {
    std::vector<std::string> args;
    const auto hex = [](uint8_t value) {
        char text[3];
        std::snprintf(text, sizeof text, "%02X", value);
        return std::string(text);
    };
    if (options.benchFrames) {
        args.push_back("--bench=" + std::to_string(*options.benchFrames));
    } else if (!options.scriptPath.empty()) {
        args.push_back("--script=" + options.scriptPath);
    } else {
        args.push_back("--frames=" + std::to_string(options.frames));
    }
    if (options.probe) {
        args.push_back("--probe=" + std::to_string(options.probe->x) + "," +
                       std::to_string(options.probe->y));
    }
    if (options.joystick) args.push_back("--joystick=" + hex(*options.joystick));
    if (options.switches) args.push_back("--switches=" + hex(*options.switches));
    if (options.fire) args.emplace_back("--fire");
    if (options.fire2) args.emplace_back("--fire2");
    if (!options.pngPath.empty()) args.push_back("--png=" + options.pngPath);
    if (!options.palette.empty()) args.push_back("--palette=" + options.palette);
    if (options.dump) args.emplace_back("--dump");
    if (options.json) args.emplace_back("--json");
    if (!options.junitPath.empty()) args.push_back("--junit=" + options.junitPath);
    if (!options.symbolsPath.empty()) args.push_back("--symbols=" + options.symbolsPath);
    if (!options.listingPath.empty()) args.push_back("--listing=" + options.listingPath);
    if (!options.tracePath.empty()) args.push_back("--trace=" + options.tracePath);
    if (!options.until.empty()) args.push_back("--until=" + options.until);
    if (options.undocumented) args.emplace_back("--undocumented");
    args.push_back(std::string("--bank-scheme=") + BankSchemeName(options.bankScheme));
    args.emplace_back("--");
    args.push_back(options.cartridge);
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    if (!word.empty()) args.push_back(word);

    const ParsedArguments parsed = ParseArguments(args);
    switch (parsed.outcome) {
        case ParseOutcome::Help: break;
        case ParseOutcome::Error:
            if (parsed.error.empty()) Fail("an error without a reason");
            break;
        case ParseOutcome::Run: {
            const RunnerOptions& o = parsed.options;
            if (o.frames < 1 || o.frames > kMaxRunnerFrames) Fail("frames out of range");
            if (o.benchFrames && (*o.benchFrames < 1 || *o.benchFrames > kMaxRunnerFrames)) {
                Fail("bench frames out of range");
            }
            if (o.probe && (o.probe->x < 0 || o.probe->x >= kPictureWidth || o.probe->y < 0 ||
                            o.probe->y >= kPictureHeight)) {
                Fail("probe point outside the picture");
            }
            const ParsedArguments again = ParseArguments(Written(o));
            if (again.outcome != ParseOutcome::Run || !(again.options == o)) {
                Fail("accepted options do not read back the same");
            }
            break;
        }
    }
    return 0;
}

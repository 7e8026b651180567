// The command line of vexmor-run, parsed without Qt so that tests and fuzz targets can reach it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine/machine.h"

namespace vexmor {

// Exit statuses of vexmor-run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;          // cartridge unreadable, PNG not written
inline constexpr int kExitUsage = 2;              // bad arguments
inline constexpr int kExitBadOpcode = 3;          // a frame ended on an unimplemented opcode
inline constexpr int kExitExpectationFailed = 4;  // an expectation of the script did not hold

inline constexpr uint32_t kMaxRunnerFrames = 1'000'000;
// The frames --until runs at most when --frames does not say.
inline constexpr uint32_t kUntilDefaultFrames = 1000;

// A point of the window's 320 x 300 picture, in control pixels.
struct PicturePoint {
    int x = 0;  // 0-319: two control pixels per emulated pixel
    int y = 0;  // 0-299: picture row, top to bottom
    bool operator==(const PicturePoint&) const = default;
};

struct RunnerOptions {
    std::string cartridge{};
    uint32_t frames = 1;
    std::optional<PicturePoint> probe{};
    std::optional<uint8_t> joystick{};
    std::optional<uint8_t> switches{};
    bool fire = false;
    bool fire2 = false;     // the second fire button (INPT5)
    std::string pngPath{};  // empty: no PNG
    bool dump = false;
    bool json = false;
    std::optional<uint32_t> benchFrames{};  // set: a timed run of this many frames
    std::string scriptPath{};               // set: the script's commands run the frames
    std::string junitPath{};                // set: the script's expectations as a JUnit XML report
    std::string symbolsPath{};              // set: labels from a dasm symbol file
    std::string listingPath{};              // set: labels and source lines from a dasm listing
    bool undocumented = false;              // run the undocumented opcodes instead of stopping
    BankScheme bankScheme = BankScheme::Auto;
    std::string tracePath{};  // set: the last frame's trace goes there
    std::string palette{};    // the PNG's colours: "analyzer" (also when empty), "ntsc" or a file
    std::string until{};      // set: run until this condition holds, at most `frames` frames
    bool operator==(const RunnerOptions&) const = default;
};

enum class ParseOutcome { Run, Help, Error };

struct ParsedArguments {
    ParseOutcome outcome = ParseOutcome::Error;
    RunnerOptions options;
    std::string error;  // one line saying what is wrong, when outcome is Error
};

// Parses the words of the command line that follow the program name.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

// The text of --help, also printed after an argument error.
std::string UsageText();

}  // namespace vexmor

// vexmor-run's test scripts: frames to run, the controls held while they run, pictures to save
// and expectations on the state after them, one command a line. A script is read whole before
// anything runs, so that every faulty line is reported at once. Qt-free, for tests and fuzz
// targets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/conditions.h"
#include "analysis/symbols.h"
#include "runner/options.h"

namespace vexmor {

// frames N: run N frames with the controls as they are held now.
struct RunFramesCommand {
    uint32_t count = 0;
    bool operator==(const RunFramesCommand&) const = default;
};

// hold ... and release ...: the bytes the controls take for the frames that follow (an empty
// field keeps its byte).
struct HoldCommand {
    std::optional<uint8_t> joystick{};
    std::optional<uint8_t> switches{};
    std::optional<uint8_t> fire{};
    std::optional<uint8_t> fire2{};  // the second joystick's button (INPT5)
    bool operator==(const HoldCommand&) const = default;
};

enum class Button { Reset, Select, Fire, Fire2 };

// press BUTTON N: the button held for N frames, then released.
struct PressCommand {
    Button button = Button::Reset;
    uint32_t frames = 0;
    bool operator==(const PressCommand&) const = default;
};

// png FILE: the last frame's picture, as --png writes it.
struct PngCommand {
    std::string path{};
    bool operator==(const PngCommand&) const = default;
};

// probe X,Y: the beam probe armed at a point of the picture for the next frame.
struct ProbeCommand {
    PicturePoint point{};
    bool operator==(const ProbeCommand&) const = default;
};

// until CONDITION [within N frames]: run until the condition holds, which stops the machine right
// after the instruction that meets it, in the middle of a frame; not within N frame ends, it
// fails as an expectation does.
inline constexpr uint32_t kUntilFrames = 1000;  // N when none is given
struct UntilCommand {
    ConditionTerms terms{};
    uint32_t frames = kUntilFrames;
    std::string text{};  // the command as written, for the report
    bool operator==(const UntilCommand&) const = default;
};

// What an expectation looks at.
enum class Subject {
    Ram,    // ram[HH]: a byte of page zero (TIA images, latches, RAM)
    CpuPc,  // cpu.pc: four hex digits or a label, compared in the 13 bits the bus sees
    CpuA,   // cpu.a, cpu.x, cpu.y, cpu.s, cpu.p: two hex digits
    CpuX,
    CpuY,
    CpuS,
    CpuP,
    Lines,         // lines: the lines the last frame took, decimal
    BeamOnLine,    // beam.line: the line the beam is on (299 the top), decimal
    BeamAtCycle,   // beam.cycle: the cycle of that line the last instruction ended at, decimal
    Status,        // status: how the last frame ended
    ProbeObjects,  // probe.objects: the objects the last probe saw, by name, exactly these
    ProbeColour,   // probe.color: the colour byte of the picture where the last probe fired
    Pixel,         // pixel[X,Y]: the colour byte of the picture at a point
    Picture,       // picture: the whole picture against a PNG that png wrote
};

enum class Comparison { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

// expect SUBJECT OP VALUE.
struct ExpectCommand {
    Subject subject = Subject::Ram;
    Comparison comparison = Comparison::Equal;
    uint8_t address = 0;   // Ram
    PicturePoint point{};  // Pixel
    uint32_t value = 0;    // the number; a RunStatus for Status; an ObjectMask for objects
    std::string path{};    // Picture
    std::string text{};    // what follows "expect", for the report
    bool operator==(const ExpectCommand&) const = default;
};

using ScriptAction = std::variant<RunFramesCommand, HoldCommand, PressCommand, PngCommand,
                                  ProbeCommand, ExpectCommand, UntilCommand>;

struct ScriptCommand {
    int line = 0;  // 1 for the file's first line
    ScriptAction action;
    bool operator==(const ScriptCommand&) const = default;
};

struct ScriptError {
    int line = 0;
    std::string message;
    bool operator==(const ScriptError&) const = default;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::vector<ScriptError> errors;  // empty: the script may run
};

// Reads a whole script; expect cpu.pc and until may name the labels of symbols, read from
// symbolFile (which the message about a label that is not there names). A UTF-8 byte-order mark at
// the start is skipped. Every line with a fault gives one error; commands are kept only for the
// good lines, and a script with errors must not run.
ParsedScript ParseScript(std::string_view text, const SymbolTable& symbols = {},
                         std::string_view symbolFile = {});

// The names of the frame statuses and of the objects, as scripts write them.
std::string StatusName(uint32_t status);
std::string ObjectNames(uint32_t objects);

}  // namespace vexmor

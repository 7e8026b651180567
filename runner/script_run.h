// A test script run on the machine: frames with the controls it holds, its pictures, its
// expectations checked and reported one line each, and the JUnit report of them.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runner/frames.h"
#include "runner/options.h"
#include "runner/script.h"

namespace vexmor {

// Reads and parses the script at path, whose expect cpu.pc may name the labels of symbols. On
// a fault, says what it is on err (each faulty line as "FILE:LINE: problem") and returns the
// exit status: kExitFileError for a file that cannot be read, kExitUsage for faulty lines.
std::optional<int> LoadScript(const std::string& path, const SymbolTable& symbols,
                              ParsedScript& script, std::ostream& err);

// One expectation as it turned out.
struct ExpectResult {
    int line = 0;
    std::string text;  // what followed "expect"
    bool held = false;
    std::string failure;  // "expected ..., got ..." when it did not hold
};

struct ScriptRun {
    std::vector<ExpectResult> results;
    bool probeCaptured = false;  // the last probe fired in its frame
    bool pngFailed = false;      // a png command could not write its file (said on err)
    int Failures() const;
};

// Runs the commands on the machine as the reset left it, with the controls held as they are
// now, logging every frame. A frame that ends on a bad opcode ends the frames: the commands
// after it run no more frames, but still write their pictures and check the state as the
// bad opcode left it. Each failing expectation is printed on err as "FILE:LINE: expected
// ..., got ...", FILE being scriptName.
ScriptRun RunScript(const ParsedScript& script, const std::string& scriptName, Picture& bitmap,
                    FrameLog& log, std::ostream& err);

// Writes the expectations as a JUnit XML report, one test case per expectation named by its
// line. badOpcode, when set, is the message that ended the frames early. True when written;
// otherwise says why.
bool WriteJunit(const std::string& path, const std::string& scriptName, const ScriptRun& run,
                const std::string& badOpcode, std::string& reason);

}  // namespace vexmor

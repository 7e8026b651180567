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

// One expectation (or until) as it turned out.
struct ExpectResult {
    int line = 0;
    std::string text;  // what followed "expect"; an until's whole command
    bool held = false;
    std::string failure;  // "expected ..., got ..." when it did not hold, or why it could not run
    bool error = false;   // the expectation could not be checked: its picture could not be read
    double seconds = 0;   // the time of the commands since the expectation before
};

// What kept the script from running as written: a bad opcode that ended its frames, an input
// that could not be read, a faulty line. A JUnit report counts each as an error.
struct RunFault {
    int line = 0;           // the script's line, 0 for none
    std::string name;       // the test case's name
    const char* type = "";  // "bad opcode", "unreadable input", "faulty line"
    std::string message;
};

struct ScriptRun {
    std::vector<ExpectResult> results;
    bool probeCaptured = false;  // the last probe fired in its frame
    bool pngFailed = false;      // a png command could not write its file (said on err)
    bool readFailed = false;     // an expectation's picture could not be read (said on err)
    int badOpcodeLine = 0;       // the line whose frames ended on a bad opcode, 0 for none
    std::vector<RunFault> faults;
    double seconds = 0;    // the time the whole script took
    int Failures() const;  // expectations that did not hold, errors not counted
    int Errors() const;    // expectations that could not be checked
};

// Reads (at most kScriptFileBound bytes) and parses the script at path, whose expect cpu.pc may
// name the labels of symbols, read from symbolFile. On a fault, adds it to faults (an unreadable
// file, or each faulty line) and returns the exit status: kExitFileError for a file that cannot
// be read, kExitUsage for faulty lines.
std::optional<int> LoadScript(const std::string& path, const SymbolTable& symbols,
                              const std::string& symbolFile, ParsedScript& script,
                              std::vector<RunFault>& faults);

// Prints a fault on err: a faulty line as "FILE:LINE: problem", any other as
// "vexmor-run: problem".
void PrintFault(std::ostream& err, const std::string& scriptName, const RunFault& fault);

// Runs the commands on the machine as the reset left it, with the controls held as they are
// now, logging every frame. A frame that ends on a bad opcode ends the frames: the commands
// after it run no more frames, but still write their pictures and check the state as the
// bad opcode left it. Each failing expectation is printed on err as "FILE:LINE: expected
// ..., got ...", FILE being scriptName.
ScriptRun RunScript(const ParsedScript& script, const std::string& scriptName, Picture& bitmap,
                    FrameLog& log, std::ostream& err);

// A JUnit report: the script's run and the names the report gives its inputs.
struct JunitRun {
    std::string scriptName;
    std::string cartridge;
    const ScriptRun& run;
};

// Writes a JUnit XML report of only the elements and attributes of the common JUnit schema
// (junit-10.xsd): one test suite named by the script, one test case per expectation named by its
// line, a failure for each that did not hold, an error for each that could not be checked and
// for each fault. True when written; otherwise says why.
bool WriteJunit(const std::string& path, const JunitRun& report, std::string& reason);

}  // namespace vexmor

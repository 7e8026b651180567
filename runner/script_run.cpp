/*
 * Runs a parsed script against the machine and turns its results into reports. ScriptRunner takes
 * the commands in order: frames and presses run logged frames into the shared picture and log,
 * holds and presses set the global Controllers bytes, and a probe arms the global Probe for
 * exactly the next frame end. Each until and expect yields an ExpectResult, printed to err when it
 * does not hold and timed from the previous one. A bad-opcode frame end stops all later frames.
 * LoadScript reads and parses first, turning every fault into a RunFault; RunScript then runs a
 * fault-free script, and WriteJunit writes the resulting ScriptRun as JUnit XML.
 */
#include "runner/script_run.h"

#include <QFile>
#include <QString>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/machine/file_read.h"
#include "frontend/probe_view.h"

namespace vexmor {

namespace {

std::string Hex(uint32_t value, int digits) {
    char text[12];
    // Zero-padded uppercase to at least digits places; Hex(3, 2) gives "03", and a value wider
    // than digits prints in full.
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

bool Compare(uint32_t actual, Comparison comparison, uint32_t expected) {
    switch (comparison) {
        // Unsigned comparisons; the parser allows only == and != for subjects where order means
        // nothing.
        case Comparison::Equal: return actual == expected;
        case Comparison::NotEqual: return actual != expected;
        case Comparison::Less: return actual < expected;
        case Comparison::Greater: return actual > expected;
        case Comparison::LessOrEqual: return actual <= expected;
        case Comparison::GreaterOrEqual: return actual >= expected;
    }
    return false;
}

using Clock = std::chrono::steady_clock;

// What the probe saw in the frame after its probe command.
struct ProbeResult {
    bool fired = false;
    uint8_t objects = 0;
    uint8_t colour = 0;  // the picture's colour byte at the probed point after that frame
};

class ScriptRunner {
  public:
    // Keeps references only, so the script name, picture, log and stream must outlive the runner.
    ScriptRunner(const std::string& scriptName, Picture& bitmap, FrameLog& log, std::ostream& err)
        : scriptName_(scriptName), bitmap_(bitmap), log_(log), err_(err) {}

    void Run(const ScriptCommand& command) {
        // Set before the command runs so a bad opcode met during it is charged to this line.
        line_ = command.line;
        std::visit([&](const auto& action) { Do(command.line, action); }, command.action);
    }
    ScriptRun& Result() {
        // Worked out on request, from the last probe's result only.
        run_.probeCaptured = probe_ && probe_->fired;
        return run_;
    }

  private:
    void RunFrames(uint32_t count) {
        // Stops early once a frame has ended on a bad opcode, so the rest of the count is skipped.
        for (uint32_t frame = 0; frame < count && !stopped_; ++frame)
            FrameEnded(RunLoggedFrame(bitmap_, log_));
    }

    void FrameEnded(RunStatus status) {
        if (probePoint_) {
            // Armed for one frame only: what it saw, or that the frame never reached it.
            const PicturePoint point = *probePoint_;
            // The code takes a column found disarmed at frame end as the sign that the probe
            // fired; the colour is read from the picture just drawn at the probed point.
            probe_ = ProbeResult{Probe.probeColumn == kProbeDisarmed, Probe.capturedObjects,
                                 bitmap_.Row(point.y)[point.x]};
            // Disarming and clearing the point here is what limits a probe to the single frame
            // after its command.
            Probe.probeColumn = kProbeDisarmed;
            probePoint_.reset();
        }
        // The opcode stays at PC, so every further frame would stop on it at once.
        stopped_ = status == StatusBadOpcode;
        if (stopped_) run_.badOpcodeLine = line_;
    }

    void Do(int, const RunFramesCommand& frames) { RunFrames(frames.count); }

    // Not met within its frames, an until fails as an expectation does.
    void Do(int line, const UntilCommand& until) {
        bool held = false;
        // After a bad opcode the until does not run at all and is reported as failed.
        if (!stopped_) {
            held = RunLoggedUntil(debugger_, until.terms, until.frames, bitmap_, log_,
                                  [&](RunStatus status) { FrameEnded(status); });
        }
        ExpectResult result{line, until.text, held, {}, false, 0.0};
        if (!held) {
            // E.g. "expected until write COLUBK within 2 frames, not met within 2 frames", or the
            // bad-opcode reason when the frames stopped on one.
            result.failure = "expected " + until.text + ", " +
                             (stopped_ ? std::string("the frames ended on a bad opcode")
                                       : "not met within " + std::to_string(until.frames) +
                                             (until.frames == 1 ? " frame" : " frames"));
        }
        Report(std::move(result));
    }

    void Do(int, const HoldCommand& hold) {
        // Only the fields the command named are written; the others keep whatever earlier holds or
        // presses left.
        if (hold.joystick) Controllers.joystick = *hold.joystick;
        if (hold.switches) Controllers.consoleSwitches = *hold.switches;
        if (hold.fire) Controllers.fireButton = *hold.fire;
        if (hold.fire2) Controllers.fireButton2 = *hold.fire2;
    }

    void Do(int, const PressCommand& press) {
        // The switches' bits and the fire button read 0 while held.
        switch (press.button) {
            case Button::Reset:
                // Reset is bit 0 and select bit 1 of the switches byte. After the frames the bit
                // is set to 1, released, even if a hold had cleared it before.
                Controllers.consoleSwitches &= 0xFE;
                RunFrames(press.frames);
                Controllers.consoleSwitches |= 0x01;
                break;
            case Button::Select:
                Controllers.consoleSwitches &= 0xFD;
                RunFrames(press.frames);
                Controllers.consoleSwitches |= 0x02;
                break;
            case Button::Fire:
                Controllers.fireButton = 0x00;
                RunFrames(press.frames);
                // Restored to 80, released, regardless of what the button held before the press.
                Controllers.fireButton = 0x80;
                break;
            case Button::Fire2:
                Controllers.fireButton2 = 0x00;
                RunFrames(press.frames);
                Controllers.fireButton2 = 0x80;
                break;
        }
    }

    void Do(int, const PngCommand& png) {
        std::string reason;
        // A failed write is printed and flagged but does not stop the script.
        if (!WritePng(bitmap_, png.path, reason)) {
            err_ << "vexmor-run: cannot write PNG '" << png.path << "': " << reason << '\n';
            run_.pngFailed = true;
        }
    }

    void Do(int, const ProbeCommand& probe) {
        // A second probe before any frame simply replaces the point armed by the first.
        ArmProbe(Probe, probe.point.x, probe.point.y);
        probePoint_ = probe.point;
        probe_.reset();  // the expectations after this line ask about this probe alone
    }

    void Do(int line, const ExpectCommand& expect) {
        ExpectResult result{line, expect.text, false, {}, false, 0.0};
        std::vector<uint8_t> saved;
        std::string reason;
        // For a picture the file is read first; other subjects leave saved empty.
        if (expect.subject == Subject::Picture && !ReadPng(expect.path, saved, reason)) {
            // A picture that cannot be read is a fault of the input, not a failed expectation.
            result.error = true;
            result.failure = "cannot read picture '" + expect.path + "': " + reason;
            // Such results count as errors, not failures, in Failures and Errors.
            run_.readFailed = true;
        } else {
            const std::string got = Check(expect, saved, result.held);
            // got describes what was found, e.g. "expected ram[84] == 03, got 05".
            if (!result.held) result.failure = "expected " + expect.text + ", got " + got;
        }
        Report(std::move(result));
    }

    void Report(ExpectResult result) {
        // Unreadable pictures print here too, since they never hold.
        if (!result.held)
            err_ << scriptName_ << ':' << result.line << ": " << result.failure << '\n';
        // An expectation's time is that of the commands since the one before it.
        const Clock::time_point now = Clock::now();
        result.seconds = std::chrono::duration<double>(now - mark_).count();
        mark_ = now;
        run_.results.push_back(std::move(result));
    }

    // Whether the expectation holds, and what was found; saved is the picture's file for picture.
    std::string Check(const ExpectCommand& expect, const std::vector<uint8_t>& saved,
                      bool& held) const {
        // Sets held from the comparison and passes through the text shown on failure.
        const auto number = [&](uint32_t actual, std::string got) {
            held = Compare(actual, expect.comparison, expect.value);
            return got;
        };
        const auto byte = [&](uint8_t actual) { return number(actual, Hex(actual, 2)); };
        switch (expect.subject) {
            // Only page zero is readable, as the parser limits the address to 00 to FF.
            case Subject::Ram: return byte(AddressSpace[expect.address]);
            case Subject::CpuPc:
                // The 6507 has 13 address lines: F123 and 1123 are the same place.
                held =
                    Compare(Cpu.PC & kAddressMask, expect.comparison, expect.value & kAddressMask);
                // Both sides are masked, so expecting F123 holds when PC is 1123; the text shows
                // PC unmasked.
                return Hex(Cpu.PC, 4);
            case Subject::CpuA: return byte(Cpu.A);
            case Subject::CpuX: return byte(Cpu.X);
            case Subject::CpuY: return byte(Cpu.Y);
            case Subject::CpuS: return byte(Cpu.S);
            case Subject::CpuP: return byte(Cpu.P);
            case Subject::BeamOnLine:
                return number(static_cast<uint32_t>(BeamLine), std::to_string(BeamLine));
            case Subject::BeamAtCycle:
                return number(static_cast<uint32_t>(LineCycleCount),
                              std::to_string(LineCycleCount));
            case Subject::Lines:
            case Subject::Status:
                // An until may have stopped the first frame before any ended.
                if (log_.lines.empty()) {
                    held = false;
                    return "nothing: no frame has ended yet";
                }
                if (expect.subject == Subject::Status)
                    return number(log_.statuses.back(), StatusName(log_.statuses.back()));
                return number(static_cast<uint32_t>(log_.lines.back()),
                              std::to_string(log_.lines.back()));
            case Subject::ProbeObjects:
            case Subject::ProbeColour:
                // Fails when no probe was armed since the last probe command reset, or its frame
                // end found it still armed.
                if (!probe_ || !probe_->fired) {
                    held = false;
                    return "nothing: the probe did not fire in the frame after it";
                }
                if (expect.subject == Subject::ProbeObjects) {
                    return number(probe_->objects, ObjectNames(probe_->objects));
                }
                return byte(probe_->colour);
            // The point was range-checked when parsed, so the row and column lie inside the
            // picture.
            case Subject::Pixel: return byte(bitmap_.Row(expect.point.y)[expect.point.x]);
            case Subject::Picture: return ComparePicture(expect, saved, held);
        }
        // Reached only if the switch falls through on a value outside the enumeration.
        held = false;
        return {};
    }

    std::string ComparePicture(const ExpectCommand& expect, const std::vector<uint8_t>& saved,
                               bool& held) const {
        std::size_t differing = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < saved.size(); ++i) {
            // The post-increment compares the count before this difference, so first is recorded
            // only at the first mismatching index.
            if (saved[i] != bitmap_.pixels[i] && differing++ == 0) first = i;
        }
        // Only == and != reach here, so == holds when nothing differs and != when something does.
        held = (differing == 0) == (expect.comparison == Comparison::Equal);
        if (differing == 0) return "the same picture";
        // The picture is stored row after row, so index W+5, with W the width, gives point 5,1.
        const std::size_t x = first % kPictureWidth;
        const std::size_t y = first / kPictureWidth;
        // E.g. "3 pixels different, the first at 5,1: 0E where the file has 00".
        return std::to_string(differing) + (differing == 1 ? " pixel" : " pixels") +
               " different, the first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
               Hex(bitmap_.pixels[first], 2) + " where the file has " + Hex(saved[first], 2);
    }

    const std::string& scriptName_;
    Picture& bitmap_;
    FrameLog& log_;
    std::ostream& err_;
    ScriptRun run_;
    // Read by FrameEnded, which has no command of its own.
    int line_ = 0;  // of the command running
    // Starts at construction, so the first result's time covers every command from the script's
    // start.
    Clock::time_point mark_ = Clock::now();
    bool stopped_ = false;
    std::optional<PicturePoint> probePoint_;  // armed for the next frame
    std::optional<ProbeResult> probe_;        // the last probe's frame
    // Kept for the whole run, so every until goes through the same debugger.
    Debugger debugger_;                       // runs the untils
};

}  // namespace

std::optional<int> LoadScript(const std::string& path, const SymbolTable& symbols,
                              const std::string& symbolFile, ParsedScript& script,
                              std::vector<RunFault>& faults) {
    std::string text;
    // The read is bounded by kScriptFileBound; a file it will not read is one fault with no line.
    const FileRead file = ReadBoundedFile(path, kScriptFileBound, text);
    if (!file.read) {
        faults.push_back({0, "read the script", "unreadable input",
                          "cannot read script '" + path + "': " + file.reason});
        // Faults are appended, so the caller's earlier faults are kept.
        return kExitFileError;
    }
    script = ParseScript(text, symbols, symbolFile);
    // nullopt tells the caller to go on and run the script.
    if (script.errors.empty()) return std::nullopt;
    for (const ScriptError& error : script.errors) {
        // One fault per faulty line, named by its line number for the report.
        faults.push_back(
            {error.line, "line " + std::to_string(error.line), "faulty line", error.message});
    }
    // A script with faulty lines ends with the usage status and must not be run.
    return kExitUsage;
}

void PrintFault(std::ostream& err, const std::string& scriptName, const RunFault& fault) {
    if (fault.line > 0) {
        err << scriptName << ':' << fault.line << ": " << fault.message << '\n';
    } else {
        err << "vexmor-run: " << fault.message << '\n';
    }
}

int ScriptRun::Failures() const {
    // Unreadable pictures are left out here, so each result counts in at most one of Failures and
    // Errors.
    return static_cast<int>(std::count_if(
        results.begin(), results.end(), [](const ExpectResult& r) { return !r.held && !r.error; }));
}

int ScriptRun::Errors() const {
    // Every RunFault counts as an error besides the results that are errors.
    return static_cast<int>(std::count_if(results.begin(), results.end(),
                                          [](const ExpectResult& r) { return r.error; })) +
           static_cast<int>(faults.size());
}

ScriptRun RunScript(const ParsedScript& script, const std::string& scriptName, Picture& bitmap,
                    FrameLog& log, std::ostream& err) {
    const Clock::time_point start = Clock::now();
    ScriptRunner runner(scriptName, bitmap, log, err);
    // Commands run strictly in script order; progress checks made while parsing assume that order.
    for (const ScriptCommand& command : script.commands) runner.Run(command);
    // Result fills in probeCaptured before the run is moved out.
    ScriptRun run = std::move(runner.Result());
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

namespace {

// Three decimals, e.g. 0.125 for an eighth of a second.
QString Seconds(double seconds) { return QString::number(seconds, 'f', 3); }

// <failure> or <error> (the schema's two elements for a test that did not pass), with the
// message as its attribute and, as text, where it happened.
void WriteOutcome(QXmlStreamWriter& xml, const QString& element, const QString& type,
                  const QString& where, const std::string& message) {
    xml.writeStartElement(element);
    xml.writeAttribute("type", type);
    xml.writeAttribute("message", QString::fromStdString(message));
    // The message appears both as the attribute and as the element's text, the text prefixed with
    // the script position when one is given.
    const QString text = QString::fromStdString(message);
    xml.writeCharacters(where.isEmpty() ? text : where + QStringLiteral(": ") + text);
    xml.writeEndElement();
}

}  // namespace

bool WriteJunit(const std::string& path, const JunitRun& report, std::string& reason) {
    QFile file(PathName(path));
    // Truncate so a report from an earlier run leaves nothing behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reason = file.errorString().toStdString();
        return false;
    }
    const ScriptRun& run = report.run;
    const QString suite = QString::fromStdString(report.scriptName);
    // Every fault and every until or expect result is one test case.
    const QString tests = QString::number(run.results.size() + run.faults.size());
    const QString failures = QString::number(run.Failures());
    const QString errors = QString::number(run.Errors());
    const QString time = Seconds(run.seconds);
    // Only the elements and attributes of the common JUnit schema, in its order.
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("testsuites");
    xml.writeAttribute("name", "vexmor-run");
    xml.writeAttribute("time", time);
    xml.writeAttribute("tests", tests);
    xml.writeAttribute("failures", failures);
    xml.writeAttribute("errors", errors);
    xml.writeStartElement("testsuite");
    xml.writeAttribute("name", suite);
    xml.writeAttribute("tests", tests);
    xml.writeAttribute("failures", failures);
    xml.writeAttribute("errors", errors);
    xml.writeAttribute("time", time);
    // Nothing is ever skipped, so skipped is always 0.
    xml.writeAttribute("skipped", "0");
    xml.writeStartElement("properties");
    const auto property = [&](const char* name, const std::string& value) {
        xml.writeStartElement("property");
        xml.writeAttribute("name", name);
        xml.writeAttribute("value", QString::fromStdString(value));
        xml.writeEndElement();
    };
    property("script", report.scriptName);
    property("cartridge", report.cartridge);
    xml.writeEndElement();
    for (const RunFault& fault : run.faults) {
        const QString where =
            fault.line > 0 ? QStringLiteral("%1:%2").arg(suite).arg(fault.line) : QString();
        xml.writeStartElement("testcase");
        xml.writeAttribute("name", QString::fromStdString(fault.name));
        xml.writeAttribute("classname", suite);
        xml.writeAttribute("time", Seconds(0));
        WriteOutcome(xml, "error", QString::fromLatin1(fault.type), where, fault.message);
        xml.writeEndElement();
    }
    for (const ExpectResult& result : run.results) {
        const QString where = QStringLiteral("%1:%2").arg(suite).arg(result.line);
        xml.writeStartElement("testcase");
        // An until's text starts with its command; an expectation's follows "expect".
        const bool until = result.text.rfind("until ", 0) == 0;
        xml.writeAttribute("name", QStringLiteral("line %1: %2%3")
                                       .arg(result.line)
                                       .arg(until ? QString() : QStringLiteral("expect "))
                                       .arg(QString::fromStdString(result.text)));
        xml.writeAttribute("classname", suite);
        xml.writeAttribute("time", Seconds(result.seconds));
        // Results that held get a testcase with no outcome element, which counts as passed.
        if (result.error) {
            WriteOutcome(xml, "error", "unreadable input", where, result.failure);
        } else if (!result.held) {
            WriteOutcome(xml, "failure", "expectation", where, result.failure);
        }
        xml.writeEndElement();
    }
    // Reconstructs the command line as script then cartridge.
    xml.writeTextElement("system-out", QStringLiteral("vexmor-run --script %1 %2")
                                           .arg(suite, QString::fromStdString(report.cartridge)));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // Checked only after the whole document is written; a write or flush failure reports the
    // file's error text.
    if (xml.hasError() || !file.flush()) {
        reason = file.errorString().toStdString();
        return false;
    }
    return true;
}

}  // namespace vexmor

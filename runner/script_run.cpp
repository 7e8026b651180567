#include "runner/script_run.h"

#include <QFile>
#include <QString>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/probe_view.h"

namespace vexmor {

namespace {

std::string Hex(uint32_t value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

bool Compare(uint32_t actual, Comparison comparison, uint32_t expected) {
    switch (comparison) {
        case Comparison::Equal: return actual == expected;
        case Comparison::NotEqual: return actual != expected;
        case Comparison::Less: return actual < expected;
        case Comparison::Greater: return actual > expected;
        case Comparison::LessOrEqual: return actual <= expected;
        case Comparison::GreaterOrEqual: return actual >= expected;
    }
    return false;
}

// What the probe saw in the frame after its probe command.
struct ProbeResult {
    bool fired = false;
    uint8_t objects = 0;
    uint8_t colour = 0;  // the picture's colour byte at the probed point after that frame
};

class ScriptRunner {
  public:
    ScriptRunner(const std::string& scriptName, Picture& bitmap, FrameLog& log, std::ostream& err)
        : scriptName_(scriptName), bitmap_(bitmap), log_(log), err_(err) {}

    void Run(const ScriptCommand& command) {
        std::visit([&](const auto& action) { Do(command.line, action); }, command.action);
    }
    ScriptRun& Result() {
        run_.probeCaptured = probe_ && probe_->fired;
        return run_;
    }

  private:
    void RunFrames(uint32_t count) {
        for (uint32_t frame = 0; frame < count && !stopped_; ++frame) {
            const RunStatus status = RunLoggedFrame(bitmap_, log_);
            if (probePoint_) {
                // Armed for one frame only: what it saw, or that the frame never reached it.
                const PicturePoint point = *probePoint_;
                probe_ = ProbeResult{Probe.probeColumn == kProbeDisarmed, Probe.capturedObjects,
                                     bitmap_.Row(point.y)[point.x]};
                Probe.probeColumn = kProbeDisarmed;
                probePoint_.reset();
            }
            // The opcode stays at PC, so every further frame would stop on it at once.
            stopped_ = status == StatusBadOpcode;
        }
    }

    void Do(int, const RunFramesCommand& frames) { RunFrames(frames.count); }

    void Do(int, const HoldCommand& hold) {
        if (hold.joystick) Controllers.joystick = *hold.joystick;
        if (hold.switches) Controllers.consoleSwitches = *hold.switches;
        if (hold.fire) Controllers.fireButton = *hold.fire;
        if (hold.fire2) Controllers.fireButton2 = *hold.fire2;
    }

    void Do(int, const PressCommand& press) {
        // The switches' bits and the fire button read 0 while held.
        switch (press.button) {
            case Button::Reset:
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
        if (!WritePng(bitmap_, png.path, reason)) {
            err_ << "vexmor-run: cannot write PNG '" << png.path << "': " << reason << '\n';
            run_.pngFailed = true;
        }
    }

    void Do(int, const ProbeCommand& probe) {
        ArmProbe(Probe, probe.point.x, probe.point.y);
        probePoint_ = probe.point;
        probe_.reset();  // the expectations after this line ask about this probe alone
    }

    void Do(int line, const ExpectCommand& expect) {
        ExpectResult result{line, expect.text, false, {}};
        const std::string got = Check(expect, result.held);
        if (!result.held) {
            result.failure = "expected " + expect.text + ", got " + got;
            err_ << scriptName_ << ':' << line << ": " << result.failure << '\n';
        }
        run_.results.push_back(std::move(result));
    }

    // Whether the expectation holds, and what was found.
    std::string Check(const ExpectCommand& expect, bool& held) const {
        const auto number = [&](uint32_t actual, std::string got) {
            held = Compare(actual, expect.comparison, expect.value);
            return got;
        };
        const auto byte = [&](uint8_t actual) { return number(actual, Hex(actual, 2)); };
        switch (expect.subject) {
            case Subject::Ram: return byte(AddressSpace[expect.address]);
            case Subject::CpuPc:
                // The 6507 has 13 address lines: F123 and 1123 are the same place.
                held =
                    Compare(Cpu.PC & kAddressMask, expect.comparison, expect.value & kAddressMask);
                return Hex(Cpu.PC, 4);
            case Subject::CpuA: return byte(Cpu.A);
            case Subject::CpuX: return byte(Cpu.X);
            case Subject::CpuY: return byte(Cpu.Y);
            case Subject::CpuS: return byte(Cpu.S);
            case Subject::CpuP: return byte(Cpu.P);
            case Subject::Lines:
                return number(static_cast<uint32_t>(log_.lines.back()),
                              std::to_string(log_.lines.back()));
            case Subject::Status:
                return number(log_.statuses.back(), StatusName(log_.statuses.back()));
            case Subject::ProbeObjects:
            case Subject::ProbeColour:
                if (!probe_ || !probe_->fired) {
                    held = false;
                    return "nothing: the probe did not fire in the frame after it";
                }
                if (expect.subject == Subject::ProbeObjects) {
                    return number(probe_->objects, ObjectNames(probe_->objects));
                }
                return byte(probe_->colour);
            case Subject::Pixel: return byte(bitmap_.Row(expect.point.y)[expect.point.x]);
            case Subject::Picture: return ComparePicture(expect, held);
        }
        held = false;
        return {};
    }

    std::string ComparePicture(const ExpectCommand& expect, bool& held) const {
        std::vector<uint8_t> saved;
        std::string reason;
        if (!ReadPng(expect.path, saved, reason)) {
            held = false;
            return "no picture to compare: cannot read '" + expect.path + "': " + reason;
        }
        std::size_t differing = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (saved[i] != bitmap_.pixels[i] && differing++ == 0) first = i;
        }
        held = (differing == 0) == (expect.comparison == Comparison::Equal);
        if (differing == 0) return "the same picture";
        const std::size_t x = first % kPictureWidth;
        const std::size_t y = first / kPictureWidth;
        return std::to_string(differing) + (differing == 1 ? " pixel" : " pixels") +
               " different, the first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
               Hex(bitmap_.pixels[first], 2) + " where the file has " + Hex(saved[first], 2);
    }

    const std::string& scriptName_;
    Picture& bitmap_;
    FrameLog& log_;
    std::ostream& err_;
    ScriptRun run_;
    bool stopped_ = false;
    std::optional<PicturePoint> probePoint_;  // armed for the next frame
    std::optional<ProbeResult> probe_;        // the last probe's frame
};

QString PathName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

std::optional<int> LoadScript(const std::string& path, const SymbolTable& symbols,
                              ParsedScript& script, std::ostream& err) {
    std::string text;
    std::string reason;
    if (!ReadTextFile(path, text, reason)) {
        err << "vexmor-run: cannot read script '" << path << "': " << reason << '\n';
        return kExitFileError;
    }
    script = ParseScript(text, symbols);
    if (script.errors.empty()) return std::nullopt;
    for (const ScriptError& error : script.errors) {
        err << path << ':' << error.line << ": " << error.message << '\n';
    }
    return kExitUsage;
}

int ScriptRun::Failures() const {
    return static_cast<int>(std::count_if(results.begin(), results.end(),
                                          [](const ExpectResult& r) { return !r.held; }));
}

ScriptRun RunScript(const ParsedScript& script, const std::string& scriptName, Picture& bitmap,
                    FrameLog& log, std::ostream& err) {
    ScriptRunner runner(scriptName, bitmap, log, err);
    for (const ScriptCommand& command : script.commands) runner.Run(command);
    return std::move(runner.Result());
}

bool WriteJunit(const std::string& path, const std::string& scriptName, const ScriptRun& run,
                const std::string& badOpcode, std::string& reason) {
    QFile file(PathName(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reason = file.errorString().toStdString();
        return false;
    }
    const QString suite = QString::fromStdString(scriptName);
    const QString tests = QString::number(run.results.size());
    const QString failures = QString::number(run.Failures());
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("testsuites");
    xml.writeAttribute("name", "vexmor-run");
    xml.writeAttribute("tests", tests);
    xml.writeAttribute("failures", failures);
    xml.writeAttribute("errors", "0");
    xml.writeStartElement("testsuite");
    xml.writeAttribute("name", suite);
    xml.writeAttribute("tests", tests);
    xml.writeAttribute("failures", failures);
    xml.writeAttribute("errors", "0");
    xml.writeAttribute("skipped", "0");
    for (const ExpectResult& result : run.results) {
        xml.writeStartElement("testcase");
        xml.writeAttribute("classname", suite);
        xml.writeAttribute("name", QStringLiteral("line %1: expect %2")
                                       .arg(result.line)
                                       .arg(QString::fromStdString(result.text)));
        xml.writeAttribute("file", suite);
        xml.writeAttribute("line", QString::number(result.line));
        if (!result.held) {
            xml.writeStartElement("failure");
            xml.writeAttribute("message", QString::fromStdString(result.failure));
            xml.writeCharacters(QStringLiteral("%1:%2: %3")
                                    .arg(suite)
                                    .arg(result.line)
                                    .arg(QString::fromStdString(result.failure)));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    if (!badOpcode.empty()) xml.writeTextElement("system-err", QString::fromStdString(badOpcode));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !file.flush()) {
        reason = file.errorString().toStdString();
        return false;
    }
    return true;
}

}  // namespace vexmor

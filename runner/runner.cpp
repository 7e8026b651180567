/*
 * Runs one cartridge from parsed command-line options and turns the outcome into an exit status,
 * with an optional PNG, trace, page-zero dump, JSON state and JUnit report. RunCartridge reads
 * every input first (symbols, listing, palette, script and the --until condition) and refuses to
 * start through RefuseRun if any of them fails, so no frame runs on a half-read setup. It then
 * powers on, loads the cartridge, resets, applies the controls and runs frames by script, by
 * --until condition or by plain count, all logged into one FrameLog. The outputs are written
 * afterwards from that log and from the machine's global state (Cpu, Cartridge, Probe,
 * AddressSpace), so they describe what the last frame left behind.
 */
#include "runner/runner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "analysis/conditions.h"
#include "analysis/debugger.h"
#include "analysis/dump.h"
#include "analysis/explain.h"
#include "analysis/labels.h"
#include "analysis/listing.h"
#include "analysis/provenance.h"
#include "analysis/symbols.h"
#include "analysis/trace.h"
#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "core/machine/machine.h"
#include "core/riot/riot.h"
#include "frontend/messages.h"
#include "frontend/palette.h"
#include "frontend/probe_view.h"
#include "runner/frames.h"
#include "runner/script_run.h"

namespace vexmor {

namespace {

// Renders count bytes as uppercase hex, two digits a byte with no separators; for example, bytes
// 0x0A 0xFF give "0AFF".
QString HexBytes(const uint8_t* bytes, std::size_t count) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(count))
            .toHex()
            .toUpper());
}

// Always carries the scheme name, segment 0's bank and the image size; "banks" is added only for
// schemes of more than one segment, and "ramPages" only for schemes with RAM pages.
QJsonObject CartridgeJson() {
    QJsonObject cartridge{
        {"scheme", BankSchemeName(Cartridge.scheme)},
        {"bank", static_cast<qint64>(Cartridge.banks[0])},
        {"size", static_cast<qint64>(Cartridge.size)},
    };
    // Every segment's bank (E0's slices, 3F's two halves), and the RAM pages each window shows
    // (null for a window that does not show).
    const unsigned segments = SegmentCount(Cartridge.scheme);
    if (segments > 1) {
        QJsonArray banks;
        for (unsigned s = 0; s < segments; ++s) banks.append(Cartridge.banks[s]);
        cartridge.insert("banks", banks);
    }
    if (RamPageCount(Cartridge.scheme) > 0) {
        QJsonArray pages;
        for (unsigned w = 0; w < RamWindowCount(Cartridge.scheme); ++w) {
            // Bit w of ramShown says whether window w shows a page; for example, ramShown 0b10
            // with two windows gives [null, ramPages[1]].
            pages.append(Cartridge.ramShown & (1u << w) ? QJsonValue(Cartridge.ramPages[w])
                                                        : QJsonValue());
        }
        cartridge.insert("ramPages", pages);
    }
    return cartridge;
}

QString TwoHexDigits(uint8_t value) {
    // Two digits and the terminator fit in four bytes, and sizeof text bounds what snprintf
    // writes.
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return QString::fromLatin1(text);
}

QString FourHex(uint16_t value) {
    // A 16-bit value never needs more than four digits; for example, 0x1F4 gives "01F4".
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return QString::fromLatin1(text);
}

// The probe's "registers": each register that decides what a pixel shows, with the last store
// to it. A register that no instruction wrote has a null pc, line, cycle and framesAgo.
QJsonArray ProbeRegistersJson(const Labels& labels) {
    QJsonArray registers;
    for (const RegisterProvenance& p : ProbedProvenance()) {
        QJsonObject entry{{"register", QString::fromLatin1(p.name)},
                          {"value", TwoHexDigits(p.value)}};
        // Unwritten registers still carry every key, as nulls, so each entry has the same fields;
        // only "label" may be missing.
        if (!p.written) {
            entry["pc"] = QJsonValue::Null;
            entry["line"] = QJsonValue::Null;
            entry["cycle"] = QJsonValue::Null;
            entry["framesAgo"] = QJsonValue::Null;
        } else {
            entry["pc"] = FourHex(p.pc);
            // The label is looked up in the bank ShownBank gives for that pc, so one address can
            // name different labels in different banks; with no match the key is left out.
            if (const std::string* label = labels.CodeLabel(p.pc, ShownBank(p.pc)))
                entry["label"] = QString::fromStdString(*label);
            entry["line"] = static_cast<qint64>(p.line);
            entry["cycle"] = static_cast<qint64>(p.cycle);
            entry["framesAgo"] = static_cast<qint64>(p.framesAgo);
        }
        registers.append(entry);
    }
    return registers;
}

// The probe's "explain": the six objects in the check boxes' order, each drawn or not at the
// probed pixel, visible or not, and why.
QJsonArray ProbeExplainJson() {
    QJsonArray objects;
    for (const ObjectExplanation& e : ExplainProbedPixel()) {
        objects.append(QJsonObject{{"object", QString::fromLatin1(e.object)},
                                   {"drawn", e.drawn},
                                   {"visible", e.visible},
                                   {"reason", QString::fromStdString(e.reason)}});
    }
    return objects;
}

// The --trace file: a header, then one line per instruction of the last frame.
bool WriteTrace(const InstructionTrace& trace, const Labels& labels, const std::string& path,
                std::string& reason) {
    // trunc replaces any earlier trace; if the file cannot be opened, reason gets errno's text.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    // TraceHeader gets true for every scheme except 2K and 4K.
    file << TraceHeader(Cartridge.scheme != BankScheme::TwoK &&
                        Cartridge.scheme != BankScheme::FourK)
         << '\n';
    for (const TracedInstruction& entry : trace.Instructions())
        file << FormatTracedInstruction(entry, &labels) << '\n';
    // A full trace recorded only its capacity's worth of instructions, so the file says where it
    // stops rather than ending silently.
    if (trace.Full())
        file << "(the trace stopped here: the frame ran more than " << trace.Capacity()
             << " instructions)\n";
    // A write error can appear only once the buffer goes out, so the stream is checked again after
    // the flush.
    file.flush();
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

// Statuses are written as the enum's integer values, one per logged frame, next to each frame's
// line count.
QJsonDocument StateJson(const FrameLog& log, bool probeArmed, bool probeCaptured,
                        const Labels& labels) {
    QJsonArray frames;
    for (RunStatus status : log.statuses) frames.append(static_cast<qint64>(status));
    QJsonArray lines;
    for (int count : log.lines) lines.append(count);
    const QJsonObject cpu{
        {"A", Cpu.A}, {"X", Cpu.X}, {"Y", Cpu.Y}, {"P", Cpu.P}, {"S", Cpu.S}, {"PC", Cpu.PC},
    };
    const QJsonObject riot{
        {"count", Timer.count},
        {"interval", static_cast<qint64>(TimerInterval())},
        {"interruptFlag", AddressSpace[kInterruptFlag]},
    };
    QJsonObject probe{
        {"captured", probeCaptured},
        {"objects", Probe.capturedObjects},
        {"pageZero", HexBytes(PageZeroMirror, sizeof PageZeroMirror)},
    };
    // "registers" and "explain" appear only when a probe was armed, and they are empty arrays when
    // it never fired, so a reader can tell no probe from a probe that missed.
    if (probeArmed) {
        probe["registers"] = probeCaptured ? ProbeRegistersJson(labels) : QJsonArray{};
        probe["explain"] = probeCaptured ? ProbeExplainJson() : QJsonArray{};
    }
    const QJsonObject state{
        {"frames", frames},
        {"lines", lines},
        {"cpu", cpu},
        {"lineCycleCount", static_cast<qint64>(LineCycleCount)},
        {"beamLine", static_cast<qint64>(BeamLine)},
        {"collisionWord", Tia.collisionWord},
        {"pageZero", HexBytes(AddressSpace, 0x100)},
        {"riot", riot},
        {"cartridge", CartridgeJson()},
        {"probe", probe},
    };
    return QJsonDocument(state);
}

// Says the faults that keep the run from starting and, with --junit, reports them as the
// report's errors, so that a CI job shows why it has no results. Returns status.
int RefuseRun(const RunnerOptions& options, const std::vector<RunFault>& faults, int status,
              std::ostream& err) {
    // Each fault is printed against the script path, whichever input it concerns.
    for (const RunFault& fault : faults) PrintFault(err, options.scriptPath, fault);
    if (!options.junitPath.empty()) {
        // A ScriptRun with only faults set yields a report of errors and no test results.
        ScriptRun run;
        run.faults = faults;
        std::string reason;
        // A report that cannot be written is said on err but leaves the returned status unchanged.
        if (!WriteJunit(options.junitPath, {options.scriptPath, options.cartridge, run}, reason)) {
            err << "vexmor-run: cannot write the report '" << options.junitPath << "': " << reason
                << '\n';
        }
    }
    return status;
}

RunFault UnreadableInput(std::string what, std::string message) {
    return {0, std::move(what), "unreadable input", std::move(message)};
}

}  // namespace

// Later failures overwrite earlier statuses, so a file error in the outputs wins over a bad opcode
// or a failed expectation.
int RunCartridge(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
    SymbolTable symbols;
    if (!options.symbolsPath.empty()) {
        std::string reason;
        if (!ReadSymbolFile(options.symbolsPath, symbols, reason)) {
            return RefuseRun(
                options,
                {UnreadableInput("read the symbols",
                                 "cannot read symbols '" + options.symbolsPath + "': " + reason)},
                kExitFileError, err);
        }
        // A file of no labels is not what --symbols was given for: a wrong file.
        if (symbols.empty()) {
            return RefuseRun(
                options,
                {UnreadableInput("read the symbols", "no labels read from '" + options.symbolsPath +
                                                         "' (dasm -s writes one label a line)")},
                kExitFileError, err);
        }
    }
    Listing listing;
    if (!options.listingPath.empty()) {
        std::string reason;
        if (!ReadListingFile(options.listingPath, listing, reason)) {
            return RefuseRun(
                options,
                {UnreadableInput("read the listing",
                                 "cannot read listing '" + options.listingPath + "': " + reason)},
                kExitFileError, err);
        }
    }
    // ChoosePalette runs even without --palette, where the empty name picks the analyzer colours.
    PaletteEntries colours{};
    {
        std::string reason;
        if (!ChoosePalette(options.palette, colours, reason)) {
            return RefuseRun(
                options,
                {UnreadableInput("read the palette",
                                 "cannot read palette '" + options.palette + "': " + reason)},
                kExitFileError, err);
        }
    }
    SetPngColours(colours);
    // A script is read whole, and every faulty line reported, before anything runs.
    ParsedScript script;
    // A returned status means the script cannot run, and that status, not kExitFileError, becomes
    // the exit status.
    if (!options.scriptPath.empty()) {
        std::vector<RunFault> faults;
        if (const std::optional<int> status =
                LoadScript(options.scriptPath, symbols, options.symbolsPath, script, faults)) {
            return RefuseRun(options, faults, *status, err);
        }
    }

    ConditionTerms until;
    if (!options.until.empty()) {
        ParsedConditionTerms parsed = ParseConditionText(options.until, &symbols);
        // An empty term list means the text did not parse; this is a usage error, so it exits 2
        // with no JUnit report, unlike the input faults above.
        if (parsed.terms.empty()) {
            err << "vexmor-run: --until: " << parsed.error << "\nTry 'vexmor-run --help'.\n";
            return kExitUsage;
        }
        until = std::move(parsed.terms);
    }

    Labels labels(symbols, options.listingPath.empty() ? nullptr : &listing);

    PowerOnState();
    SetUndocumentedOpcodes(options.undocumented ? UndocumentedOpcodes::Run
                                                : UndocumentedOpcodes::Stop);
    const CartridgeLoad load = LoadCartridgeImage(options.cartridge, options.bankScheme);
    if (!load.loaded) {
        return RefuseRun(
            options,
            {UnreadableInput("load the cartridge",
                             "cannot read cartridge '" + options.cartridge + "': " + load.reason)},
            kExitFileError, err);
    }
    // A non-empty choice is a note from the loader: it is printed and the run goes on.
    if (!load.choice.empty()) err << "vexmor-run: " << load.choice << '\n';
    labels.TakeLoadedCartridge();

    // As the first Step after a load: reset, then the controls as the keyboard holds them.
    ResetMachine(AddressSpace);
    if (options.joystick) Controllers.joystick = *options.joystick;
    if (options.switches) Controllers.consoleSwitches = *options.switches;
    // Setting 0x00 stands for a held button.
    if (options.fire) Controllers.fireButton = 0x00;
    if (options.fire2) Controllers.fireButton2 = 0x00;
    if (options.probe) ArmProbe(Probe, options.probe->x, options.probe->y);

    // A bench count takes the place of --frames; for example, --frames 5 with a bench of 200 runs
    // 200 frames.
    const uint32_t frameCount = options.benchFrames.value_or(options.frames);
    Picture bitmap;
    FrameLog log;
    // Every frame is traced into the one record, which keeps the last.
    std::unique_ptr<InstructionTrace> trace;
    if (!options.tracePath.empty()) {
        trace = std::make_unique<InstructionTrace>();
        // The log hands each frame's instructions to the trace, which must outlive the run until
        // WriteTrace, so it is owned here.
        log.listener = trace.get();
    }
    // Reserving only spares reallocation; a script can still log a different number of frames.
    log.statuses.reserve(frameCount);
    log.lines.reserve(frameCount);
    std::optional<ScriptRun> scriptRun;
    // Timing starts after all setup, so the bench figure covers only the frames.
    const auto start = std::chrono::steady_clock::now();
    bool untilFailed = false;
    if (!options.scriptPath.empty()) {
        // A script takes precedence: --until and the frame count are not used when one is given.
        scriptRun = RunScript(script, options.scriptPath, bitmap, log, err);
    } else if (!until.empty()) {
        Debugger debugger;
        // An unmet condition counts as a failed expectation only when the frames did not end on a
        // bad opcode, which is reported below instead.
        if (!RunLoggedUntil(debugger, until, frameCount, bitmap, log) &&
            (log.statuses.empty() || log.statuses.back() != StatusBadOpcode)) {
            err << "vexmor-run: --until " << options.until << ": not met within " << frameCount
                << (frameCount == 1 ? " frame\n" : " frames\n");
            untilFailed = true;
        }
    } else {
        for (uint32_t frame = 0; frame < frameCount; ++frame) {
            // The opcode stays at PC, so every further frame would stop on it at once.
            if (RunLoggedFrame(bitmap, log) == StatusBadOpcode) break;
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    int exitStatus = kExitOk;
    std::string badOpcode;
    // Only the last status matters: every mode stops logging on a bad opcode, and Cpu.PC still
    // points at it.
    if (!log.statuses.empty() && log.statuses.back() == StatusBadOpcode) {
        badOpcode = BadOpcodeText(Cpu.PC);
        err << badOpcode << '\n';
        exitStatus = kExitBadOpcode;
    } else if ((scriptRun && scriptRun->Failures() > 0) || untilFailed) {
        exitStatus = kExitExpectationFailed;
    }
    // A PNG or read failure inside the script overrides the statuses above.
    if (scriptRun && (scriptRun->pngFailed || scriptRun->readFailed)) exitStatus = kExitFileError;
    if (scriptRun && !options.junitPath.empty()) {
        // The bad opcode becomes a fault at the script line where the frames ended, so the report
        // carries its text.
        if (!badOpcode.empty()) {
            const int line = scriptRun->badOpcodeLine;
            scriptRun->faults.push_back({line,
                                         "line " + std::to_string(line) + ": the frames ended",
                                         "bad opcode", badOpcode});
        }
        std::string reason;
        if (!WriteJunit(options.junitPath, {options.scriptPath, options.cartridge, *scriptRun},
                        reason)) {
            err << "vexmor-run: cannot write the report '" << options.junitPath << "': " << reason
                << '\n';
            // A report that cannot be written makes the run a file error, unlike in RefuseRun.
            exitStatus = kExitFileError;
        }
    }
    if (options.benchFrames) {
        // The rate uses the frames actually logged, which a bad opcode can cut short; zero elapsed
        // time prints 0.0 instead of dividing. For example, 500 frames in 2.000 s print 250.0
        // frames per second.
        const double seconds = elapsed.count();
        char line[128];
        std::snprintf(line, sizeof line, "%zu frames in %.3f s: %.1f frames per second\n",
                      log.statuses.size(), seconds,
                      seconds > 0 ? static_cast<double>(log.statuses.size()) / seconds : 0.0);
        out << line;
    }
    if (!options.pngPath.empty()) {
        std::string reason;
        if (!WritePng(bitmap, options.pngPath, reason)) {
            err << "vexmor-run: cannot write PNG '" << options.pngPath << "': " << reason << '\n';
            exitStatus = kExitFileError;
        }
    }
    if (trace) {
        std::string reason;
        // The trace holds only the last frame, since each frame overwrites the one record.
        if (!WriteTrace(*trace, labels, options.tracePath, reason)) {
            err << "vexmor-run: cannot write trace '" << options.tracePath << "': " << reason
                << '\n';
            exitStatus = kExitFileError;
        }
    }
    if (options.dump) {
        // The dump reads the page-zero mirror, not AddressSpace directly, unlike the JSON's
        // top-level "pageZero".
        for (const std::string& line : DumpPageZero(PageZeroMirror)) out << line << '\n';
    }
    if (options.json) {
        // The probe fires once per arming and disarms itself; an unarmed probe never fires.
        const bool captured = scriptRun ? scriptRun->probeCaptured
                                        : options.probe && Probe.probeColumn == kProbeDisarmed;
        const bool armed = options.probe.has_value() || scriptRun.has_value();
        out << StateJson(log, armed, captured, labels)
                   .toJson(QJsonDocument::Indented)
                   .toStdString();
    }
    // Standard output on a full device takes the bytes and fails only when they go out.
    if (!out.flush()) {
        // Data already written to out may be incomplete, so the run is marked a file error.
        err << "vexmor-run: cannot write the results to standard output\n";
        exitStatus = kExitFileError;
    }
    return exitStatus;
}

}  // namespace vexmor

/*
 * Parses a vexmor-run test script into commands before anything runs, one line at a time.
 * ParseScript strips each line's comment and blanks, then ParseCommand picks the verb and hands
 * the rest to a per-verb parser that fills one ScriptAction. A ScriptProgress, threaded through
 * every line, records what the good lines before the current one will have done: frames run, a
 * picture drawn, a probe armed. Checks that need one of these can therefore be refused while
 * parsing. Every faulty line yields one error and leaves the progress untouched; StatusName and
 * ObjectNames turn numbers back into the words scripts use.
 */
#include "runner/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "core/frame/frame.h"
#include "core/machine/machine.h"
#include "frontend/probe_view.h"
#include "runner/text_fields.h"

namespace vexmor {

namespace {

// A fault of one line, fit for "FILE:LINE: <problem>".
using Problem = std::optional<std::string>;

// The labels that expect cpu.pc may name, and the file they came from.
struct ScriptLabels {
    // Held by reference, so the table must outlive each parse that uses it; cpu.pc values and
    // until conditions are looked up here.
    const SymbolTable& symbols;
    // Only used in error messages; empty means the table's file has no name to report.
    std::string_view file;
};

std::string_view Trimmed(std::string_view text) {
    // Carriage returns count as blanks, so lines of a CRLF file parse like LF ones.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The first word of text, and text after it with its leading blanks gone.
std::string_view TakeWord(std::string_view& text) {
    // Words end at a space or tab only; a carriage return inside a word has already been trimmed
    // away at the line's end.
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    const std::string_view word = text.substr(0, end);
    text = Trimmed(text.substr(end));
    return word;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    // Each TakeWord leaves text trimmed, so the loop ends exactly when no word is left; blank text
    // gives an empty vector.
    for (text = Trimmed(text); !text.empty();) words.push_back(TakeWord(text));
    return words;
}

// Where the line's comment starts: the first # outside double quotes (npos when none).
std::size_t CommentStart(std::string_view line) {
    // Each double quote flips the state, so in png "a#b.png" # note the first # is part of the
    // name and the second starts the comment.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return i;
    }
    return std::string_view::npos;
}

// A file name: the rest of the line, or the text between double quotes, which may hold # and
// blanks at either end.
Problem ParseFileName(std::string_view rest, std::string_view what, std::string& path) {
    // rest arrives trimmed, so an opening quote can only be its first character.
    if (!rest.empty() && rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) return std::string(what) + ": no closing quote";
        // Only blanks may follow the closing quote; "x.png" y is refused rather than silently
        // dropping y.
        const std::string_view after = Trimmed(rest.substr(close + 1));
        if (!after.empty()) {
            return std::string(what) + ": unexpected " + Quoted(after) + " after the file name";
        }
        // The quotes are dropped and any blanks between them kept; "" leaves nothing and falls to
        // the no-name error below.
        rest = rest.substr(1, close - 1);
    }
    if (rest.empty()) return std::string(what) + ": no file name";
    // Unquoted, the whole rest is the name, inner blanks included.
    path = rest;
    return std::nullopt;
}

bool SameLetters(std::string_view a, std::string_view b) {
    // The four-iterator std::equal also requires equal lengths, so "Ball" matches "ball" but not
    // "balls".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Exactly `digits` hexadecimal digits, either case.
Problem ParseHex(std::string_view text, std::size_t digits, std::string_view what,
                 uint32_t& result) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes either letter case and no 0x prefix or sign, so "0x12" stops at x and is
    // refused.
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    // The digit count is enforced separately from the parse: "3" for a byte is refused although it
    // parses, so values are always written full width, e.g. 03.
    if (text.size() != digits || stop != end || error != std::errc{}) {
        // The message names only two or four, the widths callers pass.
        const char* count = digits == 2 ? "two" : "four";
        return std::string(what) + ": " + Quoted(text) + " is not " + count + " hexadecimal digits";
    }
    result = value;
    return std::nullopt;
}

Problem ParseByte(std::string_view text, std::string_view what, uint8_t& result) {
    uint32_t value = 0;
    if (Problem p = ParseHex(text, 2, what, value)) return p;
    // Two hex digits never exceed FF, so the narrowing loses nothing.
    result = static_cast<uint8_t>(value);
    return std::nullopt;
}

Problem ParsePoint(std::string_view text, std::string_view what, PicturePoint& result) {
    // Splits at the first comma; "12,34" gives X from "12" and Y from "34", each range-checked
    // against the picture's size, so later reads at the point stay inside the picture.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::string(what) + ": " + Quoted(text) + " is not X,Y";
    uint32_t x = 0;
    uint32_t y = 0;
    if (Problem p = ParseDecimal(text.substr(0, comma), 0, kPictureWidth - 1,
                                 std::string(what) + " X", x)) {
        return p;
    }
    if (Problem p = ParseDecimal(text.substr(comma + 1), 0, kPictureHeight - 1,
                                 std::string(what) + " Y", y)) {
        return p;
    }
    result = PicturePoint{static_cast<int>(x), static_cast<int>(y)};
    return std::nullopt;
}

// "name[inside]": the text between the brackets, or nothing when word is not of that form.
std::optional<std::string_view> Indexed(std::string_view word, std::string_view name) {
    // At least the name plus both brackets is needed; "ram[84]" for name "ram" passes and yields
    // "84", while "ram[]" yields an empty inside that the caller rejects.
    if (word.size() < name.size() + 2 || word.substr(0, name.size()) != name ||
        word[name.size()] != '[' || word.back() != ']') {
        return std::nullopt;
    }
    return word.substr(name.size() + 1, word.size() - name.size() - 2);
}

struct StatusNameRow {
    std::string_view name;
    RunStatus status;
};
// Maps script words to frame statuses; status 0 is written full. StatusName searches the same
// table backwards, so both directions stay in step.
constexpr std::array<StatusNameRow, 4> kStatusNames = {{
    {"full", 0},
    {"brk", StatusBrk},
    {"bad-opcode", StatusBadOpcode},
    {"vsync", StatusVsync},
}};

// The check boxes' captions as one word each: "Player 0" is Player0.
std::string ObjectName(std::size_t box) {
    // ObjectCaptions is indexed by the bit number used in object masks, so box is both the caption
    // index and the mask bit.
    std::string name = ObjectCaptions[box];
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

struct SubjectRow {
    std::string_view name;
    Subject subject;
};
// Names matched exactly and case-sensitively; subjects that take an argument in brackets, and
// picture, are handled before this table is searched.
constexpr std::array<SubjectRow, 12> kPlainSubjects = {{
    {"cpu.pc", Subject::CpuPc},
    {"cpu.a", Subject::CpuA},
    {"cpu.x", Subject::CpuX},
    {"cpu.y", Subject::CpuY},
    {"cpu.s", Subject::CpuS},
    {"cpu.p", Subject::CpuP},
    {"lines", Subject::Lines},
    {"beam.line", Subject::BeamOnLine},
    {"beam.cycle", Subject::BeamAtCycle},
    {"status", Subject::Status},
    {"probe.objects", Subject::ProbeObjects},
    {"probe.color", Subject::ProbeColour},
}};

struct ComparisonRow {
    std::string_view text;
    Comparison comparison;
};
// Looked up by exact text; since words are split at blanks, "= =" or "=<" never match.
constexpr std::array<ComparisonRow, 6> kComparisons = {{
    {"==", Comparison::Equal},
    {"!=", Comparison::NotEqual},
    {"<", Comparison::Less},
    {">", Comparison::Greater},
    {"<=", Comparison::LessOrEqual},
    {">=", Comparison::GreaterOrEqual},
}};

// The subjects for which only == and != make sense; ParseExpect refuses ordered comparisons on
// them.
bool IsOrdered(Subject subject) {
    return subject != Subject::Status && subject != Subject::ProbeObjects &&
           subject != Subject::Picture;
}

// What the lines before the current one have done, for the checks that need a frame or a
// probe behind them.
struct ScriptProgress {
    // Set by frames and press only, since an until may stop before any frame has ended.
    bool frameRun = false;
    bool pictureDrawn = false;  // a frame ran, or an until drew part of one
    int probeLine = 0;          // the last probe command's line, 0 if none
    // Cleared by probe and set by the next frames or press, so a probe result is asked for only
    // after the frame that fires it.
    bool frameSinceProbe = false;
};

Problem ParseSubject(std::string_view word, ExpectCommand& expect) {
    if (const auto inside = Indexed(word, "ram")) {
        uint32_t address = 0;
        const char* end = inside->data() + inside->size();
        // result_out_of_range is let through here so that an over-long hex address gets the range
        // message below, not the not-hexadecimal one.
        const auto [stop, error] = std::from_chars(inside->data(), end, address, 16);
        if (inside->empty() || stop != end ||
            (error != std::errc{} && error != std::errc::result_out_of_range)) {
            return "expect: " + Quoted(*inside) + " is not a hexadecimal address";
        }
        // Only page zero, 00 to FF, is addressable, so the cast below cannot lose bits.
        if (error == std::errc::result_out_of_range || address > 0xFF) {
            return "expect: address " + std::string(*inside) +
                   " is out of range (00 to FF: page zero)";
        }
        expect.subject = Subject::Ram;
        expect.address = static_cast<uint8_t>(address);
        return std::nullopt;
    }
    if (const auto inside = Indexed(word, "pixel")) {
        expect.subject = Subject::Pixel;
        // The subject is set before the point is parsed, so a bad point still leaves Pixel as the
        // subject while returning its problem.
        return ParsePoint(*inside, "expect pixel", expect.point);
    }
    if (word == "picture") {
        expect.subject = Subject::Picture;
        return std::nullopt;
    }
    for (const SubjectRow& row : kPlainSubjects) {
        if (word == row.name) {
            expect.subject = row.subject;
            return std::nullopt;
        }
    }
    return "expect: unknown subject " + Quoted(word) +
           " (ram[HH], cpu.pc, cpu.a, cpu.x, cpu.y, cpu.s, cpu.p, lines, beam.line, beam.cycle, "
           "status, "
           "probe.objects, probe.color, pixel[X,Y], picture)";
}

// A lone none means an empty mask; none among other names is treated as an unknown object.
Problem ParseObjects(const std::vector<std::string_view>& names, uint32_t& mask) {
    mask = 0;
    if (names.size() == 1 && SameLetters(names[0], "none")) return std::nullopt;
    for (std::string_view name : names) {
        std::size_t box = 0;
        while (box < ObjectCaptions.size() && !SameLetters(name, ObjectName(box))) ++box;
        if (box == ObjectCaptions.size()) {
            return "expect probe.objects: unknown object " + Quoted(name) +
                   " (Playfield, Ball, Player0, Missile0, Player1, Missile1, or none)";
        }
        // The mask holds exactly the named objects, and the check compares it whole, so
        // probe.objects == Ball fails when Ball and Playfield were both seen.
        mask |= 1u << box;
    }
    return std::nullopt;
}

Problem ParseValue(std::string_view rest, std::string_view subject, const ScriptLabels& labels,
                   ExpectCommand& expect) {
    const std::string what = "expect " + std::string(subject);
    // Picture takes the raw rest, so a quoted file name keeps its blanks and # signs.
    if (expect.subject == Subject::Picture) return ParseFileName(rest, what, expect.path);
    const std::vector<std::string_view> words = Words(rest);
    // Objects take every remaining word; every other subject takes exactly one.
    if (expect.subject == Subject::ProbeObjects) return ParseObjects(words, expect.value);
    if (words.size() > 1) return what + ": unexpected " + Quoted(words[1]) + " after the value";
    // rest is non-empty and trimmed when ParseExpect calls this, so there is always a first word.
    const std::string_view word = words[0];
    switch (expect.subject) {
        case Subject::CpuPc: {
            // A label is tried before hex digits, so a label spelled like four hex digits wins
            // over the number.
            if (const auto label = labels.symbols.find(word); label != labels.symbols.end()) {
                expect.value = label->second;
                return std::nullopt;
            }
            const Problem notHex = ParseHex(word, 4, "expect cpu.pc", expect.value);
            if (!notHex) return std::nullopt;
            // The three messages differ by what was available: no labels at all, labels from an
            // unnamed source, or a named file that lacks this one.
            if (labels.symbols.empty()) return *notHex + " (labels need --symbols)";
            if (labels.file.empty()) {
                return "expect cpu.pc: " + Quoted(word) +
                       " is neither a label nor four hexadecimal digits";
            }
            return "expect cpu.pc: no label " + Quoted(word) + " in " + Quoted(labels.file) +
                   ", and it is not four hexadecimal digits";
        }
        case Subject::Lines:
        // lines and beam.line allow 0 to kFrameLines; beam.cycle allows 0 to 255, all decimal.
        case Subject::BeamOnLine: return ParseDecimal(word, 0, kFrameLines, what, expect.value);
        case Subject::BeamAtCycle: return ParseDecimal(word, 0, 255, what, expect.value);
        case Subject::Status:
            for (const StatusNameRow& row : kStatusNames) {
                if (SameLetters(word, row.name)) {
                    expect.value = row.status;
                    return std::nullopt;
                }
            }
            return what + ": unknown status " + Quoted(word) + " (full, brk, bad-opcode, vsync)";
        // Ram, the CPU registers other than pc, probe.color and pixel all take two hex digits.
        default: return ParseHex(word, 2, what, expect.value);
    }
}

Problem ParseExpect(std::string_view rest, const ScriptLabels& labels,
                    const ScriptProgress& progress, ExpectCommand& expect) {
    // The report text is rebuilt from the words with single spaces, so ram[84]   ==  03 is
    // reported as ram[84] == 03.
    expect.text.clear();
    for (std::string_view word : Words(rest)) {
        if (!expect.text.empty()) expect.text.push_back(' ');
        expect.text.append(word);
    }
    const std::string_view subject = TakeWord(rest);
    // rest is consumed word by word from here: subject, comparison, then the value text.
    if (subject.empty()) return "expect: what? (for instance: expect ram[84] == 03)";
    if (Problem p = ParseSubject(subject, expect)) return p;

    const std::string_view operation = TakeWord(rest);
    const auto row = std::find_if(kComparisons.begin(), kComparisons.end(),
                                  [&](const ComparisonRow& r) { return r.text == operation; });
    // Checked before the table miss so that a missing comparison gets its own message; find_if on
    // an empty word simply finds nothing.
    if (operation.empty()) return "expect " + std::string(subject) + ": no comparison";
    if (row == kComparisons.end()) {
        return "expect " + std::string(subject) + ": unknown comparison " + Quoted(operation) +
               " (==, !=, <, >, <=, >=)";
    }
    expect.comparison = row->comparison;
    if (!IsOrdered(expect.subject) && expect.comparison != Comparison::Equal &&
        expect.comparison != Comparison::NotEqual) {
        return "expect " + std::string(subject) + ": only == and != compare it";
    }
    if (rest.empty())
        return "expect " + std::string(subject) + ": no value after " + Quoted(operation);
    if (Problem p = ParseValue(rest, subject, labels, expect)) return p;

    // What the expectation looks at must exist when the script comes to it.
    switch (expect.subject) {
        case Subject::Lines:
        case Subject::Status:
            if (!progress.frameRun)
                return "expect " + std::string(subject) + ": no frame has run yet";
            break;
        case Subject::Pixel:
        case Subject::Picture:
            // Pixel and picture need only a drawn picture, which an until alone provides.
            if (!progress.pictureDrawn)
                return "expect " + std::string(subject) + ": no frame has run yet";
            break;
        case Subject::ProbeObjects:
        case Subject::ProbeColour:
            if (progress.probeLine == 0) {
                return "expect " + std::string(subject) + ": no probe before this line";
            }
            if (!progress.frameSinceProbe) {
                return "expect " + std::string(subject) +
                       ": no frame has run since the probe on line " +
                       std::to_string(progress.probeLine);
            }
            break;
        default: break;
    }
    return std::nullopt;
}

Problem ParseHold(const std::vector<std::string_view>& args, HoldCommand& hold) {
    if (args.empty()) return "hold: what? (joystick=HH, switches=HH, fire or fire2)";
    // Each argument sets its own field and later ones win, so hold joystick=EF joystick=DF holds
    // DF; fields not named stay empty and keep their bytes when run.
    for (std::string_view arg : args) {
        uint8_t byte = 0;
        if (arg == "fire") {
            // A fire button reads 0 while held, so holding sets it to 00.
            hold.fire = 0x00;
        } else if (arg == "fire2") {
            hold.fire2 = 0x00;
        } else if (arg.substr(0, 9) == "joystick=") {
            if (Problem p = ParseByte(arg.substr(9), "hold joystick", byte)) return p;
            hold.joystick = byte;
        } else if (arg.substr(0, 9) == "switches=") {
            if (Problem p = ParseByte(arg.substr(9), "hold switches", byte)) return p;
            hold.switches = byte;
        } else {
            return "hold: unknown input " + Quoted(arg) +
                   " (joystick=HH, switches=HH, fire or fire2)";
        }
    }
    return std::nullopt;
}

// What "nothing held" means for each control: the bytes that reset leaves.
constexpr uint8_t kJoystickReleased = 0xFF;
constexpr uint8_t kSwitchesReleased = 0x0F;
constexpr uint8_t kFireReleased = 0x80;

Problem ParseRelease(const std::vector<std::string_view>& args, HoldCommand& release) {
    if (args.empty()) {
        // release with no arguments restores all four controls at once.
        release = {kJoystickReleased, kSwitchesReleased, kFireReleased, kFireReleased};
        return std::nullopt;
    }
    for (std::string_view arg : args) {
        if (arg == "fire") {
            release.fire = kFireReleased;
        } else if (arg == "fire2") {
            release.fire2 = kFireReleased;
        } else if (arg == "joystick") {
            release.joystick = kJoystickReleased;
        } else if (arg == "switches") {
            release.switches = kSwitchesReleased;
        } else {
            return "release: unknown input " + Quoted(arg) +
                   " (joystick, switches, fire, fire2, or nothing for all)";
        }
    }
    return std::nullopt;
}

Problem ParsePress(const std::vector<std::string_view>& args, PressCommand& press) {
    if (args.size() != 2)
        return std::string("press: BUTTON N (reset, select, fire or fire2, then frames)");
    if (args[0] == "reset") {
        press.button = Button::Reset;
    } else if (args[0] == "select") {
        press.button = Button::Select;
    } else if (args[0] == "fire") {
        press.button = Button::Fire;
    } else if (args[0] == "fire2") {
        press.button = Button::Fire2;
    } else {
        return "press: unknown button " + Quoted(args[0]) + " (reset, select, fire or fire2)";
    }
    // At least one frame, so a press always runs a frame while the button is down.
    return ParseDecimal(args[1], 1, kMaxRunnerFrames, "press " + std::string(args[0]),
                        press.frames);
}

// until CONDITION [within N frames]
Problem ParseUntil(std::string_view rest, const ScriptLabels& labels, UntilCommand& until) {
    std::vector<std::string_view> words = Words(rest);
    until.text = "until";
    // The report text keeps the within part, e.g. until write COLUBK within 2 frames.
    for (std::string_view word : words) until.text.append(" ").append(word);
    const std::size_t n = words.size();
    // within N frames is recognised only as the last three words; frame is accepted for N of 1.
    // Otherwise the default kUntilFrames stays.
    if (n >= 3 && words[n - 3] == "within" &&
        (words[n - 1] == "frames" || words[n - 1] == "frame")) {
        if (Problem p =
                ParseDecimal(words[n - 2], 1, kMaxRunnerFrames, "until within", until.frames))
            return p;
        // Drops the within part so only the condition words remain.
        words.resize(n - 3);
    }
    if (words.empty())
        return std::string("until: what? (for instance: until write COLUBK within 2 frames)");
    std::string condition;
    // Words are rejoined with single spaces, with a trailing one, for the condition parser.
    for (std::string_view word : words) condition.append(word).append(" ");
    const ParsedConditionTerms parsed = ParseConditionText(condition, &labels.symbols);
    // An empty term list is taken as the parser's refusal, and its error text is passed on.
    if (parsed.terms.empty()) return "until: " + parsed.error;
    until.terms = parsed.terms;
    return std::nullopt;
}

// One line without its comment, not blank.
Problem ParseCommand(std::string_view text, const ScriptLabels& labels, ScriptProgress& progress,
                     int line, ScriptAction& action) {
    std::string_view rest = text;
    const std::string_view verb = TakeWord(rest);
    // args is worked out for every verb, but png and until use the raw rest instead so quoting and
    // spacing reach their own parsers.
    const std::vector<std::string_view> args = Words(rest);
    if (verb == "frames") {
        RunFramesCommand frames;
        if (args.size() != 1) return std::string("frames: N (the number of frames to run)");
        if (Problem p = ParseDecimal(args[0], 1, kMaxRunnerFrames, "frames", frames.count))
            return p;
        action = frames;
    } else if (verb == "hold") {
        HoldCommand hold;
        if (Problem p = ParseHold(args, hold)) return p;
        action = hold;
    } else if (verb == "release") {
        HoldCommand release;
        if (Problem p = ParseRelease(args, release)) return p;
        action = release;
    } else if (verb == "press") {
        PressCommand press;
        if (Problem p = ParsePress(args, press)) return p;
        action = press;
    } else if (verb == "png") {
        PngCommand png;
        if (Problem p = ParseFileName(rest, "png", png.path)) return p;
        // The file name is parsed first, so a bad name is reported even when no frame has run yet.
        if (!progress.pictureDrawn) return std::string("png: no frame has run yet");
        action = png;
    } else if (verb == "probe") {
        ProbeCommand probe;
        if (args.size() != 1) return std::string("probe: X,Y (a point of the picture)");
        if (Problem p = ParsePoint(args[0], "probe", probe.point)) return p;
        action = probe;
    } else if (verb == "until") {
        UntilCommand until;
        if (Problem p = ParseUntil(rest, labels, until)) return p;
        action = until;
    } else if (verb == "expect") {
        ExpectCommand expect;
        if (Problem p = ParseExpect(rest, labels, progress, expect)) return p;
        action = expect;
    } else {
        return "unknown command " + Quoted(verb) +
               " (frames, hold, release, press, png, probe, expect, until)";
    }

    // Only reached for a good line, so a faulty frames line does not count as a frame for the
    // checks on later lines.
    if (std::holds_alternative<RunFramesCommand>(action) ||
        std::holds_alternative<PressCommand>(action)) {
        progress.frameRun = true;
        progress.pictureDrawn = true;
        progress.frameSinceProbe = true;
    } else if (std::holds_alternative<UntilCommand>(action)) {
        // An until draws at least part of a picture but may stop mid-frame, so it neither counts
        // as a full frame nor completes a probe's frame.
        progress.pictureDrawn = true;
    } else if (std::holds_alternative<ProbeCommand>(action)) {
        progress.probeLine = line;
        // A new probe makes any earlier frame irrelevant to its expectations.
        progress.frameSinceProbe = false;
    }
    return std::nullopt;
}

}  // namespace

ParsedScript ParseScript(std::string_view text, const SymbolTable& symbols,
                         std::string_view symbolFile) {
    const ScriptLabels labels{symbols, symbolFile};
    ParsedScript script;
    // A byte-order mark, as some editors put before UTF-8 text, is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Only a mark at the very start of the text is skipped; line numbering still begins at 1 on
    // that line.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    ScriptProgress progress;
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t newline = text.find('\n');
        // substr with npos takes the last line whole when the text does not end in a newline.
        std::string_view content = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // With no comment, CommentStart gives npos and the whole line is kept; blank and
        // comment-only lines are skipped but still counted.
        content = Trimmed(content.substr(0, CommentStart(content)));
        if (content.empty()) continue;
        ScriptAction action;
        // A faulty line adds an error and no command, and parsing carries on so every fault is
        // found in one pass.
        if (Problem p = ParseCommand(content, labels, progress, line, action)) {
            script.errors.push_back({line, *p});
        } else {
            script.commands.push_back({line, std::move(action)});
        }
    }
    return script;
}

std::string StatusName(uint32_t status) {
    for (const StatusNameRow& row : kStatusNames) {
        if (row.status == status) return std::string(row.name);
    }
    // Statuses not in the table, such as combinations of flags, print as their decimal number.
    return std::to_string(status);
}

std::string ObjectNames(uint32_t objects) {
    std::string names;
    for (std::size_t box = 0; box < ObjectCaptions.size(); ++box) {
        if (!ObjectCaptured(static_cast<uint8_t>(objects), box)) continue;
        if (!names.empty()) names.push_back(' ');
        names += ObjectName(box);
    }
    // Names are joined by single spaces in caption order, with none for an empty mask, the same
    // words ParseObjects accepts.
    return names.empty() ? "none" : names;
}

}  // namespace vexmor

#include "runner/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

#include "runner/text_fields.h"

namespace vexmor {

namespace {

// A problem with one argument, fit for "vexmor-run: <problem>".
using Problem = std::optional<std::string>;

Problem ParseHexByte(std::string_view text, std::string_view what, std::optional<uint8_t>& result) {
    uint8_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    if (text.size() != 2 || stop != end || error != std::errc{}) {
        return std::string(what) + ": " + Quoted(text) + " is not two hexadecimal digits";
    }
    result = value;
    return std::nullopt;
}

Problem ParsePoint(std::string_view text, std::optional<PicturePoint>& result) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return "--probe: " + Quoted(text) + " is not X,Y";
    uint32_t x = 0;
    uint32_t y = 0;
    if (Problem p = ParseDecimal(text.substr(0, comma), 0, 319, "--probe X", x)) return p;
    if (Problem p = ParseDecimal(text.substr(comma + 1), 0, 299, "--probe Y", y)) return p;
    result = PicturePoint{static_cast<int>(x), static_cast<int>(y)};
    return std::nullopt;
}

// The machine as the window's Machine menu sets it up.
Problem ChooseUndocumented(RunnerOptions& options) {
    options.undocumented = true;
    return std::nullopt;
}

Problem ChooseBankScheme(std::string_view name, RunnerOptions& options) {
    if (!BankSchemeFromName(name, options.bankScheme)) {
        return "--bank-scheme: " + Quoted(name) +
               " is not a scheme (auto, 2K, 4K, F8, F8SC, E0, F6, F6SC, F4, F4SC, 3F)";
    }
    return std::nullopt;
}

struct OptionRule {
    std::string_view name;
    bool takesValue;
    // Stores what the option says into the options, or says what is wrong with its value.
    Problem (*apply)(std::string_view value, RunnerOptions& options);
};

constexpr std::array<OptionRule, 19> kOptionRules = {{
    {"--frames", true,
     [](std::string_view v, RunnerOptions& o) {
         return ParseDecimal(v, 1, kMaxRunnerFrames, "--frames", o.frames);
     }},
    {"--probe", true, [](std::string_view v, RunnerOptions& o) { return ParsePoint(v, o.probe); }},
    {"--joystick", true,
     [](std::string_view v, RunnerOptions& o) {
         return ParseHexByte(v, "--joystick", o.joystick);
     }},
    {"--switches", true,
     [](std::string_view v, RunnerOptions& o) {
         return ParseHexByte(v, "--switches", o.switches);
     }},
    {"--fire", false,
     [](std::string_view, RunnerOptions& o) -> Problem {
         o.fire = true;
         return std::nullopt;
     }},
    {"--fire2", false,
     [](std::string_view, RunnerOptions& o) -> Problem {
         o.fire2 = true;
         return std::nullopt;
     }},
    {"--png", true,
     [](std::string_view v, RunnerOptions& o) -> Problem {
         o.pngPath = v;
         return std::nullopt;
     }},
    {"--palette", true,
     [](std::string_view v, RunnerOptions& o) -> Problem {
         o.palette = v;
         return std::nullopt;
     }},
    {"--dump", false,
     [](std::string_view, RunnerOptions& o) -> Problem {
         o.dump = true;
         return std::nullopt;
     }},
    {"--json", false,
     [](std::string_view, RunnerOptions& o) -> Problem {
         o.json = true;
         return std::nullopt;
     }},
    {"--bench", true,
     [](std::string_view v, RunnerOptions& o) -> Problem {
         uint32_t frames = 0;
         if (Problem p = ParseDecimal(v, 1, kMaxRunnerFrames, "--bench", frames)) return p;
         o.benchFrames = frames;
         return std::nullopt;
     }},
    {"--script", true,
     [](std::string_view v, RunnerOptions& o) -> Problem {
         o.scriptPath = v;
         return std::nullopt;
     }},
    {"--junit", true,
     [](std::string_view v, RunnerOptions& o) -> Problem {
         o.junitPath = v;
         return std::nullopt;
     }},
    {"--trace", true,
     [](std::string_view v, RunnerOptions& o) -> Problem {
         o.tracePath = v;
         return std::nullopt;
     }},
    {"--symbols", true,
     [](std::string_view v, RunnerOptions& o) -> Problem {
         o.symbolsPath = v;
         return std::nullopt;
     }},
    {"--listing", true,
     [](std::string_view v, RunnerOptions& o) -> Problem {
         o.listingPath = v;
         return std::nullopt;
     }},
    {"--undocumented", false,
     [](std::string_view, RunnerOptions& o) { return ChooseUndocumented(o); }},
    {"--bank-scheme", true, ChooseBankScheme},
    {"--until", true,
     [](std::string_view v, RunnerOptions& o) -> Problem {
         o.until = v;
         return std::nullopt;
     }},
}};

ParsedArguments Failure(std::string error) {
    ParsedArguments parsed;
    parsed.outcome = ParseOutcome::Error;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    RunnerOptions& options = parsed.options;
    std::vector<std::string> cartridges;
    bool framesGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            cartridges.emplace_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (word == "-h" || word == "--help") {
            parsed.outcome = ParseOutcome::Help;
            return parsed;
        }
        // Both "--frames 5" and "--frames=5".
        const std::size_t equals = word.find('=');
        const std::string_view name = word.substr(0, equals);
        const auto rule = std::find_if(kOptionRules.begin(), kOptionRules.end(),
                                       [&](const OptionRule& r) { return r.name == name; });
        if (rule == kOptionRules.end()) return Failure("unknown option " + Quoted(name));
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!rule->takesValue) return Failure(std::string(name) + " takes no value");
            value = word.substr(equals + 1);
        } else if (rule->takesValue) {
            // A following option word is not taken as the value: "--png --json" lacks a file.
            if (i + 1 == args.size() || args[i + 1].rfind("--", 0) == 0) {
                return Failure(std::string(name) + " needs a value");
            }
            value = args[++i];
        }
        if (rule->takesValue && value.empty()) return Failure(std::string(name) + " needs a value");
        if (Problem p = rule->apply(value, options)) return Failure(*p);
        if (name == "--frames") framesGiven = true;
    }
    if (cartridges.empty()) return Failure("no cartridge given");
    if (cartridges.size() > 1) {
        return Failure("more than one cartridge given: " + Quoted(cartridges[0]) + " and " +
                       Quoted(cartridges[1]));
    }
    if (!options.junitPath.empty() && options.scriptPath.empty()) {
        return Failure("--junit reports the expectations of a script: give --script too");
    }
    if (!options.scriptPath.empty() && (framesGiven || options.probe || options.benchFrames)) {
        return Failure(
            "--script runs the frames and arms the probe itself: leave out --frames, --probe and "
            "--bench");
    }
    if (!options.until.empty() && (!options.scriptPath.empty() || options.benchFrames)) {
        return Failure("--until runs the frames until it holds: leave out --script and --bench");
    }
    if (!options.until.empty() && !framesGiven) options.frames = kUntilDefaultFrames;
    if (options.benchFrames && (framesGiven || options.json)) {
        return Failure(
            "--bench sets the frame count and prints the rate: leave out --frames and --json");
    }
    options.cartridge = cartridges[0];
    parsed.outcome = ParseOutcome::Run;
    return parsed;
}

std::string UsageText() {
    return R"(Usage: vexmor-run [options] CARTRIDGE

Loads CARTRIDGE (a raw image of 2 KB to 512 KB) as the window's File, Load does,
resets the machine and runs frames as Step does after a load, then writes
what the options ask for. A file shorter than 2 KB loads too: its bytes go to
1000h on and the rest of 1000h-1FFFh reads 00 (nothing of an earlier image
survives), so its reset vector at 1FFCh-1FFDh is 0000 unless the file reaches
it. Only regular files are read, none larger than its bound: 512 KB for the
cartridge, 1 MB for a script or a picture, 4 MB for a symbol file; a FIFO, a
device or a larger file is refused with a message.

Options:
  --frames N     run N frames (1 to 1000000; default 1)
  --probe X,Y    before the first frame, arm the beam probe as a click on the
                 window's picture at X,Y does (X 0-319, Y 0-299: it fires at
                 emulated pixel X/2 of picture row Y)
  --joystick HH  the joystick byte that SWCHA reads, two hex digits
                 (D7 right, D6 left, D5 down, D4 up; 0 = held; default FF)
  --switches HH  the console switches byte that SWCHB reads, two hex digits
                 (D0 reset, D1 select, 0 = held; D3 colour; default 0F)
  --fire         hold the fire button (INPT4 reads 00)
  --fire2        hold the second joystick's fire button (INPT5 reads 00); the
                 second joystick is SWCHA D3-D0 of --joystick, the difficulty
                 switches SWCHB D6 (left) and D7 (right) of --switches
  --png FILE     after the last frame, write the picture as a 320x300 PNG with
                 8-bit palette indices: a pixel's index is the colour byte the
                 game wrote, and palette entry n is NTSC colour n/2
  --palette NAME the colours of the PNG's palette entries: analyzer (default,
                 the window's own), ntsc (the console's) or a palette file
                 (.pal: 256 entries of red, green, blue and a spare byte); the
                 indices stay the colour bytes
  --dump         print the page-zero dump of the probe's snapshot, as the
                 window's dump shows it (83 lines; all zero when the probe
                 did not fire)
  --json         print the state after the run as one JSON object:
                   frames         status of each frame (0 full length, 1 BRK,
                                  2 bad opcode, 4 VSYNC)
                   lines          the lines each frame took
                   cpu            A, X, Y, P, S and PC (all 16 bits)
                   lineCycleCount, beamLine, collisionWord
                   pageZero       address space 00h-FFh, 512 hex digits
                   riot           count, interval (1, 8, 64 or 1024),
                                  interruptFlag (the byte at 285h)
                   cartridge      scheme, bank (the bank shown at 1000h), size;
                                  banks (each segment's bank: E0's four
                                  slices, the two halves of 3F, 3E, E7 and
                                  CV), ramPages (the page each RAM window
                                  shows, null when hidden)
                   probe          captured (true once the probe fired),
                                  objects (0 before any capture; bits 1
                                  playfield, 2 ball, 4 player 0, 8 missile 0,
                                  16 player 1, 32 missile 1), pageZero (the
                                  snapshot, 512 hex digits), registers (each
                                  register that decides a pixel: value and
                                  the last store to it, pc, label, line,
                                  cycle, framesAgo; pc null if never
                                  written), explain (for each of the six
                                  objects: drawn, visible, reason)
  --until CONDITION
                 run frames until CONDITION holds, at most the --frames count
                 (default 1000 with --until), and stop right after the
                 instruction that meets it, in the middle of its frame; the
                 outputs then show the machine there (the PNG the frame drawn
                 up to the beam over the frame before). CONDITION is one or
                 more of these joined by "and":
                   at ADDRESS|LABEL     an instruction there ("at 1:F012" in
                                        bank 1 of a bank-switched image)
                   write REGISTER [HH]  a store to a TIA or RIOT register
                   write RAM [HH]       a store to RAM (80-FF or a label)
                   change RAM           a RAM byte changes
                   read REGISTER        a load from INTIM, CXP0FB, INPT4...
                   collision LATCH [D7|D6]
                                        a collision latch bit becomes set
                   line N [R=HH]        the first instruction on line N (299
                                        the top), with A, X, Y, S or P = HH
                 Not met, the run ends with status 4
  --bench N      run N frames as fast as possible and print frames per second
                 (in place of --frames; not with --json)
  --script FILE  run the commands of FILE (in place of --frames and --probe);
                 one a line, # starts a comment:
                   frames N               run N frames
                   hold joystick=HH, hold switches=HH, hold fire, hold fire2
                                          the controls for the frames that follow
                   release [joystick|switches|fire|fire2]
                                          let go of one control, or of all
                   press reset|select|fire|fire2 N
                                          hold the button for N frames, then let go
                   png FILE               the last frame's picture, as --png
                   probe X,Y              arm the probe for the next frame
                   expect SUBJECT OP VALUE
                                          check the state after the last frame:
                     ram[HH] (page zero), cpu.pc (four hex digits or a label),
                     cpu.a, cpu.x, cpu.y, cpu.s, cpu.p, probe.color and
                     pixel[X,Y] (two hex digits), lines (decimal: the lines the
                     last frame took), beam.line and beam.cycle (decimal: the
                     beam's line, 299 the top, and the cycle of it at which the
                     last instruction ended), with ==, !=, <, >, <= or >=;
                     status (full, brk, bad-opcode or vsync), probe.objects
                     (Playfield Ball Player0 Missile0 Player1 Missile1, or
                     none: exactly these) and picture (a PNG that png wrote),
                     with == or !=
                   until CONDITION [within N frames]
                                          run until CONDITION (as --until; N
                                          1000 if not given) holds; the
                                          expectations after it read the machine
                                          right after the instruction that met
                                          it, and frames N continues from there;
                                          not met, it fails as an expectation
                 Faulty lines are reported as FILE:LINE and nothing runs; each
                 expectation that fails prints "FILE:LINE: expected ..., got ..."
  --junit FILE   with --script, write the expectations as a JUnit XML report
  --undocumented run the stable undocumented opcodes of the NMOS 6502 as the
                 chip does (default: stop on them as bad opcodes, as the window's
                 Machine menu does until "run" is chosen)
  --bank-scheme NAME
                 how the image shows in the cartridge area: auto (default:
                 from its size and content), 2K, 4K, CV, F8, F8SC, E0, FE, UA,
                 FA, F6, F6SC, E7, F4, F4SC, EF, EFSC, F0, DF, DFSC, BF, BFSC,
                 3F or 3E
  --trace FILE   write the last frame's instructions to FILE, one a line after
                 a header: line, cycle, pixel (- in the horizontal blank),
                 address, bytes, the instruction, A= X= Y= S= P= as it left
                 them, and the register or RAM byte it stored (COLUBK<-2E) or
                 the register it read (INTIM->2C)
  --symbols FILE labels from a dasm symbol file (dasm -s), for expect cpu.pc,
                 the trace and the probe's registers
  --listing FILE labels bank by bank from a dasm listing (dasm -l), for the
                 trace and the probe's registers; the trace then writes each
                 cartridge address as the listing does (without one, with the
                 top three bits of the reset vector: F123 for 1123)
  -h, --help     print this text

The dump comes before the JSON when both are asked for. A frame that ends on
an opcode the processor does not implement ends the run: "Bad opcode @:" and
its address go to standard error, the outputs asked for are still written.

Exit status: 0 done; 1 the cartridge, the script or the symbols could not be
read or the PNG, the report or the results could not be written (also after a
bad opcode); 2 bad arguments or a faulty script line; 3 a frame ended on a bad
opcode; 4 an expectation of the script (or an until, or --until) did not hold.
)";
}

}  // namespace vexmor

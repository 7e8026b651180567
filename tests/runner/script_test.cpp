// The script reader on its own: what each line means, and the fault of every faulty line.
#include "runner/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

namespace vexmor {
namespace {

// One label contains a dot, so the reader must accept dots inside label names. "1.loop" resolves
// to F010 in the cases below.
const SymbolTable kSymbols = {{"Kernel", 0xF0A2}, {"1.loop", 0xF010}};

// A script whose last line is the one under test, after lines that run a frame or arm a
// probe where the line needs them.
struct Script {
    // before holds whole lines, each ending in a newline, so the line under test always starts a
    // line of its own.
    std::string before;
    std::string line;
    std::string Text() const { return before + line; }
    int LastLine() const {
        return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    }
};

// Fills only the fields every expect has. Address, point and path keep their defaults unless the
// caller sets them, as ExpectRam and the pixel and picture cases do.
ExpectCommand Expect(Subject subject, Comparison comparison, uint32_t value, std::string text) {
    ExpectCommand expect;
    expect.subject = subject;
    expect.comparison = comparison;
    expect.value = value;
    expect.text = std::move(text);
    return expect;
}

ExpectCommand ExpectRam(uint8_t address, Comparison comparison, uint32_t value, std::string text) {
    ExpectCommand expect = Expect(Subject::Ram, comparison, value, std::move(text));
    expect.address = address;
    return expect;
}

// Each case is parsed with kSymbols, and its last command's line and action are compared with the
// expected ones. A frames line with a tab, runs of blanks and a comment still reads as 1000000,
// and an until with no within takes kUntilFrames.
TEST(Script, EachCommandReadsAsWhatItSays) {
    const std::string frame = "frames 1\n";
    // The script writes colubk; the condition holds the name in capitals, so register names are
    // read without regard to case.
    RunCondition colubk;
    colubk.kind = RunCondition::Kind::WritesRegister;
    colubk.name = "COLUBK";
    colubk.value = 0x2E;
    RunCondition kernel;
    // The at condition stores the label's address masked with kAddressMask, while the cpu.pc cases
    // below keep a label's full value, F0A2.
    kernel.address = kSymbols.at("Kernel") & kAddressMask;
    RunCondition line150;
    line150.kind = RunCondition::Kind::ReachesLine;
    line150.line = 150;
    line150.cpuRegister = 'Y';
    line150.value = 0xC0;
    // A probe and a frame after it, which probe.objects and probe.color lines need before them.
    const std::string probed = "probe 1,1\nframes 1\n";
    // 319,299 is the picture's last corner, the highest X and Y the reader accepts.
    ExpectCommand pixel = Expect(Subject::Pixel, Comparison::Equal, 0x00, "pixel[319,299] == 00");
    pixel.point = {319, 299};
    ExpectCommand picture =
        Expect(Subject::Picture, Comparison::NotEqual, 0, "picture != golden/start frame.png");
    picture.path = "golden/start frame.png";
    struct Case {
        Script script;
        ScriptAction action;
    };
    // HoldCommand lists joystick, switches, fire and fire2 in that order, with {} for an input the
    // line does not name. A held button reads 00 and a released one 80, and a bare release sets
    // all four to FF, 0F, 80 and 80. Statuses read as 0, 1, 2 and 4, and object names, in any
    // case, add the bits Playfield 1, Ball 2, Player0 4, Missile0 8, Player1 16 and Missile1 32.
    const Case cases[] = {
        {{"", "frames 5"}, RunFramesCommand{5}},
        {{"", "until write colubk 2E within 3 frames"},
         UntilCommand{{colubk}, 3, "until write colubk 2E within 3 frames"}},
        {{"", "until at Kernel and line 150 Y=C0"},
         UntilCommand{{kernel, line150}, kUntilFrames, "until at Kernel and line 150 Y=C0"}},
        {{"", "\tframes   1000000   # a long run"}, RunFramesCommand{1000000}},
        {{"", "hold joystick=7f"}, HoldCommand{0x7F, {}, {}}},
        {{"", "hold switches=07 fire"}, HoldCommand{{}, 0x07, 0x00}},
        {{"", "hold fire"}, HoldCommand{{}, {}, 0x00}},
        {{"", "hold fire2 joystick=f7"}, HoldCommand{0xF7, {}, {}, 0x00}},
        {{"", "release"}, HoldCommand{0xFF, 0x0F, 0x80, 0x80}},
        {{"", "release fire2"}, HoldCommand{{}, {}, {}, 0x80}},
        {{"", "release fire"}, HoldCommand{{}, {}, 0x80}},
        {{"", "release joystick switches"}, HoldCommand{0xFF, 0x0F, {}}},
        {{"", "press reset 2"}, PressCommand{Button::Reset, 2}},
        {{"", "press select 1"}, PressCommand{Button::Select, 1}},
        {{"", "press fire 30"}, PressCommand{Button::Fire, 30}},
        {{"", "press fire2 4"}, PressCommand{Button::Fire2, 4}},
        {{frame, "png out/frame 1.png   "}, PngCommand{"out/frame 1.png"}},
        {{"", "probe 319,0"}, ProbeCommand{{319, 0}}},
        {{"", "expect ram[84] == 03"}, ExpectRam(0x84, Comparison::Equal, 0x03, "ram[84] == 03")},
        {{"", "expect   ram[0]   !=   ff"},
         ExpectRam(0x00, Comparison::NotEqual, 0xFF, "ram[0] != ff")},
        {{"", "expect ram[2C] < 10"}, ExpectRam(0x2C, Comparison::Less, 0x10, "ram[2C] < 10")},
        {{"", "expect ram[FF] > 7F"}, ExpectRam(0xFF, Comparison::Greater, 0x7F, "ram[FF] > 7F")},
        {{"", "expect ram[80] <= 01"},
         ExpectRam(0x80, Comparison::LessOrEqual, 1, "ram[80] <= 01")},
        {{"", "expect ram[80] >= 01"},
         ExpectRam(0x80, Comparison::GreaterOrEqual, 1, "ram[80] >= 01")},
        {{"", "expect cpu.pc == F123"},
         Expect(Subject::CpuPc, Comparison::Equal, 0xF123, "cpu.pc == F123")},
        {{"", "expect cpu.pc == Kernel"},
         Expect(Subject::CpuPc, Comparison::Equal, 0xF0A2, "cpu.pc == Kernel")},
        {{"", "expect cpu.pc != 1.loop"},
         Expect(Subject::CpuPc, Comparison::NotEqual, 0xF010, "cpu.pc != 1.loop")},
        {{"", "expect cpu.a == 01"}, Expect(Subject::CpuA, Comparison::Equal, 1, "cpu.a == 01")},
        {{"", "expect cpu.x == 02"}, Expect(Subject::CpuX, Comparison::Equal, 2, "cpu.x == 02")},
        {{"", "expect cpu.y == 03"}, Expect(Subject::CpuY, Comparison::Equal, 3, "cpu.y == 03")},
        {{"", "expect cpu.s == FD"}, Expect(Subject::CpuS, Comparison::Equal, 0xFD, "cpu.s == FD")},
        {{"", "expect cpu.p == 34"}, Expect(Subject::CpuP, Comparison::Equal, 0x34, "cpu.p == 34")},
        {{frame, "expect lines == 262"},
         Expect(Subject::Lines, Comparison::Equal, 262, "lines == 262")},
        {{frame, "expect lines < 299"},
         Expect(Subject::Lines, Comparison::Less, 299, "lines < 299")},
        {{frame, "expect status == full"},
         Expect(Subject::Status, Comparison::Equal, 0, "status == full")},
        {{frame, "expect status == brk"},
         Expect(Subject::Status, Comparison::Equal, 1, "status == brk")},
        {{frame, "expect status != bad-opcode"},
         Expect(Subject::Status, Comparison::NotEqual, 2, "status != bad-opcode")},
        {{frame, "expect status == vsync"},
         Expect(Subject::Status, Comparison::Equal, 4, "status == vsync")},
        {{probed, "expect probe.objects == Player0 Ball"},
         Expect(Subject::ProbeObjects, Comparison::Equal, 4 | 2, "probe.objects == Player0 Ball")},
        {{probed, "expect probe.objects == playfield missile0 player1 missile1"},
         Expect(Subject::ProbeObjects, Comparison::Equal, 1 | 8 | 16 | 32,
                "probe.objects == playfield missile0 player1 missile1")},
        {{probed, "expect probe.objects != none"},
         Expect(Subject::ProbeObjects, Comparison::NotEqual, 0, "probe.objects != none")},
        {{probed, "expect probe.color >= 1E"},
         Expect(Subject::ProbeColour, Comparison::GreaterOrEqual, 0x1E, "probe.color >= 1E")},
        {{frame, "expect pixel[319,299] == 00"}, pixel},
        {{frame, "expect picture != golden/start frame.png"}, picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.Text());
        const ParsedScript parsed = ParseScript(c.script.Text(), kSymbols);
        // The message after << is built only when the assertion fails, which is when errors[0]
        // exists.
        ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
        ASSERT_FALSE(parsed.commands.empty());
        // The line number proves that the lines in before were counted, including ones that make
        // no command.
        EXPECT_EQ(parsed.commands.back().line, c.script.LastLine());
        EXPECT_TRUE(parsed.commands.back().action == c.action);
    }
}

// Each case must give exactly one error, on its last line, so every line in before must parse
// clean. The symbols pointer picks the table the case is read with.
TEST(Script, EveryFaultyLineSaysWhatIsWrong) {
    const std::string frame = "frames 1\n";
    struct Case {
        Script script;
        std::string message;
        const SymbolTable* symbols = &kSymbols;
    };
    // An empty table, so a label in cpu.pc is reported as needing --symbols rather than as
    // unknown.
    const SymbolTable none;
    const Case cases[] = {
        {{"", "jump 5"},
         "unknown command 'jump' (frames, hold, release, press, png, probe, expect, until)"},
        {{"", "Frames 5"},
         "unknown command 'Frames' (frames, hold, release, press, png, probe, expect, until)"},
        {{"", "frames"}, "frames: N (the number of frames to run)"},
        {{"", "frames 1 2"}, "frames: N (the number of frames to run)"},
        {{"", "frames ten"}, "frames: 'ten' is not a decimal number"},
        {{"", "frames -1"}, "frames: '-1' is not a decimal number"},
        {{"", "frames 0"}, "frames: 0 is out of range (1 to 1000000)"},
        {{"", "frames 99999999999"}, "frames: 99999999999 is out of range (1 to 1000000)"},
        {{"", "hold"}, "hold: what? (joystick=HH, switches=HH, fire or fire2)"},
        {{"", "hold joystick=7"}, "hold joystick: '7' is not two hexadecimal digits"},
        {{"", "hold switches=GG"}, "hold switches: 'GG' is not two hexadecimal digits"},
        {{"", "hold joystick 7F"},
         "hold: unknown input 'joystick' (joystick=HH, switches=HH, fire or fire2)"},
        {{"", "hold reset"},
         "hold: unknown input 'reset' (joystick=HH, switches=HH, fire or fire2)"},
        {{"", "release select"},
         "release: unknown input 'select' (joystick, switches, fire, fire2, or nothing for all)"},
        {{"", "press reset"}, "press: BUTTON N (reset, select, fire or fire2, then frames)"},
        {{"", "press start 2"}, "press: unknown button 'start' (reset, select, fire or fire2)"},
        {{"", "press fire 0"}, "press fire: 0 is out of range (1 to 1000000)"},
        {{"", "press select x"}, "press select: 'x' is not a decimal number"},
        {{"", "png"}, "png: no file name"},
        {{"", "png first.png"}, "png: no frame has run yet"},
        {{"", "probe"}, "probe: X,Y (a point of the picture)"},
        {{"", "probe 10"}, "probe: '10' is not X,Y"},
        {{"", "probe 320,0"}, "probe X: 320 is out of range (0 to 319)"},
        {{"", "probe 0,300"}, "probe Y: 300 is out of range (0 to 299)"},
        {{"", "expect"}, "expect: what? (for instance: expect ram[84] == 03)"},
        {{"", "expect rom[84] == 00"},
         "expect: unknown subject 'rom[84]' (ram[HH], cpu.pc, cpu.a, cpu.x, cpu.y, cpu.s, cpu.p, "
         "lines, beam.line, beam.cycle, status, probe.objects, probe.color, pixel[X,Y], "
         "picture)"},
        {{"", "expect beam.line == 300"}, "expect beam.line: 300 is out of range (0 to 299)"},
        {{"", "until"}, "until: what? (for instance: until write COLUBK within 2 frames)"},
        {{"", "until within 2 frames"},
         "until: what? (for instance: until write COLUBK within 2 frames)"},
        {{"", "until jump 5"},
         "until: unknown condition 'jump' (at, write, change, read, collision, line)"},
        {{"", "until write COLUBK within 0 frames"},
         "until within: 0 is out of range (1 to 1000000)"},
        {{"", "until at Nowhere and read INTIM"}, "until: not an address or label: Nowhere"},
        {{"", "until line 150 and"}, "until: 'and' needs a condition on both sides"},
        {{"", "expect ram[100] == 00"},
         "expect: address 100 is out of range (00 to FF: page zero)"},
        {{"", "expect ram[8G] == 00"}, "expect: '8G' is not a hexadecimal address"},
        {{"", "expect ram[] == 00"}, "expect: '' is not a hexadecimal address"},
        {{"", "expect ram[84]"}, "expect ram[84]: no comparison"},
        {{"", "expect ram[84] = 03"},
         "expect ram[84]: unknown comparison '=' (==, !=, <, >, <=, >=)"},
        {{"", "expect ram[84] =="}, "expect ram[84]: no value after '=='"},
        {{"", "expect ram[84] == 3"}, "expect ram[84]: '3' is not two hexadecimal digits"},
        {{"", "expect ram[84] == 03 04"}, "expect ram[84]: unexpected '04' after the value"},
        {{"", "expect cpu.a == 100"}, "expect cpu.a: '100' is not two hexadecimal digits"},
        {{"", "expect cpu.pc == 123"},
         "expect cpu.pc: '123' is neither a label nor four hexadecimal digits"},
        {{"", "expect cpu.pc == Kernal"},
         "expect cpu.pc: 'Kernal' is neither a label nor four hexadecimal digits"},
        {{"", "expect cpu.pc == Kernel"},
         "expect cpu.pc: 'Kernel' is not four hexadecimal digits (labels need --symbols)",
         &none},
        {{frame, "expect lines == 300"}, "expect lines: 300 is out of range (0 to 299)"},
        {{frame, "expect lines == many"}, "expect lines: 'many' is not a decimal number"},
        {{frame, "expect status == running"},
         "expect status: unknown status 'running' (full, brk, bad-opcode, vsync)"},
        {{frame, "expect status < vsync"}, "expect status: only == and != compare it"},
        {{frame, "expect picture > a.png"}, "expect picture: only == and != compare it"},
        {{"probe 1,1\nframes 1\n", "expect probe.objects == Player2"},
         "expect probe.objects: unknown object 'Player2' (Playfield, Ball, Player0, Missile0, "
         "Player1, Missile1, or none)"},
        {{"probe 1,1\nframes 1\n", "expect probe.color == red"},
         "expect probe.color: 'red' is not two hexadecimal digits"},
        {{frame, "expect pixel[320,0] == 00"}, "expect pixel X: 320 is out of range (0 to 319)"},
        {{frame, "expect pixel[1] == 00"}, "expect pixel: '1' is not X,Y"},
        // Lines that look at a frame or a probe that the script has not run yet.
        {{"", "expect lines == 262"}, "expect lines: no frame has run yet"},
        {{"", "expect status == vsync"}, "expect status: no frame has run yet"},
        {{"", "expect pixel[0,0] == 00"}, "expect pixel[0,0]: no frame has run yet"},
        {{"", "expect picture == a.png"}, "expect picture: no frame has run yet"},
        {{frame, "expect probe.color == 1E"}, "expect probe.color: no probe before this line"},
        {{"frames 2\n# the probe\n\nprobe 1,1\n", "expect probe.objects == none"},
         "expect probe.objects: no frame has run since the probe on line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.Text());
        const ParsedScript parsed = ParseScript(c.script.Text(), *c.symbols);
        // The whole error vector is compared, so a second error or a wrong line also fails the
        // case.
        const std::vector<ScriptError> expected = {{c.script.LastLine(), c.message}};
        EXPECT_EQ(parsed.errors, expected);
    }
}

TEST(Script, ReadsTheWholeFileAndReportsEveryFaultyLine) {
    const ParsedScript parsed = ParseScript(
        "# a comment line\r\n"
        "\r\n"
        "frames 60 # the reset frame and a second\r\n"
        "   \r\n"
        "hold joystick=7F\r\n"
        "frames two\r\n"
        "expect ram[80] == 52\r\n"
        "wait 5\n"
        "expect lines == 262");
    const std::vector<ScriptError> errors = {
        {6, "frames: 'two' is not a decimal number"},
        {8, "unknown command 'wait' (frames, hold, release, press, png, probe, expect, until)"},
    };
    EXPECT_EQ(parsed.errors, errors);
    ASSERT_EQ(parsed.commands.size(), 4u);
    EXPECT_EQ(parsed.commands[0], (ScriptCommand{3, RunFramesCommand{60}}));
    EXPECT_EQ(parsed.commands[1], (ScriptCommand{5, HoldCommand{0x7F, {}, {}}}));
    EXPECT_EQ(parsed.commands[2].line, 7);
    EXPECT_EQ(parsed.commands[3].line, 9);

    // Called with the text alone, ParseScript uses its defaults. An empty text gives no commands,
    // and a text of only a comment and a blank line gives no errors.
    EXPECT_TRUE(ParseScript("").commands.empty());
    EXPECT_TRUE(ParseScript("# nothing to do\n\n").errors.empty());
}

// A byte-order mark before the first line is skipped; a file name in double quotes may hold #
// and blanks; a label that the symbol file lacks is named with the file.
TEST(Script, ByteOrderMarkQuotedNamesAndMissingLabels) {
    const ParsedScript marked = ParseScript(
        "\xEF\xBB\xBF"
        "frames 2\nframes 1\n");
    // Both frames commands are read, so the mark before the first one does not spoil its command
    // name.
    EXPECT_TRUE(marked.errors.empty()) << marked.errors[0].message;
    EXPECT_EQ(marked.commands.size(), 2u);

    struct Case {
        std::string line;
        std::string path;  // the png command's file, or empty for a fault
        std::string fault{};
    };
    const Case cases[] = {
        {"png \"a#b.png\"", "a#b.png"},
        {"png \"a#b.png\"   # saved with a # in its name", "a#b.png"},
        {"png \" spaced name.png \"", " spaced name.png "},
        {"png plain.png # a comment", "plain.png"},
        {"png a#b.png", "a"},  // unquoted, # starts the comment
        {"png \"a.png", "", "png: no closing quote"},
        {"png \"a.png\" b", "", "png: unexpected 'b' after the file name"},
        {"png \"\"", "", "png: no file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedScript parsed = ParseScript("frames 1\n" + c.line + "\n");
        if (c.path.empty()) {
            EXPECT_EQ(parsed.errors, (std::vector<ScriptError>{{2, c.fault}}));
            continue;
        }
        ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
        ASSERT_EQ(parsed.commands.size(), 2u);
        EXPECT_EQ(parsed.commands[1].action, ScriptAction{PngCommand{c.path}});
    }
    // expect picture takes a quoted path the same way as png.
    const ParsedScript picture = ParseScript("frames 1\nexpect picture == \"x#1.png\"\n");
    ASSERT_EQ(picture.commands.size(), 2u);
    EXPECT_EQ(std::get<ExpectCommand>(picture.commands[1].action).path, "x#1.png");

    // The third argument names the symbol file, and a label missing from it is reported with that
    // file's name.
    const ParsedScript missing = ParseScript("expect cpu.pc == Start\n", kSymbols, "game.sym");
    EXPECT_EQ(missing.errors,
              (std::vector<ScriptError>{
                  {1,
                   "expect cpu.pc: no label 'Start' in 'game.sym', and it is not four "
                   "hexadecimal digits"}}));
}

// StatusName covers 0, 1, 2 and 4. ObjectNames lists the set bits from the lowest up, so 4 | 1
// reads Playfield before Player0, 0x3F names all six, and 0 gives "none".
TEST(Script, NamesStatusesAndObjectsAsScriptsWriteThem) {
    EXPECT_EQ(StatusName(0), "full");
    EXPECT_EQ(StatusName(1), "brk");
    EXPECT_EQ(StatusName(2), "bad-opcode");
    EXPECT_EQ(StatusName(4), "vsync");
    EXPECT_EQ(ObjectNames(0), "none");
    EXPECT_EQ(ObjectNames(4 | 1), "Playfield Player0");
    EXPECT_EQ(ObjectNames(0x3F), "Playfield Ball Player0 Missile0 Player1 Missile1");
}

}  // namespace
}  // namespace vexmor

#include "runner/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexmor {
namespace {

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += "[" + arg + "] ";
    return text;
}

TEST(RunnerOptions, ReadsEveryOption) {
    struct Case {
        std::vector<std::string> args;
        RunnerOptions expected;
    };
    const Case cases[] = {
        {{"game.bin"}, {.cartridge = "game.bin"}},
        {{"--frames", "7", "--probe", "319,299", "--joystick", "5f", "--switches", "0B", "--fire",
          "--png", "out.png", "--dump", "--json", "game.bin"},
         {.cartridge = "game.bin",
          .frames = 7,
          .probe = PicturePoint{319, 299},
          .joystick = 0x5F,
          .switches = 0x0B,
          .fire = true,
          .pngPath = "out.png",
          .dump = true,
          .json = true}},
        {{"--frames=1000000", "--probe=0,0", "--joystick=00", "game.bin"},
         {.cartridge = "game.bin",
          .frames = 1000000,
          .probe = PicturePoint{0, 0},
          .joystick = 0x00}},
        // Options may follow the cartridge, and a later option overrides an earlier one.
        {{"game.bin", "--frames", "2", "--frames", "3", "--dump"},
         {.cartridge = "game.bin", .frames = 3, .dump = true}},
        {{"--bench", "500", "--png", "p.png", "game.bin"},
         {.cartridge = "game.bin", .pngPath = "p.png", .benchFrames = 500}},
        {{"--script", "run.txt", "--junit", "report.xml", "--symbols", "game.sym", "--json",
          "--joystick", "7F", "game.bin"},
         {.cartridge = "game.bin",
          .joystick = 0x7F,
          .json = true,
          .scriptPath = "run.txt",
          .junitPath = "report.xml",
          .symbolsPath = "game.sym"}},
        {{"--symbols=game.sym", "game.bin"}, {.cartridge = "game.bin", .symbolsPath = "game.sym"}},
        {{"--undocumented", "--bank-scheme", "f6sc", "game.bin"},
         {.cartridge = "game.bin", .undocumented = true, .bankScheme = BankScheme::F6SC}},
        {{"--bank-scheme=3F", "--bank-scheme=auto", "game.bin"},
         {.cartridge = "game.bin", .bankScheme = BankScheme::Auto}},
        // After "--" every word is the cartridge, however it begins.
        {{"--dump", "--", "--odd.bin"}, {.cartridge = "--odd.bin", .dump = true}},
        // --until runs at most 1000 frames unless --frames says otherwise.
        {{"--until", "read INTIM", "game.bin"},
         {.cartridge = "game.bin", .frames = kUntilDefaultFrames, .until = "read INTIM"}},
        {{"--frames", "5", "--until=line 40 and write GRP0", "game.bin"},
         {.cartridge = "game.bin", .frames = 5, .until = "line 40 and write GRP0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const ParsedArguments parsed = ParseArguments(c.args);
        ASSERT_EQ(parsed.outcome, ParseOutcome::Run) << parsed.error;
        EXPECT_TRUE(parsed.options == c.expected);
    }
}

TEST(RunnerOptions, RejectsBadArgumentsWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;  // a part of the error text
    };
    const Case cases[] = {
        {{}, "no cartridge given"},
        {{"--json"}, "no cartridge given"},
        {{"a.bin", "b.bin"}, "more than one cartridge given: 'a.bin' and 'b.bin'"},
        {{"--fast", "game.bin"}, "unknown option '--fast'"},
        {{"-f", "game.bin"}, "unknown option '-f'"},
        {{"game.bin", "--frames"}, "--frames needs a value"},
        {{"--frames", "--json", "game.bin"}, "--frames needs a value"},
        {{"--frames=", "game.bin"}, "--frames needs a value"},
        {{"--png", "--dump", "game.bin"}, "--png needs a value"},
        {{"--frames", "ten", "game.bin"}, "--frames: 'ten' is not a decimal number"},
        {{"--bank-scheme", "F5", "game.bin"},
         "--bank-scheme: 'F5' is not a scheme (auto, 2K, 4K, F8, F8SC, E0, F6, F6SC, F4, F4SC, "
         "3F)"},
        {{"--bank-scheme", "game.bin"}, "--bank-scheme: 'game.bin' is not a scheme"},
        {{"--undocumented=yes", "game.bin"}, "--undocumented takes no value"},
        {{"--frames", "-1", "game.bin"}, "--frames: '-1' is not a decimal number"},
        {{"--frames", "+5", "game.bin"}, "--frames: '+5' is not a decimal number"},
        {{"--frames", "5x", "game.bin"}, "--frames: '5x' is not a decimal number"},
        {{"--frames", " 5", "game.bin"}, "--frames: ' 5' is not a decimal number"},
        {{"--frames", "0", "game.bin"}, "--frames: 0 is out of range (1 to 1000000)"},
        {{"--frames", "1000001", "game.bin"}, "out of range"},
        {{"--frames", "99999999999999999999", "game.bin"}, "out of range"},
        {{"--bench", "0", "game.bin"}, "--bench: 0 is out of range"},
        {{"--probe", "320,0", "game.bin"}, "--probe X: 320 is out of range (0 to 319)"},
        {{"--probe", "0,300", "game.bin"}, "--probe Y: 300 is out of range (0 to 299)"},
        {{"--probe", "-1,5", "game.bin"}, "--probe X: '-1' is not a decimal number"},
        {{"--probe", "10", "game.bin"}, "--probe: '10' is not X,Y"},
        {{"--probe", "10,", "game.bin"}, "--probe Y: '' is not a decimal number"},
        {{"--probe", "1,2,3", "game.bin"}, "--probe Y: '2,3' is not a decimal number"},
        {{"--joystick", "F", "game.bin"}, "--joystick: 'F' is not two hexadecimal digits"},
        {{"--joystick", "0x1F", "game.bin"}, "not two hexadecimal digits"},
        {{"--switches", "GG", "game.bin"}, "--switches: 'GG' is not two hexadecimal digits"},
        {{"--switches", "-1", "game.bin"}, "not two hexadecimal digits"},
        {{"--fire=1", "game.bin"}, "--fire takes no value"},
        {{"--bench", "10", "--frames", "3", "game.bin"}, "--bench"},
        {{"--bench", "10", "--json", "game.bin"}, "--bench"},
        {{"--script", "game.bin"}, "no cartridge given"},
        {{"--junit", "r.xml", "game.bin"}, "--junit reports the expectations of a script"},
        {{"--script", "s.txt", "--frames", "3", "game.bin"}, "leave out --frames, --probe"},
        {{"--script", "s.txt", "--probe", "1,1", "game.bin"}, "leave out --frames, --probe"},
        {{"--script", "s.txt", "--bench", "5", "game.bin"}, "leave out --frames, --probe"},
        {{"--until", "read INTIM", "--script", "s.txt", "game.bin"},
         "--until runs the frames until it holds: leave out --script and --bench"},
        {{"--until", "read INTIM", "--bench", "5", "game.bin"}, "--until runs the frames"},
        {{"--until", "game.bin"}, "no cartridge given"},
        // Past 32 bits, the parser's own width: no wrap-around to a small count.
        {{"--frames", "4294967297", "g.bin"}, "--frames: 4294967297 is out of range"},
        {{"--bench", "18446744073709551617", "g.bin"}, "out of range (1 to 1000000)"},
        {{"--probe", "4294967296,0", "g.bin"}, "--probe X: 4294967296 is out of range"},
        {{"--frames", std::string(10000, '9'), "g.bin"}, "out of range"},
        // Other notations of a number.
        {{"--frames", "0x10", "g.bin"}, "--frames: '0x10' is not a decimal number"},
        {{"--frames", "1e3", "g.bin"}, "'1e3' is not a decimal number"},
        {{"--frames", "\xEF\xBC\x91", "g.bin"}, "is not a decimal number"},  // a wide 1
        {{"--frames", "5\n", "g.bin"}, "is not a decimal number"},
        {{"--probe", ",", "g.bin"}, "--probe X: '' is not a decimal number"},
        {{"--probe", "+1,2", "g.bin"}, "--probe X: '+1' is not a decimal number"},
        {{"--probe", "1,-0", "g.bin"}, "--probe Y: '-0' is not a decimal number"},
        {{"--joystick", "+F", "g.bin"}, "--joystick: '+F' is not two hexadecimal digits"},
        {{"--switches", "FFF", "g.bin"}, "'FFF' is not two hexadecimal digits"},
        {{"--joystick=", "g.bin"}, "--joystick needs a value"},
        {{"--=5", "g.bin"}, "unknown option '--'"},
        {{"--\xFF", "g.bin"}, "unknown option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const ParsedArguments parsed = ParseArguments(c.args);
        EXPECT_EQ(parsed.outcome, ParseOutcome::Error);
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
    }
}

TEST(RunnerOptions, HelpWinsAndNamesEveryOption) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"game.bin", "-h"}, {"--frames", "2", "--help"}}) {
        SCOPED_TRACE(Joined(args));
        EXPECT_EQ(ParseArguments(args).outcome, ParseOutcome::Help);
    }
    const std::string usage = UsageText();
    for (const char* option : {"--frames N", "--probe X,Y", "--joystick HH", "--switches HH",
                               "--fire", "--png FILE", "--dump", "--json", "--bench N",
                               "--script FILE", "--junit FILE", "--symbols FILE", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace vexmor

// vexmor-run as its users run it: the built program on test cartridges, its outputs read back
// with Qt's JSON and PNG readers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/dump.h"
#include "frontend/palette.h"
#include "runner/options.h"
#include "tests/runner/run_support.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

using test::Cart;
using test::HexToBytes;
using test::Outcome;
using test::OutputPath;
using test::ParseJson;
using test::RunRunner;
using test::Statuses;
using test::WriteFile;

std::string FourHexDigits(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::vector<int> FrameLines(const QJsonObject& state) {
    std::vector<int> lines;
    for (const QJsonValue& v : state["lines"].toArray()) lines.push_back(v.toInt());
    return lines;
}

// Three frames of the picture cartridge: the reset frame, which ends at its first VSYNC a line
// after the set-up's WSYNC, and two 262-line frames.
TEST(Runner, JsonGivesTheStateAfterTheRun) {
    const Outcome run = RunRunner({"--frames", "3", "--json", Cart("runner_picture")});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    const QJsonObject state = ParseJson(run.out);

    EXPECT_EQ(Statuses(state), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(FrameLines(state), (std::vector<int>{1, 262, 262}));
    const QJsonObject cpu = state["cpu"].toObject();
    EXPECT_EQ(cpu["PC"].toInt(), test::Symbol("runner_picture", "AfterVsync") & 0x1FFF);
    EXPECT_EQ(cpu["A"].toInt(), 2);
    EXPECT_EQ(cpu["X"].toInt(), 0);
    EXPECT_EQ(cpu["S"].toInt(), 0xFF);
    // VSYNC comes 15 cycles into line 37, after 30 overscan lines that end at line 38.
    EXPECT_EQ(state["beamLine"].toInt(), 37);
    EXPECT_EQ(state["lineCycleCount"].toInt(), 15);
    EXPECT_EQ(state["collisionWord"].toInt(), 0x0020) << "player 0 over the playfield alone";

    const std::vector<uint8_t> pageZero = HexToBytes(state["pageZero"]);
    ASSERT_EQ(state["pageZero"].toString().size(), 512);
    EXPECT_EQ(state["pageZero"].toString(), state["pageZero"].toString().toUpper());
    EXPECT_EQ(pageZero[0x09], 0x84) << "COLUBK";
    EXPECT_EQ(pageZero[0x0E], 0xFF) << "PF1";
    EXPECT_EQ(pageZero[0x83], 2) << "frames counted by the cartridge";

    // TIM64T ran out in the vertical blank; the count then fell at one a cycle to 0 and holds.
    const QJsonObject riot = state["riot"].toObject();
    EXPECT_EQ(riot["count"].toInt(), 0);
    EXPECT_EQ(riot["interval"].toInt(), 1);
    EXPECT_EQ(riot["interruptFlag"].toInt(), 0x80);

    const QJsonObject probe = state["probe"].toObject();
    EXPECT_FALSE(probe["captured"].toBool());
    EXPECT_EQ(probe["objects"].toInt(), 0);
    EXPECT_EQ(probe["pageZero"].toString(), QString(512, '0'));
}

// The cartridge's scheme, the bank it shows and its size; a forced scheme; the undocumented
// opcodes on request.
TEST(Runner, JsonNamesTheCartridgeAndOptionsChooseTheMachine) {
    struct Case {
        QStringList options;
        const char* stem;
        const char* scheme;
        int bank;
        int size;
        QJsonArray banks;     // empty: one segment, no list
        QJsonArray ramPages;  // empty: no RAM
    };
    const Case cases[] = {
        {{}, "runner_picture", "4K", 0, 4096, {}, {}},
        {{}, "bank_f8", "F8", 1, 8192, {}, {}},
        {{"--bank-scheme", "3F"}, "bank_f8", "3F", 0, 8192, {0, 3}, {}},
        {{"--undocumented"}, "undoc_startup", "4K", 0, 4096, {}, {}},
        {{}, "bank_f8sc", "F8SC", 1, 8192, {}, {0}},
        // Three frames of the E7 cartridge end with slice 1 below RAM page 3; of 3E, with RAM
        // page 5 hidden behind bank 1 again; of CV, with its RAM.
        {{"--frames", "3"}, "bank_e7", "E7", 1, 16384, {1, 7}, {QJsonValue(), 3}},
        {{"--frames", "3"}, "bank_3e", "3E", 1, 8192, {1, 3}, {QJsonValue()}},
        {{"--frames", "3"}, "bank_cv", "CV", 0, 2048, {0, 0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        const Outcome run =
            RunRunner(QStringList{"--json"} + c.options + QStringList{Cart(c.stem)});
        ASSERT_EQ(run.exitCode, kExitOk) << run.err;
        const QJsonObject cartridge = ParseJson(run.out)["cartridge"].toObject();
        EXPECT_EQ(cartridge["scheme"].toString().toStdString(), c.scheme);
        EXPECT_EQ(cartridge["bank"].toInt(), c.bank);
        EXPECT_EQ(cartridge["size"].toInt(), c.size);
        EXPECT_EQ(cartridge.contains("banks"), !c.banks.isEmpty());
        EXPECT_EQ(cartridge["banks"].toArray(), c.banks);
        EXPECT_EQ(cartridge.contains("ramPages"), !c.ramPages.isEmpty());
        EXPECT_EQ(cartridge["ramPages"].toArray(), c.ramPages);
    }
    const Outcome e0 = RunRunner({"--json", "--frames", "2", Cart("bank_e0")});
    const QJsonObject cartridge = ParseJson(e0.out)["cartridge"].toObject();
    EXPECT_EQ(cartridge["scheme"].toString(), "E0");
    EXPECT_EQ(cartridge["bank"].toInt(), 6);
    EXPECT_EQ(cartridge["banks"].toArray(), (QJsonArray{6, 4, 5, 7}));
    // Auto chose E0 of several schemes that take 8 KB, and says how to force another.
    EXPECT_EQ(e0.err,
              "vexmor-run: 8192 bytes: bank scheme E0 chosen (F8, F8SC, FE, UA, 3F, 3E take this "
              "size too; force one with --bank-scheme or Machine, Bank scheme)\n");

    // Without --undocumented the start-up's LXA #0 stops the run.
    const Outcome stop = RunRunner({Cart("undoc_startup")});
    EXPECT_EQ(stop.exitCode, kExitBadOpcode);
    EXPECT_EQ(stop.err.rfind("Bad opcode @:", 0), 0u) << stop.err;
}

TEST(Runner, ControlOptionsHoldFromTheReset) {
    struct Case {
        QStringList options;
        uint8_t joystick, switches, fire;  // as the cartridge read SWCHA, SWCHB and INPT4
    };
    // INPT4 drives D7 only: LDA INPT4 (zero page) finds its operand byte, 3Ch, in D6-D0.
    const Case cases[] = {
        {{}, 0xFF, 0x0F, 0xBC},
        {{"--joystick", "5F"}, 0x5F, 0x0F, 0xBC},
        {{"--switches", "0b"}, 0xFF, 0x0B, 0xBC},
        {{"--fire"}, 0xFF, 0x0F, 0x3C},
        {{"--joystick", "AF", "--switches", "07", "--fire"}, 0xAF, 0x07, 0x3C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const Outcome run = RunRunner(QStringList{"--frames", "2", "--json"} + c.options +
                                      QStringList{Cart("runner_picture")});
        ASSERT_EQ(run.exitCode, kExitOk) << run.err;
        const std::vector<uint8_t> pageZero = HexToBytes(ParseJson(run.out)["pageZero"]);
        ASSERT_EQ(pageZero.size(), 256u);
        EXPECT_EQ(pageZero[0x80], c.joystick);
        EXPECT_EQ(pageZero[0x81], c.switches);
        EXPECT_EQ(pageZero[0x82], c.fire);
    }
}

TEST(Runner, PngHoldsTheColourBytesOfTheLastFrame) {
    const QString png = OutputPath("runner_picture.png");
    QFile::remove(png);
    const Outcome run = RunRunner({"--frames", "2", "--png", png, Cart("runner_picture")});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.out, "");

    const QImage image(png);
    ASSERT_FALSE(image.isNull()) << png.toStdString();
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.width(), 320);
    EXPECT_EQ(image.height(), 300);
    ASSERT_EQ(image.colorCount(), 256);
    for (int index = 0; index < 256; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(image.color(index),
                  0xFF000000u | NtscPalette[static_cast<std::size_t>(index / 2)]);
    }
    EXPECT_EQ(image.color(0x00), 0xFF1C1C1Cu);
    EXPECT_EQ(image.color(0x0E), 0xFFFCFCFCu);
    EXPECT_EQ(image.color(0x0F), 0xFFFCFCFCu);
    EXPECT_EQ(image.color(0x84), 0xFF6058ECu);
    EXPECT_EQ(image.color(0xFF), 0xFFFCC880u);

    struct Pixel {
        int x;  // emulated pixel, two picture pixels wide
        int y;  // picture row
        int index;
    };
    // The visible lines 259-68 are rows 40-231; player 0 (quad width, a pixel after its
    // position) is on rows 106-169 at pixels 43-74;
    // the playfield at 16-47 and 96-127. Rows of the blanked lines are colour 0.
    const Pixel pixels[] = {
        {30, 140, 0x1E},  {44, 140, 0x46}, {60, 140, 0x46}, {74, 140, 0x46}, {75, 140, 0x84},
        {100, 140, 0x1E}, {44, 60, 0x1E},  {60, 60, 0x84},  {15, 60, 0x84},  {16, 60, 0x1E},
        {80, 40, 0x84},   {80, 231, 0x84}, {80, 39, 0x00},  {80, 232, 0x00}, {80, 20, 0x00},
        {44, 106, 0x46},  {44, 105, 0x1E}, {44, 169, 0x46}, {44, 170, 0x1E}, {80, 280, 0x00},
    };
    for (const Pixel& p : pixels) {
        SCOPED_TRACE("pixel " + std::to_string(p.x) + " row " + std::to_string(p.y) + ", see " +
                     png.toStdString());
        EXPECT_EQ(image.pixelIndex(2 * p.x, p.y), p.index);
        EXPECT_EQ(image.pixelIndex(2 * p.x + 1, p.y), p.index);
    }
}

// --palette changes the colours of the PNG's entries and nothing else: the console's measured
// table, or a palette file of 256 entries of red, green, blue and a spare byte.
TEST(Runner, PaletteChangesOnlyThePngsColours) {
    const QString file = OutputPath("ramp.pal");
    std::string ramp;
    for (int entry = 0; entry < 256; ++entry) {
        ramp += static_cast<char>(entry);
        ramp += static_cast<char>(255 - entry);
        ramp += static_cast<char>(entry / 2);
        ramp += '\x7F';  // the spare byte, not a colour
    }
    WriteFile(file, ramp);
    const QString plain = OutputPath("palette_analyzer.png");
    ASSERT_EQ(RunRunner({"--frames", "2", "--png", plain, Cart("runner_picture")}).exitCode,
              kExitOk);
    const QImage analyzer(plain);
    struct Case {
        const char* palette;
        int index;
        QRgb colour;
    };
    const Case cases[] = {
        {"ntsc", 0x00, 0xFF000000u}, {"ntsc", 0x0F, 0xFFEAEAE9u}, {"ntsc", 0x44, 0xFFB12827u},
        {"ntsc", 0xA5, 0xFF24628Du}, {"NTSC-missing", 0, 0},      {"file", 0x00, 0xFF00FF00u},
        {"file", 0x81, 0xFF817E40u}, {"file", 0xFF, 0xFFFF007Fu}, {"analyzer", 0x84, 0xFF6058ECu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.palette) + " " + std::to_string(c.index));
        const QString png = OutputPath("palette_" + QString::fromLatin1(c.palette) + ".png");
        const QString choice =
            std::string(c.palette) == "file" ? file : QString::fromLatin1(c.palette);
        const Outcome run =
            RunRunner({"--frames", "2", "--palette", choice, "--png", png, Cart("runner_picture")});
        if (c.colour == 0) {  // not a name, and no such file
            EXPECT_EQ(run.exitCode, kExitFileError);
            EXPECT_NE(run.err.find("vexmor-run: cannot read palette 'NTSC-missing'"),
                      std::string::npos)
                << run.err;
            continue;
        }
        ASSERT_EQ(run.exitCode, kExitOk) << run.err;
        const QImage image(png);
        ASSERT_EQ(image.colorCount(), 256);
        EXPECT_EQ(image.color(c.index), c.colour);
        // The indices, and so every comparison of pictures, stay the colour bytes.
        for (int y = 0; y < 300; y += 7) {
            for (int x = 0; x < 320; x += 5)
                ASSERT_EQ(image.pixelIndex(x, y), analyzer.pixelIndex(x, y));
        }
    }
}

TEST(Runner, ProbeCapturesWhereTheClickWouldArmIt) {
    struct Case {
        const char* point;  // picture pixel X,Y
        bool captured;
        int objects;
        uint8_t grp0;  // as the probe saw it
    };
    const Case cases[] = {
        {"120,140", true, 4, 0xFF},   // pixel 60: player 0
        {"121,140", true, 4, 0xFF},   // X / 2 is pixel 60 again
        {"88,140", true, 5, 0xFF},    // pixel 44: player 0 over the playfield
        {"160,140", true, 0, 0xFF},   // pixel 80: background
        {"88,60", true, 1, 0x00},     // the playfield above the player
        {"120,299", false, 0, 0x00},  // line 0 is never produced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        const Outcome run =
            RunRunner({"--frames", "2", "--probe", c.point, "--json", Cart("runner_picture")});
        ASSERT_EQ(run.exitCode, kExitOk) << run.err;
        const QJsonObject probe = ParseJson(run.out)["probe"].toObject();
        EXPECT_EQ(probe["captured"].toBool(), c.captured);
        EXPECT_EQ(probe["objects"].toInt(), c.objects);
        const std::vector<uint8_t> mirror = HexToBytes(probe["pageZero"]);
        ASSERT_EQ(mirror.size(), 256u);
        EXPECT_EQ(mirror[0x1B], c.grp0);
        EXPECT_EQ(mirror[0x09], c.captured ? 0x84 : 0x00) << "COLUBK";
        EXPECT_EQ(mirror[0x80], c.captured ? 0xFF : 0x00) << "joystick as the cartridge stored it";
    }
}

TEST(Runner, DumpIsTheWindowsDumpOfTheProbeSnapshot) {
    const QStringList run = {"--frames", "2", "--probe", "120,140", Cart("runner_picture")};
    const Outcome dump = RunRunner(QStringList{"--dump"} + run);
    const Outcome json = RunRunner(QStringList{"--json"} + run);
    ASSERT_EQ(dump.exitCode, kExitOk) << dump.err;
    ASSERT_EQ(json.exitCode, kExitOk) << json.err;

    const std::vector<std::string> lines = Lines(dump.out);
    ASSERT_EQ(lines.size(), 83u) << dump.out;
    EXPECT_EQ(lines[0x09], "09 COLUBK   84h  ");
    EXPECT_EQ(lines[0x1B], "1B GRP0     FFh  ");
    EXPECT_EQ(lines[51], "80 FF 0F BC 01");
    const std::vector<uint8_t> mirror =
        HexToBytes(ParseJson(json.out)["probe"].toObject()["pageZero"]);
    ASSERT_EQ(mirror.size(), 256u);
    EXPECT_EQ(lines, DumpPageZero(mirror.data()));
}

TEST(Runner, BadOpcodeEndsTheRunAndStillWritesTheOutputs) {
    const QString png = OutputPath("runner_bad_opcode.png");
    QFile::remove(png);
    const Outcome run =
        RunRunner({"--frames", "5", "--json", "--png", png, Cart("runner_bad_opcode")});
    EXPECT_EQ(run.exitCode, kExitBadOpcode);
    const unsigned bad = test::Symbol("runner_bad_opcode", "Bad") & 0x1FFFu;
    EXPECT_EQ(run.err, "Bad opcode @:" + FourHexDigits(bad) + "\n");

    const QJsonObject state = ParseJson(run.out);
    EXPECT_EQ(Statuses(state), std::vector<int>{2}) << "no frame after the bad opcode";
    EXPECT_EQ(FrameLines(state), std::vector<int>{100});
    EXPECT_EQ(state["cpu"].toObject()["PC"].toInt(), static_cast<int>(bad));
    // 100 lines of background, 299 down to 200; the frame stopped in line 199.
    EXPECT_EQ(state["beamLine"].toInt(), 199);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelIndex(100, 99), 0x84);
    EXPECT_EQ(image.pixelIndex(100, 100), 0x00);
}

TEST(Runner, UnreadableCartridgeIsNamedAndEndsWithStatusOne) {
    const QString empty = OutputPath("runner_empty.bin");
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    // A FIFO that no one writes and an endless device are refused at once, not waited on.
    const QString fifo = OutputPath("runner_cartridge.fifo");
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = OutputPath("runner_large.bin");
    test::WriteFile(large, std::string(kLargestCartridge + 1, '\xEA'));
    struct Case {
        QString path;
        std::string reason;
    };
    const Case cases[] = {
        {OutputPath("no_such_cartridge.bin"), "No such file or directory"},
        {empty, "the file is empty"},
        {QStringLiteral(VEXMOR_RUNNER_OUTPUT_DIR), "Is a directory"},
        {QStringLiteral("/dev/zero"), "it is a device, not a regular file"},
        {fifo, "it is a FIFO, not a regular file"},
        {large,
         "524289 bytes is not a cartridge size this analyzer knows (2K, 4K, 8K, 12K, 16K, "
         "32K, 64K, 128K, 256K; 3F and 3E: 4K to 512K in 2K steps)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Outcome run = RunRunner({"--json", "--png", OutputPath("unused.png"), c.path});
        EXPECT_EQ(run.exitCode, kExitFileError);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vexmor-run: cannot read cartridge '" + c.path.toStdString() +
                               "': " + c.reason + "\n");
    }
}

TEST(Runner, UnwritablePngEndsWithStatusOne) {
    const QString png = OutputPath("no_such_folder/picture.png");
    const Outcome run = RunRunner({"--png", png, Cart("runner_picture")});
    EXPECT_EQ(run.exitCode, kExitFileError);
    EXPECT_NE(run.err.find("vexmor-run: cannot write PNG '" + png.toStdString() + "'"),
              std::string::npos)
        << run.err;
}

// A bad argument is one line that names the problem and where to read more; --help prints the
// usage, which says what a file shorter than 2 KB does.
TEST(Runner, BadArgumentsSayWhatIsWrongAndEndWithStatusTwo) {
    struct Case {
        QStringList args;
        std::string problem;
    };
    const Case cases[] = {
        {{}, "no cartridge given"},
        {{"--frames", "many", Cart("runner_picture")}, "--frames: 'many' is not a decimal number"},
        {{"--probe", "320,0", Cart("runner_picture")}, "--probe X: 320 is out of range (0 to 319)"},
        {{"--joystick", "1", Cart("runner_picture")},
         "--joystick: '1' is not two hexadecimal digits"},
        {{"--colour", Cart("runner_picture")}, "unknown option '--colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome run = RunRunner(c.args);
        EXPECT_EQ(run.exitCode, kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vexmor-run: " + c.problem + "\nTry 'vexmor-run --help'.\n");
    }
    const Outcome help = RunRunner({"--help"});
    EXPECT_EQ(help.exitCode, kExitOk);
    EXPECT_EQ(help.out, UsageText());
    EXPECT_NE(help.out.find("A file shorter than 2 KB loads too"), std::string::npos);
}

// --until stops the machine right after the instruction that meets the condition, in the middle
// of its frame, and the outputs show it there: the JSON's registers and beam, the trace of the
// frame so far, the picture drawn up to the beam. Not met within the frames, the run ends with
// status 4; a condition that makes no sense is a bad argument.
TEST(Runner, UntilStopsMidFrameAndTheOutputsShowTheMachineThere) {
    const QString symbols = QString::fromStdString(test::CartridgePath("debugger_kernel"));
    const QString sym = symbols.left(symbols.size() - 4) + ".sym";
    const QString trace = OutputPath("until_trace.txt");
    const Outcome run = RunRunner({"--until", "at MidKernel and line 150", "--symbols", sym,
                                   "--json", "--trace", trace, Cart("debugger_kernel")});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const QJsonObject state = ParseJson(run.out);
    // The reset code's frame ended; the stop is in the next one.
    EXPECT_EQ(Statuses(state), (std::vector<int>{4}));
    EXPECT_EQ(state["beamLine"].toInt(), 150);
    EXPECT_EQ(state["lineCycleCount"].toInt(), 32);
    const unsigned next = (test::Symbol("debugger_kernel", "MidKernel") + 1) & 0x1FFF;
    EXPECT_EQ(state["cpu"].toObject()["PC"].toInt(), static_cast<int>(next));
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<std::string> rows = Lines(file.readAll().toStdString());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().substr(0, 10), " 150    32") << rows.back();
    const std::string at = " " + FourHexDigits(test::Symbol("debugger_kernel", "MidKernel")) + " ";
    EXPECT_NE(rows.back().find(at), std::string::npos) << rows.back();

    const Outcome never = RunRunner(
        {"--until", "collision CXP0FB D7", "--frames", "3", "--json", Cart("debugger_kernel")});
    EXPECT_EQ(never.exitCode, kExitExpectationFailed);
    EXPECT_EQ(never.err, "vexmor-run: --until collision CXP0FB D7: not met within 3 frames\n");
    EXPECT_EQ(Statuses(ParseJson(never.out)), (std::vector<int>{4, 4, 4}));

    const Outcome bad = RunRunner({"--until", "at Nowhere", Cart("debugger_kernel")});
    EXPECT_EQ(bad.exitCode, kExitUsage);
    EXPECT_EQ(bad.err,
              "vexmor-run: --until: not an address or label: Nowhere\n"
              "Try 'vexmor-run --help'.\n");
}

TEST(Runner, BenchPrintsTheFrameRate) {
    const Outcome run = RunRunner({"--bench", "3", Cart("runner_picture")});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_TRUE(testing::internal::RE::FullMatch(
        run.out,
        testing::internal::RE("3 frames in [0-9]+\\.[0-9]+ s: [0-9]+\\.[0-9] frames per second\n")))
        << run.out;
}

// The examples keep their 262-line frames whatever the controls do, and answer the controls
// their README names.
TEST(Runner, ExamplesRunWholeFramesAndAnswerTheirControls) {
    struct Case {
        const char* example;
        QStringList options;
        int ramAddress;  // a variable of the example
        int expected;
    };
    const Case cases[] = {
        {"castle", {}, 0x80, 1},                                // mirrored
        {"castle", {"--switches", "0D"}, 0x80, 0},              // Game Select: repeated
        {"castle", {"--switches", "07"}, 0x82, 0x0F},           // black and white: luminance only
        {"sprite", {"--joystick", "6F", "--fire"}, 0x80, 124},  // right and up to the frame
        {"sprite", {"--joystick", "9F"}, 0x81, 4},              // left and down
        {"collision", {}, 0x84, 31},  // frames in which ship and rock met on the first pass
        {"collision", {"--joystick", "EF"}, 0x84, 0},  // the rock moved up out of the way
        {"collision", {"--fire"}, 0x80, 18},           // the ship held at its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.example) + " " + c.options.join(' ').toStdString());
        const QString cartridge = QStringLiteral(VEXMOR_EXAMPLES_DIR "/") + c.example + ".bin";
        const Outcome run = RunRunner(QStringList{"--frames", "100", "--json"} + c.options +
                                      QStringList{cartridge});
        ASSERT_EQ(run.exitCode, kExitOk) << run.err;
        const QJsonObject state = ParseJson(run.out);
        EXPECT_EQ(Statuses(state), std::vector<int>(100, 4)) << "every frame ends at its VSYNC";
        EXPECT_EQ(state["beamLine"].toInt(), 37) << "262 lines: 299 down to 38";
        const std::vector<uint8_t> pageZero = HexToBytes(state["pageZero"]);
        ASSERT_EQ(pageZero.size(), 256u);
        EXPECT_EQ(pageZero[static_cast<std::size_t>(c.ramAddress)], c.expected);
    }
}

}  // namespace
}  // namespace vexmor

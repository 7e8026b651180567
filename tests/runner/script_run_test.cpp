// Scripts run by the built vexmor-run: on runner_script.bin, whose every answer to the controls
// follows from its program, and on our examples. Reports are read back with Qt's readers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QStringList>
#include <QXmlStreamReader>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "runner/options.h"
#include "tests/runner/run_support.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

using test::Cart;
using test::Outcome;
using test::OutputPath;
using test::ParseJson;
using test::RunRunner;
using test::WriteFile;

// Collects a JSON array's elements as ints so the runner's frames and lines arrays can be compared
// with vectors. By Qt's conversions a value that is not an array gives an empty vector, and an
// element that is not a number reads as 0.
std::vector<int> IntArray(const QJsonValue& value) {
    std::vector<int> numbers;
    for (const QJsonValue& v : value.toArray()) numbers.push_back(v.toInt());
    return numbers;
}

// Formats value in upper-case hexadecimal, zero-padded to digits places: Hex(0x46, 2) is "46", and
// Hex(0xF0A2 & 0x1FFF, 4) is "10A2". The 12-byte buffer holds the eight digits of a 32-bit
// unsigned value and the terminator, and snprintf cuts the text short rather than write past it.
std::string Hex(unsigned value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// A JUnit report as read back: the suite's counts and each test case.
struct JunitCase {
    std::string name;
    std::string classname;
    std::string time;
    std::string outcome{};  // "failure", "error" or empty for a case that passed
    std::string message{};
    std::string text{};
    // Only a failure element counts here. A case whose outcome is "error" is not Failed, which
    // keeps an input that could not be read apart from an expectation that did not hold.
    bool Failed() const { return outcome == "failure"; }
};
// The suites fields come from the root testsuites element and the suite fields from the testsuite
// inside it. Every count stays the attribute text as written, so tests compare "29" rather than
// 29. With several testsuite elements only the last one's values would remain.
struct JunitReport {
    // Stays false when the file cannot be opened, so ASSERT_TRUE(junit.wellFormed) also catches a
    // report that was never written.
    bool wellFormed = false;
    std::string suitesTests, suitesFailures, suitesErrors;
    std::string suiteName, suiteTests, suiteFailures, suiteErrors, suiteTime;
    // Maps each property's name to its value; a repeated name keeps the later value.
    std::map<std::string, std::string> properties;
    std::vector<JunitCase> cases;
    std::string systemOut;
};

// Walks the XML once with Qt's stream reader, keeping a stack of open element names so each
// element is taken only under its expected parent: testcase under testsuite, failure under
// testcase, and so on. Any other element or nesting adds a gtest failure to the calling test. Such
// an element is still pushed, so the end elements that follow keep popping the names they match.
JunitReport ReadJunit(const QString& path) {
    JunitReport report;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return report;
    QXmlStreamReader xml(&file);
    std::vector<std::string> open;  // the elements we are in, outermost first
    // Returns the named attribute of the current start element, or an empty string when it is
    // absent.
    const auto attribute = [&](const char* name) {
        return xml.attributes().value(QString::fromLatin1(name)).toString().toStdString();
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const std::string name = xml.name().toString().toStdString();
            // The outermost element has no parent, so testsuites is accepted only as the root.
            const std::string parent = open.empty() ? "" : open.back();
            if (name == "testsuites" && parent.empty()) {
                report.suitesTests = attribute("tests");
                report.suitesFailures = attribute("failures");
                report.suitesErrors = attribute("errors");
            } else if (name == "testsuite" && parent == "testsuites") {
                report.suiteName = attribute("name");
                report.suiteTests = attribute("tests");
                report.suiteFailures = attribute("failures");
                report.suiteErrors = attribute("errors");
                report.suiteTime = attribute("time");
            } else if (name == "properties" && parent == "testsuite") {
            } else if (name == "property" && parent == "properties") {
                // The properties element holds no data of its own. It is only pushed onto the
                // stack so that the property elements below it find their parent.
                report.properties[attribute("name")] = attribute("value");
            } else if (name == "testcase" && parent == "testsuite") {
                // Name, classname and time fill the first three fields. Outcome, message and text
                // start empty and are set only if a failure or error element follows.
                report.cases.push_back(
                    {attribute("name"), attribute("classname"), attribute("time")});
            } else if ((name == "failure" || name == "error") && parent == "testcase") {
                // back() always exists here, because a failure or error is accepted only under
                // testcase, and each testcase start pushed a case.
                report.cases.back().outcome = name;
                report.cases.back().message = attribute("message");
                // readElementText reads through this element's end, so the name is not pushed.
                // Pushing it would leave an entry that no end element pops, and wellFormed would
                // then turn false.
                report.cases.back().text = xml.readElementText().toStdString();
                continue;  // readElementText consumed the end element
            } else if (name == "system-out" && parent == "testsuite") {
                // The captured standard output is read the same way and is likewise not pushed.
                report.systemOut = xml.readElementText().toStdString();
                continue;
            } else {
                ADD_FAILURE() << "unexpected element " << name << " in " << parent;
            }
            open.push_back(name);
        } else if (xml.isEndElement()) {
            // Every start element not read with readElementText pushed its name, so each end
            // element seen here pops its own.
            open.pop_back();
        }
    }
    // A report counts as well formed only when the reader met no XML error and every opened
    // element was closed. A file cut off mid-element leaves names on the stack.
    report.wellFormed = !xml.hasError() && open.empty();
    return report;
}

// The suite's counts: "TESTS FAILURES ERRORS".
std::string Counts(const JunitReport& report) {
    // For instance "2 1 1" means two cases, one failure and one error.
    return report.suiteTests + " " + report.suiteFailures + " " + report.suiteErrors;
}

// A time in seconds as the report writes it: digits, a point and three decimals.
bool IsTime(const std::string& text) {
    // FullMatch needs the whole text to match, so "0.004" and "12.345" pass while "1.5", ".123"
    // and "0.0040" fail.
    return testing::internal::RE::FullMatch(text,
                                            testing::internal::RE("[0-9]+\\.[0-9][0-9][0-9]"));
}

// The second joystick, its fire button and the difficulty switches, as a cartridge of ours
// reads them (tests/carts/controls_second.asm), from the script and from the command line.
TEST(RunnerScript, TheSecondJoystickItsButtonAndTheDifficultySwitchesReachTheProgram) {
    const QString script = OutputPath("second.script");
    // The script checks two idle frames, then holds the second button, the joystick and the
    // switches for a frame, then releases only the button and presses it. press fire2 2 runs two
    // frames with the button down, so ram[81] reads 00 straight after it and 80 once a frame runs
    // with it released.
    WriteFile(script,
              "frames 2\n"
              "expect ram[80] == 0F           # nothing held\n"
              "expect ram[81] == 80\n"
              "expect ram[82] == 00           # both difficulties B\n"
              "expect pixel[0,150] == 00\n"
              "hold fire2 joystick=F6 switches=4F\n"
              "frames 1\n"
              "expect ram[80] == 06           # right and up held (D3, D0 clear)\n"
              "expect ram[81] == 00           # INPT5 D7 clear\n"
              "expect ram[82] == 40           # left difficulty A\n"
              "expect pixel[0,150] == 46\n"
              "release fire2\n"
              "frames 1\n"
              "expect ram[81] == 80\n"
              "expect ram[80] == 06           # the joystick still held\n"
              "press fire2 2\n"
              "expect ram[81] == 00\n"
              "frames 1\n"
              "expect ram[81] == 80\n");
    const Outcome run = RunRunner({"--script", script, Cart("controls_second")});
    // A zero exit with nothing on standard error means every expect in the script held, since each
    // failing one prints a line there.
    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");

    // The same kind of inputs, given as options instead of script commands; --json prints the
    // machine state after the frames.
    const Outcome held = RunRunner({"--fire2", "--switches", "CF", "--joystick", "F5", "--frames",
                                    "2", "--json", Cart("controls_second")});
    ASSERT_EQ(held.exitCode, kExitOk) << held.err;
    // pageZero is a hex string that HexToBytes turns into bytes. The size check keeps the indexing
    // at 80 to 82 inside the vector.
    const std::vector<uint8_t> page = test::HexToBytes(ParseJson(held.out)["pageZero"]);
    ASSERT_EQ(page.size(), 256u);
    EXPECT_EQ(page[0x80], 0x05);
    EXPECT_EQ(page[0x81], 0x00);
    EXPECT_EQ(page[0x82], 0xC0);
}

// Every command on runner_script.bin, each expectation as the program's logic has it.
TEST(RunnerScript, WholeScriptHoldsEveryExpectation) {
    const QString script = OutputPath("whole.script");
    const QString picture = OutputPath("whole_first.png");
    const QString report = OutputPath("whole.xml");
    // Removing the picture and the report first ensures that what the later checks read was
    // written by this run.
    QFile::remove(picture);
    QFile::remove(report);
    // The png after the third frame saves the picture that the later expect picture lines compare
    // with. The frame is equal after a plain frame, unequal while the joystick turns it red, and
    // equal again after the release.
    WriteFile(script,
              "# The reset frame, which runs the set-up, then two whole frames.\n"
              "frames 3\n"
              "expect lines == 262            # 3 + 37 + 192 + 30 WSYNCs\n"
              "expect status == vsync\n"
              "expect ram[83] == 02           # counted after each VSYNC: not in the reset frame\n"
              "expect cpu.pc == AfterVsync\n"
              "png " +
                  picture.toStdString() +
                  "\n"
                  "\n"
                  "press select 1                 # BRK after the three lines of VSYNC\n"
                  "expect status == brk\n"
                  "expect lines == 3\n"
                  "frames 1                       # the rest of that frame, from the BRK on\n"
                  "expect lines == 259\n"
                  "expect status == vsync\n"
                  "press fire 1                   # 300 lines: the frame runs out without VSYNC\n"
                  "expect status == full\n"
                  "expect lines == 299\n"
                  "expect ram[82] == 3C           # INPT4 as the frame read it: D7 clear, the "
                  "operand byte in D6-D0\n"
                  "frames 1                       # the 300th line\n"
                  "expect lines == 1\n"
                  "frames 1\n"
                  "expect lines == 262\n"
                  "expect picture == " +
                  picture.toStdString() +
                  "\n"
                  "press reset 2\n"
                  "expect ram[84] == 02           # frames that saw Game Reset\n"
                  "expect ram[81] == 0E\n"
                  "frames 1\n"
                  "expect ram[81] == 0F           # released after its two frames\n"
                  "hold joystick=7F switches=07   # right, and black and white\n"
                  "frames 1\n"
                  "expect ram[80] == 7F\n"
                  "expect ram[81] == 07\n"
                  "expect pixel[0,100] == 36      # red while pushed right\n"
                  "expect picture != " +
                  picture.toStdString() +
                  "\n"
                  "release\n"
                  "frames 1\n"
                  "expect ram[80] >= FF\n"
                  "expect ram[81] == 0F\n"
                  "expect picture == " +
                  picture.toStdString() +
                  "\n"
                  "probe 88,140                   # pixel 44: player 0 over the playfield\n"
                  "frames 1\n"
                  "expect probe.objects == Player0 Playfield\n"
                  "expect probe.color == 46\n"
                  "expect pixel[88,140] == 46\n"
                  "expect ram[09] == 84           # the image of COLUBK: blue again\n"
                  "expect cpu.s == FF\n");
    // The symbol file sits beside the cartridge with .sym in place of .bin and lets the script
    // name AfterVsync. --json prints the per-frame arrays checked below.
    const Outcome run = RunRunner(
        {"--script", script, "--symbols",
         QString::fromStdString(test::CartridgePath("runner_script")).replace(".bin", ".sym"),
         "--junit", report, "--json", Cart("runner_script")});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");

    const QJsonObject state = ParseJson(run.out);
    // The reset frame: the set-up clears the RAM in 1159 cycles and ends its 16th line by WSYNC;
    // VSYNC follows in the next line.
    EXPECT_EQ(IntArray(state["frames"]),
              (std::vector<int>{4, 4, 4, 1, 4, 0, 4, 4, 4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(IntArray(state["lines"]),
              (std::vector<int>{16, 262, 262, 3, 259, 299, 1, 262, 262, 262, 262, 262, 262, 262}));
    EXPECT_TRUE(state["probe"].toObject()["captured"].toBool());
    // objects is the probe's bit set: Player0 (4) with Playfield (1) gives 5, the same set the
    // script's probe.objects line names.
    EXPECT_EQ(state["probe"].toObject()["objects"].toInt(), 5);

    const JunitReport junit = ReadJunit(report);
    ASSERT_TRUE(junit.wellFormed);
    // 29 is the number of expect lines in the script. Each becomes one test case, while frames,
    // press, hold, release, png and probe lines do not.
    EXPECT_EQ(junit.suitesTests, "29");
    EXPECT_EQ(junit.suitesFailures, "0");
    EXPECT_EQ(junit.suiteName, script.toStdString());
    EXPECT_EQ(junit.suiteTests, "29");
    EXPECT_EQ(junit.suiteFailures, "0");
    ASSERT_EQ(junit.cases.size(), 29u);
    EXPECT_EQ(junit.suitesErrors, "0");
    EXPECT_TRUE(IsTime(junit.suiteTime)) << junit.suiteTime;
    EXPECT_EQ(junit.properties.at("script"), script.toStdString());
    EXPECT_EQ(junit.properties.at("cartridge"), Cart("runner_script").toStdString());
    EXPECT_EQ(junit.cases[0].name, "line 3: expect lines == 262");
    EXPECT_EQ(junit.cases[0].classname, script.toStdString());
    EXPECT_EQ(junit.cases[28].name, "line 46: expect cpu.s == FF");
    // Every case must have passed and carry a time in the report's three-decimal form.
    for (const JunitCase& c : junit.cases) {
        EXPECT_EQ(c.outcome, "") << c.name;
        EXPECT_TRUE(IsTime(c.time)) << c.name << ": " << c.time;
    }
}

// Failing expectations: one line each on standard error, the run goes on, status 4, and the
// report names each failure.
TEST(RunnerScript, FailingExpectationsAreReportedAndTheRunGoesOn) {
    const QString script = OutputPath("failing.script");
    const QString report = OutputPath("failing.xml");
    const QString picture = OutputPath("failing_last.png");
    // Removed first, so its existence at the end shows that the png on the last script line ran
    // after the failing expectations.
    QFile::remove(picture);
    WriteFile(script,
              "frames 2\n"
              "expect ram[83] == 05\n"
              "expect lines != 262\n"
              "hold joystick=7F\n"
              "frames 1\n"
              "expect pixel[0,100] == 84\n"
              "probe 120,299                  # line 0, which no frame reaches\n"
              "frames 1\n"
              "expect probe.objects == none\n"
              "expect status == vsync\n"
              "expect cpu.pc < 1000\n"
              "png " +
                  picture.toStdString() + "\n");
    // Without --json nothing goes to standard output, which the run.out check relies on.
    const Outcome run = RunRunner({"--script", script, "--junit", report, Cart("runner_script")});
    EXPECT_EQ(run.exitCode, kExitExpectationFailed);
    EXPECT_EQ(run.out, "");
    // The failing cpu.pc line prints the counter as four hex digits after & 0x1FFF, so the
    // expected text masks the AfterVsync symbol the same way.
    const std::string pc = Hex(test::Symbol("runner_script", "AfterVsync") & 0x1FFFu, 4);
    const std::string name = script.toStdString();
    const std::vector<std::string> failures = {
        "expected ram[83] == 05, got 01",
        "expected lines != 262, got 262",
        "expected pixel[0,100] == 84, got 36",
        "expected probe.objects == none, got nothing: the probe did not fire in the frame after it",
        "expected cpu.pc < 1000, got " + pc,
    };
    // The script lines of the five failures, in the order of the failures vector. Each standard
    // error line reads "<script>:<line>: <failure>".
    const std::vector<int> lines = {2, 3, 6, 9, 11};
    std::string expectedErr;
    for (std::size_t i = 0; i < failures.size(); ++i) {
        expectedErr += name + ":" + std::to_string(lines[i]) + ": " + failures[i] + "\n";
    }
    EXPECT_EQ(run.err, expectedErr);
    EXPECT_TRUE(QFile::exists(picture)) << "the commands after the failures ran";

    const JunitReport junit = ReadJunit(report);
    ASSERT_TRUE(junit.wellFormed);
    EXPECT_EQ(junit.suitesTests, "6");
    EXPECT_EQ(junit.suitesFailures, "5");
    EXPECT_EQ(junit.suiteFailures, "5");
    EXPECT_EQ(junit.suiteErrors, "0");
    ASSERT_EQ(junit.cases.size(), 6u);
    std::size_t failure = 0;
    for (const JunitCase& c : junit.cases) {
        SCOPED_TRACE(c.name);
        if (c.name == "line 10: expect status == vsync") {
            EXPECT_EQ(c.outcome, "");
            continue;
        }
        ASSERT_LT(failure, failures.size());
        const std::string line = std::to_string(lines[failure]);
        EXPECT_TRUE(c.Failed());
        // rfind(prefix, 0) == 0 is a starts-with test: the case name must begin with its script
        // line and the expect command.
        EXPECT_EQ(c.name.rfind("line " + line + ": expect ", 0), 0u);
        EXPECT_EQ(c.message, failures[failure]);
        // The failure element's text repeats the standard error line without its newline.
        EXPECT_EQ(c.text, name + ":" + line + ": " + failures[failure]);
        ++failure;
    }
    // All five failures must have been matched, not fewer.
    EXPECT_EQ(failure, failures.size());
}

// An until stops mid-frame and the expectations after it read the machine there; frames then
// goes on from there. One not met within its frames fails as an expectation, with its line.
TEST(RunnerScript, UntilStopsMidFrameAndFailsWhenNotMet) {
    const QString script = OutputPath("until.script");
    const QString report = OutputPath("until.xml");
    const QString cart = Cart("debugger_kernel");
    // Swaps the four-character .bin ending for .sym to name the symbol file beside the cartridge.
    const QString sym = cart.left(cart.size() - 4) + ".sym";
    // After stopping at MidKernel, the script expects the counter one byte past the label, masked
    // and printed as four hex digits the way the runner shows addresses.
    const std::string next = Hex((test::Symbol("debugger_kernel", "MidKernel") + 1) & 0x1FFFu, 4);
    WriteFile(script,
              "until at MidKernel and line 150 within 2 frames\n"
              "expect beam.line == 150\n"
              "expect beam.cycle == 32\n"
              "expect cpu.pc == " +
                  next +
                  "\n"
                  "expect ram[80] == 01              # Counter: the first whole frame\n"
                  "frames 1                          # the rest of that frame\n"
                  "expect status == vsync\n"
                  "until collision CXP0FB D7 within 2 frames\n"
                  "expect ram[80] == 03\n"
                  "until write Counter\n"
                  "expect ram[80] == 04\n");
    const Outcome run = RunRunner({"--script", script, "--symbols", sym, "--junit", report, cart});
    // The one unmet until gives the expectation-failed status and a single standard error line.
    // The expects after it, ram[80] == 03 and == 04, pass, so the run went on.
    EXPECT_EQ(run.exitCode, kExitExpectationFailed);
    const std::string failure =
        "expected until collision CXP0FB D7 within 2 frames, not met within 2 frames";
    EXPECT_EQ(run.err, script.toStdString() + ":8: " + failure + "\n");
    const JunitReport junit = ReadJunit(report);
    ASSERT_TRUE(junit.wellFormed);
    EXPECT_EQ(junit.suiteTests, "10");
    EXPECT_EQ(junit.suiteFailures, "1");
    ASSERT_EQ(junit.cases.size(), 10u);
    EXPECT_EQ(junit.cases[0].name, "line 1: until at MidKernel and line 150 within 2 frames");
    EXPECT_EQ(junit.cases[0].outcome, "");
    EXPECT_EQ(junit.cases[6].name, "line 8: until collision CXP0FB D7 within 2 frames");
    EXPECT_TRUE(junit.cases[6].Failed());
    EXPECT_EQ(junit.cases[6].message, failure);
}

// A picture saved by png compares equal with the same frame, and unequal as soon as one pixel
// of the file differs; the message counts the pixels and names the first.
TEST(RunnerScript, PictureExpectationFailsWhenOnePixelChanges) {
    const QString saved = OutputPath("picture_saved.png");
    const QString save = OutputPath("picture_save.script");
    // A first run saves the picture after two frames, and each comparison script below runs the
    // same two frames.
    WriteFile(save, "frames 2\npng " + saved.toStdString() + "\n");
    const Outcome first = RunRunner({"--script", save, Cart("runner_script")});
    ASSERT_EQ(first.exitCode, kExitOk) << first.err;
    const QImage image(saved);
    // The file must hold palette indices: pixelIndex, and setPixel with an index, work only on an
    // indexed image.
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);

    // An x below zero marks the control case, which compares the picture unchanged.
    struct Case {
        int x, y;
        int index;      // the frame's colour byte there
        int changedTo;  // the file's
    };
    const Case cases[] = {
        {-1, -1, 0, 0},          // unchanged: the same picture
        {100, 140, 0x46, 0x47},  // in player 0
        {0, 40, 0x84, 0x00},     // the first pixel of the first picture line
        {319, 299, 0x00, 0xFE},  // the last pixel, on the row no frame writes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // A QImage copy shares its data until written, so setPixel on changed leaves image as read
        // for the next case.
        QImage changed = image;
        if (c.x >= 0) {
            // Checking the frame's byte first makes sure the table matches the picture before the
            // file is altered.
            ASSERT_EQ(image.pixelIndex(c.x, c.y), c.index);
            changed.setPixel(c.x, c.y, static_cast<uint>(c.changedTo));
        }
        // Every case overwrites the same file and script, so each run compares only this case's
        // change.
        const QString file = OutputPath("picture_changed.png");
        ASSERT_TRUE(changed.save(file, "PNG"));
        const QString script = OutputPath("picture_compare.script");
        WriteFile(script, "frames 2\nexpect picture == " + file.toStdString() + "\n");
        const Outcome run = RunRunner({"--script", script, Cart("runner_script")});
        if (c.x < 0) {
            EXPECT_EQ(run.exitCode, kExitOk) << run.err;
            EXPECT_EQ(run.err, "");
            continue;
        }
        // For 100,140 the message ends "got 1 pixel different, the first at 100,140: 46 where the
        // file has 47". The frame's byte comes first, then the file's, each as two hex digits.
        EXPECT_EQ(run.exitCode, kExitExpectationFailed);
        EXPECT_EQ(run.err, script.toStdString() + ":2: expected picture == " + file.toStdString() +
                               ", got 1 pixel different, the first at " + std::to_string(c.x) +
                               "," + std::to_string(c.y) + ": " + Hex(unsigned(c.index), 2) +
                               " where the file has " + Hex(unsigned(c.changedTo), 2) + "\n");
    }
}

// A picture to compare with that cannot be read is a file that cannot be read, as the other
// inputs: status 1, its name and the reason, one line of our own (nothing of the PNG decoder),
// and an error in the report, while the other expectations are still checked.
TEST(RunnerScript, UnreadablePictureEndsWithStatusOne) {
    const QString saved = OutputPath("unreadable_saved.png");
    WriteFile(OutputPath("unreadable_save.script"), "frames 2\npng " + saved.toStdString() + "\n");
    // A good PNG written by the runner is the base for the damaged copies made next.
    ASSERT_EQ(RunRunner({"--script", OutputPath("unreadable_save.script"), Cart("runner_script")})
                  .exitCode,
              kExitOk);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    const QString grey = OutputPath("unreadable_grey.png");
    // Converting to Grayscale8 still gives a valid PNG, but one that no longer holds palette
    // indices, which is the grey case's reason.
    ASSERT_TRUE(QImage(saved).convertToFormat(QImage::Format_Grayscale8).save(grey, "PNG"));
    const QString truncated = OutputPath("unreadable_truncated.png");
    // Takes the first 200 bytes before byte 60 is flipped below. Flipping first would put the
    // damaged byte into this copy too, and its expected reason could change.
    WriteFile(truncated, bytes.left(200).toStdString());
    const QString corrupt = OutputPath("unreadable_corrupt.png");
    bytes[60] = static_cast<char>(bytes[60] ^ 0xFF);  // in the palette: its check sum fails
    WriteFile(corrupt, bytes.toStdString());
    const QString text = OutputPath("unreadable_text.png");
    WriteFile(text, "not a picture\n");

    struct Case {
        QString file;
        std::string reason;
    };
    // The directory case uses the test output directory, which exists, so opening it as a picture
    // fails because it is a directory.
    const Case cases[] = {
        {OutputPath("none.png"), "No such file or directory"},
        {QStringLiteral(VEXMOR_RUNNER_OUTPUT_DIR), "Is a directory"},
        {text, "not a PNG file"},
        {truncated, "not a readable PNG file (libpng error: Read Error)"},
        {corrupt, "not a readable PNG file (libpng error: PLTE: CRC error)"},
        {grey, "not a 320x300 picture of palette indices"},
    };
    // Each case reuses one script and report path. The script's third line fails after the picture
    // error, which shows the later expectations are still checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString script = OutputPath("unreadable.script");
        const QString report = OutputPath("unreadable.xml");
        WriteFile(script,
                  "frames 2\nexpect picture == " + c.file.toStdString() + "\nexpect lines == 1\n");
        const Outcome run =
            RunRunner({"--script", script, "--junit", report, Cart("runner_script")});
        // A picture that cannot be read sets the file-error status even though an expectation also
        // failed.
        EXPECT_EQ(run.exitCode, kExitFileError);
        const std::string message =
            "cannot read picture '" + c.file.toStdString() + "': " + c.reason;
        EXPECT_EQ(run.err, script.toStdString() + ":2: " + message + "\n" + script.toStdString() +
                               ":3: expected lines == 1, got 262\n");
        const JunitReport junit = ReadJunit(report);
        ASSERT_TRUE(junit.wellFormed);
        // Two cases: one failure from lines == 1 and one error from the picture. A file that
        // cannot be read counts as an error, not as a failed comparison.
        EXPECT_EQ(Counts(junit), "2 1 1");
        ASSERT_EQ(junit.cases.size(), 2u);
        EXPECT_EQ(junit.cases[0].outcome, "error");
        EXPECT_EQ(junit.cases[0].message, message);
        EXPECT_EQ(junit.cases[1].outcome, "failure");
    }
}

// Faulty lines are all reported before anything runs: no frame, no picture; the report has an
// error for each.
TEST(RunnerScript, FaultyLinesAreReportedAndNothingRuns) {
    const QString script = OutputPath("faulty.script");
    const QString picture = OutputPath("faulty.png");
    const QString report = OutputPath("faulty.xml");
    // Both are removed first, so the picture's absence and the report's contents can come only
    // from this run.
    QFile::remove(picture);
    QFile::remove(report);
    WriteFile(script, "frames 2\npng " + picture.toStdString() +
                          "\nframes 0\n# fine\nexpect ram[184] == 00\nexpect lines == 262\n");
    const Outcome run =
        RunRunner({"--script", script, "--junit", report, "--json", Cart("runner_script")});
    // Faulty lines give the usage status, and --json prints nothing because no frame ran.
    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_EQ(run.out, "");
    const std::string name = script.toStdString();
    EXPECT_EQ(run.err, name + ":3: frames: 0 is out of range (1 to 1000000)\n" + name +
                           ":5: expect: address 184 is out of range (00 to FF: page zero)\n");
    EXPECT_FALSE(QFile::exists(picture));
    const JunitReport junit = ReadJunit(report);
    ASSERT_TRUE(junit.wellFormed);
    EXPECT_EQ(Counts(junit), "2 0 2");
    ASSERT_EQ(junit.cases.size(), 2u);
    EXPECT_EQ(junit.cases[0].name, "line 3");
    EXPECT_EQ(junit.cases[0].outcome, "error");
    EXPECT_EQ(junit.cases[0].text, name + ":3: frames: 0 is out of range (1 to 1000000)");
    EXPECT_EQ(junit.cases[1].name, "line 5");
}

// A bad opcode ends the frames; the checks and pictures after it still see the state it left.
TEST(RunnerScript, BadOpcodeEndsTheFramesButNotTheChecks) {
    const QString script = OutputPath("bad_opcode.script");
    const QString report = OutputPath("bad_opcode.xml");
    const QString picture = OutputPath("bad_opcode.png");
    QFile::remove(picture);
    WriteFile(script,
              "frames 5\n"
              "expect status == bad-opcode\n"
              "expect lines == 100\n"
              "frames 2\n"
              "expect cpu.pc == Bad\n"
              "expect ram[09] == 80\n"
              "png " +
                  picture.toStdString() + "\n");
    const QString symbols =
        QString::fromStdString(test::CartridgePath("runner_bad_opcode")).replace(".bin", ".sym");
    const Outcome run = RunRunner({"--script", script, "--symbols", symbols, "--junit", report,
                                   "--json", Cart("runner_bad_opcode")});
    // The exit code is the bad-opcode status even though ram[09] also failed.
    EXPECT_EQ(run.exitCode, kExitBadOpcode);
    // The message gives the stopped address after "Bad opcode @:", masked and printed as four hex
    // digits like the cpu.pc values.
    const std::string bad =
        "Bad opcode @:" + Hex(test::Symbol("runner_bad_opcode", "Bad") & 0x1FFFu, 4);
    // The expectation failure is printed first, and the bad opcode message comes after it.
    EXPECT_EQ(run.err, script.toStdString() + ":6: expected ram[09] == 80, got 84\n" + bad + "\n");
    // Status 2 is bad-opcode, as StatusName(2) names it in the script tests.
    EXPECT_EQ(IntArray(ParseJson(run.out)["frames"]), std::vector<int>{2});
    EXPECT_TRUE(QFile::exists(picture));
    const JunitReport junit = ReadJunit(report);
    ASSERT_TRUE(junit.wellFormed);
    EXPECT_EQ(Counts(junit), "5 1 1");
    ASSERT_EQ(junit.cases.size(), 5u);
    EXPECT_EQ(junit.cases[0].name, "line 1: the frames ended");
    EXPECT_EQ(junit.cases[0].outcome, "error");
    EXPECT_EQ(junit.cases[0].message, bad);
}

TEST(RunnerScript, FilesThatCannotBeReadOrWrittenEndWithStatusOne) {
    const QString script = OutputPath("files.script");
    // The png goes into a folder that does not exist, so the cases that get past reading their
    // inputs fail when writing it.
    WriteFile(script, "frames 1\npng " + OutputPath("no_such_folder/a.png").toStdString() +
                          "\nexpect status == vsync\n");
    const QString missing = OutputPath("no_such_file");
    // Neither an endless device nor a FIFO without a writer may keep the run waiting, nor may a
    // file past its bound be read.
    const QString fifo = OutputPath("files.fifo");
    // mkfifo fails on a path that already exists, so any FIFO left from an earlier run is removed
    // first. Mode 0600 lets only the owner open it.
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = OutputPath("files_large.script");
    // One byte over 1 MiB, just past the script bound the runner states. The symbols file below is
    // one byte over 4 MiB, its own bound.
    WriteFile(large, std::string((1u << 20) + 1, '\n'));
    const QString largeSymbols = OutputPath("files_large.sym");
    WriteFile(largeSymbols, std::string((4u << 20) + 1, '\n'));
    const QString garbage = OutputPath("files_garbage.sym");
    // A small, readable file that holds no line the symbol reader accepts as a label.
    WriteFile(garbage, "this is no symbol file\n\x01\x02\n");
    // /dev/zero never ends, so the runner must refuse it as a device rather than read it.
    const std::string device = "it is a device, not a regular file";
    struct Case {
        QStringList args;
        std::string err;  // the start of standard error
    };
    // Only the start of standard error is compared. The write cases stop at "': " because the
    // system's reason follows. The --junit case still fails first at the PNG, since its script
    // writes the same unreachable picture.
    const Case cases[] = {
        {{"--script", missing},
         "vexmor-run: cannot read script '" + missing.toStdString() +
             "': No such file or directory\n"},
        {{"--script", "/dev/zero"}, "vexmor-run: cannot read script '/dev/zero': " + device + "\n"},
        {{"--script", fifo},
         "vexmor-run: cannot read script '" + fifo.toStdString() +
             "': it is a FIFO, not a regular file\n"},
        {{"--script", large},
         "vexmor-run: cannot read script '" + large.toStdString() +
             "': larger than 1 MB, the most this file may hold\n"},
        {{"--script", script, "--symbols", missing},
         "vexmor-run: cannot read symbols '" + missing.toStdString() +
             "': No such file or directory\n"},
        {{"--script", script, "--symbols", "/dev/zero"},
         "vexmor-run: cannot read symbols '/dev/zero': " + device + "\n"},
        {{"--script", script, "--symbols", largeSymbols},
         "vexmor-run: cannot read symbols '" + largeSymbols.toStdString() +
             "': larger than 4 MB, the most this file may hold\n"},
        {{"--script", script, "--symbols", garbage},
         "vexmor-run: no labels read from '" + garbage.toStdString() +
             "' (dasm -s writes one label a line)\n"},
        {{"--script", script},
         "vexmor-run: cannot write PNG '" + OutputPath("no_such_folder/a.png").toStdString() +
             "': "},
        {{"--script", script, "--junit", OutputPath("no_such_folder/r.xml")},
         "vexmor-run: cannot write PNG '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome run = RunRunner(c.args + QStringList{Cart("runner_script")});
        EXPECT_EQ(run.exitCode, kExitFileError);
        // rfind(c.err, 0) == 0 is a starts-with test on standard error.
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    }
    // With --junit, an input that cannot be read is the report's one error.
    const QString report = OutputPath("files.xml");
    // Even when the script cannot be read, the report is written with that failure as its only
    // case, an error.
    const Outcome run = RunRunner({"--script", missing, "--junit", report, Cart("runner_script")});
    EXPECT_EQ(run.exitCode, kExitFileError);
    const JunitReport junit = ReadJunit(report);
    ASSERT_TRUE(junit.wellFormed);
    EXPECT_EQ(junit.suiteErrors, "1");
    ASSERT_EQ(junit.cases.size(), 1u);
    EXPECT_EQ(junit.cases[0].outcome, "error");
    EXPECT_EQ(junit.cases[0].message,
              "cannot read script '" + missing.toStdString() + "': No such file or directory");
    // Here the report itself cannot be written. Its message follows the PNG error, so find is used
    // rather than a prefix match.
    const Outcome unwritable = RunRunner(
        {"--script", script, "--junit", OutputPath("no_such_folder/r.xml"), Cart("runner_script")});
    EXPECT_NE(unwritable.err.find("vexmor-run: cannot write the report '" +
                                  OutputPath("no_such_folder/r.xml").toStdString() + "': "),
              std::string::npos)
        << unwritable.err;
}

// The README shows the example script that the test command runs, word for word.
// The README's script with until, on the sprite demo, holds as the README says.
TEST(RunnerScript, ReadmesUntilScriptHolds) {
    QFile file(QStringLiteral(VEXMOR_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string readme = file.readAll().toStdString();
    // The script is the first fenced block after this sentence. block + 4 skips the opening fence
    // and its newline, and the length end - block - 4 stops before the closing fence.
    const std::size_t intro = readme.find("The same in a script, with `until`");
    ASSERT_NE(intro, std::string::npos);
    const std::size_t block = readme.find("```\n", intro);
    ASSERT_NE(block, std::string::npos);
    const std::size_t end = readme.find("```\n", block + 4);
    ASSERT_NE(end, std::string::npos);
    const QString script = OutputPath("readme_until.script");
    WriteFile(script, readme.substr(block + 4, end - block - 4));
    const QString sprite = test::Example("sprite");
    // Replaces the example's four-character extension with .sym, giving the labels its until lines
    // use.
    const QString sym = sprite.left(sprite.size() - 4) + ".sym";
    const Outcome run = RunRunner({"--script", script, "--symbols", sym, sprite});
    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
}

TEST(RunnerScript, ReadmeShowsTheExampleScript) {
    // The lambda uses EXPECT because gtest's ASSERT can only return from a void function. A file
    // that fails to open reads as empty, so the comparison below fails too.
    const auto read = [](const char* name) {
        QFile file(QStringLiteral(VEXMOR_SOURCE_DIR "/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll().toStdString();
    };
    const std::string readme = read("README.md");
    const std::string script = read("examples/sprite.script");
    const std::size_t section = readme.find("\n## Testing your cartridge in CI\n");
    ASSERT_NE(section, std::string::npos);
    const std::size_t block = readme.find("```\n", section);
    ASSERT_NE(block, std::string::npos);
    // The script is compared together with the closing fence, so the block must hold exactly the
    // example file and end right after it. Any extra line before the fence fails.
    EXPECT_EQ(readme.substr(block + 4, script.size() + 4), script + "```\n");
}

}  // namespace
}  // namespace vexmor

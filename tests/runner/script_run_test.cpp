// Scripts run by the built vexmor-run: on runner_script.bin, whose every answer to the controls
// follows from its program, and on our examples. Reports are read back with Qt's readers.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QStringList>
#include <QXmlStreamReader>
#include <cstdio>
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

std::vector<int> IntArray(const QJsonValue& value) {
    std::vector<int> numbers;
    for (const QJsonValue& v : value.toArray()) numbers.push_back(v.toInt());
    return numbers;
}

std::string Hex(unsigned value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// A JUnit report as read back: the suite's counts and each test case.
struct JunitCase {
    std::string name;
    std::string file;
    std::string line;
    bool failed = false;
    std::string failureMessage{};
    std::string failureText{};
};
struct JunitReport {
    bool wellFormed = false;
    std::string suitesTests, suitesFailures;
    std::string suiteName, suiteTests, suiteFailures;
    std::vector<JunitCase> cases;
    std::string systemErr;
};

JunitReport ReadJunit(const QString& path) {
    JunitReport report;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return report;
    QXmlStreamReader xml(&file);
    std::vector<std::string> open;  // the elements we are in, outermost first
    const auto attribute = [&](const char* name) {
        return xml.attributes().value(QString::fromLatin1(name)).toString().toStdString();
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const std::string name = xml.name().toString().toStdString();
            const std::string parent = open.empty() ? "" : open.back();
            if (name == "testsuites" && parent.empty()) {
                report.suitesTests = attribute("tests");
                report.suitesFailures = attribute("failures");
            } else if (name == "testsuite" && parent == "testsuites") {
                report.suiteName = attribute("name");
                report.suiteTests = attribute("tests");
                report.suiteFailures = attribute("failures");
            } else if (name == "testcase" && parent == "testsuite") {
                report.cases.push_back({attribute("name"), attribute("file"), attribute("line")});
            } else if (name == "failure" && parent == "testcase") {
                report.cases.back().failed = true;
                report.cases.back().failureMessage = attribute("message");
                report.cases.back().failureText = xml.readElementText().toStdString();
                continue;  // readElementText consumed the end element
            } else if (name == "system-err" && parent == "testsuite") {
                report.systemErr = xml.readElementText().toStdString();
                continue;
            } else {
                ADD_FAILURE() << "unexpected element " << name << " in " << parent;
            }
            open.push_back(name);
        } else if (xml.isEndElement()) {
            open.pop_back();
        }
    }
    report.wellFormed = !xml.hasError() && open.empty();
    return report;
}

// Every command on runner_script.bin, each expectation as the program's logic has it.
TEST(RunnerScript, WholeScriptHoldsEveryExpectation) {
    const QString script = OutputPath("whole.script");
    const QString picture = OutputPath("whole_first.png");
    const QString report = OutputPath("whole.xml");
    QFile::remove(picture);
    QFile::remove(report);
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
    EXPECT_EQ(state["probe"].toObject()["objects"].toInt(), 5);

    const JunitReport junit = ReadJunit(report);
    ASSERT_TRUE(junit.wellFormed);
    EXPECT_EQ(junit.suitesTests, "29");
    EXPECT_EQ(junit.suitesFailures, "0");
    EXPECT_EQ(junit.suiteName, script.toStdString());
    EXPECT_EQ(junit.suiteTests, "29");
    EXPECT_EQ(junit.suiteFailures, "0");
    ASSERT_EQ(junit.cases.size(), 29u);
    EXPECT_EQ(junit.cases[0].name, "line 3: expect lines == 262");
    EXPECT_EQ(junit.cases[0].file, script.toStdString());
    EXPECT_EQ(junit.cases[0].line, "3");
    EXPECT_EQ(junit.cases[28].name, "line 46: expect cpu.s == FF");
    for (const JunitCase& c : junit.cases) EXPECT_FALSE(c.failed) << c.name;
    EXPECT_EQ(junit.systemErr, "");
}

// Failing expectations: one line each on standard error, the run goes on, status 4, and the
// report names each failure.
TEST(RunnerScript, FailingExpectationsAreReportedAndTheRunGoesOn) {
    const QString script = OutputPath("failing.script");
    const QString report = OutputPath("failing.xml");
    const QString picture = OutputPath("failing_last.png");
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
    const Outcome run = RunRunner({"--script", script, "--junit", report, Cart("runner_script")});
    EXPECT_EQ(run.exitCode, kExitExpectationFailed);
    EXPECT_EQ(run.out, "");
    const std::string pc = Hex(test::Symbol("runner_script", "AfterVsync") & 0x1FFFu, 4);
    const std::string name = script.toStdString();
    const std::vector<std::string> failures = {
        "expected ram[83] == 05, got 01",
        "expected lines != 262, got 262",
        "expected pixel[0,100] == 84, got 36",
        "expected probe.objects == none, got nothing: the probe did not fire in the frame after it",
        "expected cpu.pc < 1000, got " + pc,
    };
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
    ASSERT_EQ(junit.cases.size(), 6u);
    std::size_t failure = 0;
    for (const JunitCase& c : junit.cases) {
        SCOPED_TRACE(c.name);
        if (c.name == "line 10: expect status == vsync") {
            EXPECT_FALSE(c.failed);
            continue;
        }
        ASSERT_LT(failure, failures.size());
        EXPECT_TRUE(c.failed);
        EXPECT_EQ(c.line, std::to_string(lines[failure]));
        EXPECT_EQ(c.failureMessage, failures[failure]);
        EXPECT_EQ(c.failureText, name + ":" + c.line + ": " + failures[failure]);
        ++failure;
    }
    EXPECT_EQ(failure, failures.size());
}

// A picture saved by png compares equal with the same frame, and unequal as soon as one pixel
// of the file differs; the message counts the pixels and names the first.
TEST(RunnerScript, PictureExpectationFailsWhenOnePixelChanges) {
    const QString saved = OutputPath("picture_saved.png");
    const QString save = OutputPath("picture_save.script");
    WriteFile(save, "frames 2\npng " + saved.toStdString() + "\n");
    const Outcome first = RunRunner({"--script", save, Cart("runner_script")});
    ASSERT_EQ(first.exitCode, kExitOk) << first.err;
    const QImage image(saved);
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);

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
        QImage changed = image;
        if (c.x >= 0) {
            ASSERT_EQ(image.pixelIndex(c.x, c.y), c.index);
            changed.setPixel(c.x, c.y, static_cast<uint>(c.changedTo));
        }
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
        EXPECT_EQ(run.exitCode, kExitExpectationFailed);
        EXPECT_EQ(run.err, script.toStdString() + ":2: expected picture == " + file.toStdString() +
                               ", got 1 pixel different, the first at " + std::to_string(c.x) +
                               "," + std::to_string(c.y) + ": " + Hex(unsigned(c.index), 2) +
                               " where the file has " + Hex(unsigned(c.changedTo), 2) + "\n");
    }

    // A file that is no such picture fails the expectation and says why.
    const QString grey = OutputPath("picture_grey.png");
    ASSERT_TRUE(image.convertToFormat(QImage::Format_Grayscale8).save(grey, "PNG"));
    const QString script = OutputPath("picture_grey.script");
    WriteFile(script, "frames 2\nexpect picture == " + grey.toStdString() +
                          "\nexpect picture == " + OutputPath("none.png").toStdString() + "\n");
    const Outcome run = RunRunner({"--script", script, Cart("runner_script")});
    EXPECT_EQ(run.exitCode, kExitExpectationFailed);
    EXPECT_NE(run.err.find(":2: expected picture == " + grey.toStdString() +
                           ", got no picture to compare: cannot read '" + grey.toStdString() +
                           "': not a 320x300 picture of palette indices\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(":3: expected picture == " + OutputPath("none.png").toStdString() +
                           ", got no picture to compare: cannot read '"),
              std::string::npos)
        << run.err;
}

// Faulty lines are all reported before anything runs: no frame, no picture, no report.
TEST(RunnerScript, FaultyLinesAreReportedAndNothingRuns) {
    const QString script = OutputPath("faulty.script");
    const QString picture = OutputPath("faulty.png");
    const QString report = OutputPath("faulty.xml");
    QFile::remove(picture);
    QFile::remove(report);
    WriteFile(script, "frames 2\npng " + picture.toStdString() +
                          "\nframes 0\n# fine\nexpect ram[184] == 00\nexpect lines == 262\n");
    const Outcome run =
        RunRunner({"--script", script, "--junit", report, "--json", Cart("runner_script")});
    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_EQ(run.out, "");
    const std::string name = script.toStdString();
    EXPECT_EQ(run.err, name + ":3: frames: 0 is out of range (1 to 1000000)\n" + name +
                           ":5: expect: address 184 is out of range (00 to FF: page zero)\n");
    EXPECT_FALSE(QFile::exists(picture));
    EXPECT_FALSE(QFile::exists(report));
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
    EXPECT_EQ(run.exitCode, kExitBadOpcode);
    const std::string bad =
        "Bad opcode @:" + Hex(test::Symbol("runner_bad_opcode", "Bad") & 0x1FFFu, 4);
    EXPECT_EQ(run.err, script.toStdString() + ":6: expected ram[09] == 80, got 84\n" + bad + "\n");
    EXPECT_EQ(IntArray(ParseJson(run.out)["frames"]), std::vector<int>{2});
    EXPECT_TRUE(QFile::exists(picture));
    const JunitReport junit = ReadJunit(report);
    ASSERT_TRUE(junit.wellFormed);
    EXPECT_EQ(junit.suiteTests, "4");
    EXPECT_EQ(junit.suiteFailures, "1");
    EXPECT_EQ(junit.systemErr, bad);
}

TEST(RunnerScript, FilesThatCannotBeReadOrWrittenEndWithStatusOne) {
    const QString script = OutputPath("files.script");
    WriteFile(script, "frames 1\npng " + OutputPath("no_such_folder/a.png").toStdString() +
                          "\nexpect status == vsync\n");
    const QString missing = OutputPath("no_such_file");
    struct Case {
        QStringList args;
        std::string err;  // the start of standard error
    };
    const Case cases[] = {
        {{"--script", missing},
         "vexmor-run: cannot read script '" + missing.toStdString() +
             "': No such file or directory\n"},
        {{"--script", script, "--symbols", missing},
         "vexmor-run: cannot read symbols '" + missing.toStdString() +
             "': No such file or directory\n"},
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
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    }
    const Outcome run = RunRunner(
        {"--script", script, "--junit", OutputPath("no_such_folder/r.xml"), Cart("runner_script")});
    EXPECT_NE(run.err.find("vexmor-run: cannot write the report '" +
                           OutputPath("no_such_folder/r.xml").toStdString() + "': "),
              std::string::npos)
        << run.err;
}

// The README shows the example script that the test command runs, word for word.
TEST(RunnerScript, ReadmeShowsTheExampleScript) {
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
    EXPECT_EQ(readme.substr(block + 4, script.size() + 4), script + "```\n");
}

}  // namespace
}  // namespace vexmor

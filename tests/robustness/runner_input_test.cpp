// vexmor-run given what no one means to give it: numbers in every wrong shape, values past
// every limit, files that are not files, never end, cannot be named or cannot be written. Each
// gives one clear line and a non-zero exit, or runs as documented; none crashes or hangs.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <string>
#include <vector>

#include "runner/options.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += "[" + arg + "] ";
    return text;
}

TEST(RunnerInput, MalformedAndOutOfRangeValuesAreRejectedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;  // a part of the error text
    };
    const Case cases[] = {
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

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs vexmor-run; a crash or a hang fails the test. Standard output may go to a file.
Outcome RunRunner(const QStringList& args, const QString& outputFile = {}) {
    QProcess process;
    if (!outputFile.isEmpty()) process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(VEXMOR_RUN_EXECUTABLE), args);
    Outcome outcome;
    if (!process.waitForFinished(120'000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "vexmor-run did not finish";
        return outcome;
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "vexmor-run crashed";
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput().toStdString();
    outcome.err = process.readAllStandardError().toStdString();
    return outcome;
}

QString Cart(const char* stem) { return QString::fromStdString(test::CartridgePath(stem)); }

TEST(RunnerInput, CartridgesThatAreNoFileOrNeverEndAreReadAsFarAsTheyGo) {
    struct Case {
        QString path;
        int exitCode;
        std::string err;  // all of standard error
    };
    const QString tooLong(5000, QLatin1Char('x'));
    const Case cases[] = {
        {QString(), kExitFileError,
         "vexmor-run: cannot read cartridge '': No such file or directory\n"},
        {tooLong, kExitFileError,
         "vexmor-run: cannot read cartridge '" + tooLong.toStdString() + "': File name too long\n"},
        {Cart("runner_picture") + "/", kExitFileError,
         "vexmor-run: cannot read cartridge '" + Cart("runner_picture").toStdString() +
             "/': Not a directory\n"},
        // An endless file is larger than any cartridge.
        {QStringLiteral("/dev/zero"), kExitFileError,
         "vexmor-run: cannot read cartridge '/dev/zero': more than 32768 bytes is not a "
         "cartridge size this analyzer knows (2K, 4K, 8K, 16K, 32K)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.left(80).toStdString());
        const Outcome run = RunRunner({"--frames", "2", "--dump", "--", c.path});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
    }
}

// A full device takes the bytes and fails only when they are flushed; the failure must still
// reach the exit status.
TEST(RunnerInput, OutputsThatCannotBeWrittenEndWithStatusOne) {
    const Outcome png = RunRunner({"--png", "/dev/full", Cart("runner_picture")});
    EXPECT_EQ(png.exitCode, kExitFileError);
    EXPECT_EQ(png.err.rfind("vexmor-run: cannot write PNG '/dev/full'", 0), 0u) << png.err;

    const Outcome json = RunRunner({"--json", Cart("runner_picture")}, "/dev/full");
    EXPECT_EQ(json.exitCode, kExitFileError);
    EXPECT_EQ(json.err.rfind("vexmor-run: cannot write", 0), 0u) << json.err;
}

}  // namespace
}  // namespace vexmor

// vexmor-run given what no one means to give it: files that are not files, never end, cannot be
// named or cannot be written. Each gives one clear line and a non-zero exit, or runs as
// documented; none crashes or hangs. Numbers in every wrong shape and values past every limit
// are cases of the option parser's table in tests/runner.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <string>

#include "runner/options.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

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
         "vexmor-run: cannot read cartridge '/dev/zero': more than 524288 bytes is not a "
         "cartridge size this analyzer knows (2K, 4K, 8K, 12K, 16K, 32K, 64K, 128K, 256K; 3F "
         "and 3E: 4K to 512K in 2K steps)\n"},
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

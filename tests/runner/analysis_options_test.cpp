// vexmor-run's analysis outputs, run as a user runs them: the frame's instruction trace, labels
// from a symbol file, and the probe's registers with the store that last wrote each.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTextStream>
#include <string>
#include <vector>

#include "runner/options.h"
#include "tests/runner/run_support.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

constexpr const char* kCart = "analysis_kernel";

using test::Outcome;
using test::OutputPath;
using test::RunRunner;

QString Cart() { return QString::fromStdString(test::CartridgePath(kCart)); }
QString SymbolFile() {
    QString path = Cart();
    path.replace(QStringLiteral(".bin"), QStringLiteral(".sym"));
    return path;
}

QStringList Lines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd()) lines << in.readLine();
    return lines;
}

TEST(RunnerAnalysis, OptionsTakeTheirFiles) {
    const ParsedArguments parsed =
        ParseArguments({"--trace", "t.txt", "--symbols=s.sym", "game.bin"});
    ASSERT_EQ(parsed.outcome, ParseOutcome::Run) << parsed.error;
    EXPECT_EQ(parsed.options.tracePath, "t.txt");
    EXPECT_EQ(parsed.options.symbolsPath, "s.sym");
    EXPECT_EQ(ParseArguments({"--trace", "game.bin"}).outcome, ParseOutcome::Error);
    EXPECT_EQ(ParseArguments({"game.bin", "--symbols"}).error, "--symbols needs a value");
    const ParsedArguments more =
        ParseArguments({"--listing=g.lst", "--palette", "ntsc", "--fire2", "game.bin"});
    ASSERT_EQ(more.outcome, ParseOutcome::Run) << more.error;
    EXPECT_EQ(more.options.listingPath, "g.lst");
    EXPECT_EQ(more.options.palette, "ntsc");
    EXPECT_TRUE(more.options.fire2);
    EXPECT_EQ(ParseArguments({"game.bin", "--listing"}).error, "--listing needs a value");
    EXPECT_EQ(ParseArguments({"--fire2=1", "game.bin"}).error, "--fire2 takes no value");
}

TEST(RunnerAnalysis, TraceListsTheLastFramesInstructions) {
    const QString path = OutputPath(QStringLiteral("trace.txt"));
    const Outcome run =
        RunRunner({"--frames", "3", "--trace", path, "--symbols", SymbolFile(), Cart()});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const QStringList lines = Lines(path);
    ASSERT_GT(lines.size(), 1000);
    EXPECT_EQ(lines[0].split(' ', Qt::SkipEmptyParts),
              QStringList({"line", "cycle", "pixel", "addr", "bytes", "instruction", "registers",
                           "access"}));
    int midLine = 0;
    int polls = 0;
    for (const QString& line : lines) {
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        if (line.contains(QStringLiteral("STA COLUBK")) && columns[1] == QStringLiteral("50")) {
            // The mid-line store: cycle 50, pixel 82, 85 09, its store at the end.
            ++midLine;
            EXPECT_EQ(columns[2], QStringLiteral("82"));
            EXPECT_EQ(columns[4], QStringLiteral("85"));
            EXPECT_EQ(columns[5], QStringLiteral("09"));
            EXPECT_TRUE(line.endsWith(QStringLiteral("A=2E X=") + columns[9].mid(2) +
                                      QStringLiteral(" Y=00 S=FF P=") + columns[12].mid(2) +
                                      QStringLiteral(" COLUBK<-2E")))
                << line.toStdString();
        }
        if (line.contains(QStringLiteral("LDA INTIM"))) {
            ++polls;
            EXPECT_TRUE(line.contains(QStringLiteral(" INTIM->"))) << line.toStdString();
        }
    }
    EXPECT_EQ(midLine, 64);
    EXPECT_GT(polls, 10);
    EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("INC FrameCount")));
    EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("BNE Band1")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("VSYNC<-02")));
}

TEST(RunnerAnalysis, TraceOfABankSwitchedCartridgeShowsTheBankWithTheAddress) {
    // F8 runs bank 1, which switches to bank 0 by LDA $FFF8; bank 0 goes on at the next address.
    const QString path = OutputPath(QStringLiteral("bank_trace.txt"));
    const Outcome run = RunRunner(
        {"--frames", "3", "--trace", path, QString::fromStdString(test::CartridgePath("bank_f8"))});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const QStringList lines = Lines(path);
    ASSERT_GT(lines.size(), 100);
    int switches = 0;
    for (qsizetype k = 1; k + 1 < lines.size(); ++k) {
        if (!lines[k].contains(QStringLiteral("LDA $FFF8"))) continue;
        ++switches;
        const QStringList columns = lines[k].split(' ', Qt::SkipEmptyParts);
        const QStringList next = lines[k + 1].split(' ', Qt::SkipEmptyParts);
        ASSERT_TRUE(columns[3].startsWith(QStringLiteral("1:"))) << lines[k].toStdString();
        const unsigned pc = columns[3].mid(2).toUInt(nullptr, 16);
        EXPECT_EQ(next[3], QStringLiteral("0:%1").arg(pc + 3, 4, 16, QChar('0')).toUpper());
        // The header's columns stand over the wider addresses.
        EXPECT_EQ(lines[k].indexOf(columns[4] + ' ', 17),
                  lines[0].indexOf(QStringLiteral("bytes")));
    }
    EXPECT_EQ(switches, 1);
}

// With --listing, each address as the listing writes it in its bank (bank 0 of listing_banks
// is assembled at D000h, bank 1 at F000h) and the labels of that bank; without it, the reset
// vector's top three bits.
TEST(RunnerAnalysis, TraceWritesAddressesAsTheListingDoes) {
    const QString cart = QString::fromStdString(test::CartridgePath("listing_banks"));
    QString listing = cart;
    listing.replace(QStringLiteral(".bin"), QStringLiteral(".lst"));
    struct Case {
        QStringList extra;
        QString switched;  // the first instruction of bank 0
        QString back;      // the instruction bank 0 switches back with
    };
    const Case cases[] = {
        {{"--listing", listing},
         QStringLiteral("0:D10C A2 03    LDX #$03"),
         QStringLiteral("0:D111 AD F9 1F LDA $1FF9")},
        {{},
         QStringLiteral("0:F10C A2 03    LDX #$03"),
         QStringLiteral("0:F111 AD F9 1F LDA $1FF9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.join(' ').toStdString());
        const QString path = OutputPath(QStringLiteral("listing_trace.txt"));
        const Outcome run =
            RunRunner(QStringList{"--frames", "1", "--trace", path} + c.extra + QStringList{cart});
        ASSERT_EQ(run.exitCode, kExitOk) << run.err;
        const QString text = Lines(path).join('\n');
        EXPECT_TRUE(text.contains(c.switched)) << text.left(2000).toStdString();
        EXPECT_TRUE(text.contains(c.back));
        EXPECT_EQ(text.contains(QStringLiteral("BNE .loop")), !c.extra.isEmpty());
    }
    const Outcome missing = RunRunner({"--listing", OutputPath(QStringLiteral("none.lst")), cart});
    EXPECT_EQ(missing.exitCode, kExitFileError);
    EXPECT_NE(missing.err.find("cannot read listing"), std::string::npos) << missing.err;
}

TEST(RunnerAnalysis, AnUnreadableSymbolFileIsNamed) {
    const Outcome run = RunRunner({"--symbols", OutputPath(QStringLiteral("none.sym")), Cart()});
    EXPECT_EQ(run.exitCode, kExitFileError);
    EXPECT_NE(run.err.find("cannot read symbols"), std::string::npos) << run.err;
}

TEST(RunnerAnalysis, ProbeJsonGivesEachRegistersLastWriter) {
    // Pixel 100 of line 230 (picture row 69): after the mid-line store.
    const Outcome run = RunRunner(
        {"--frames", "4", "--probe", "200,69", "--symbols", SymbolFile(), "--json", Cart()});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const QJsonObject probe =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()["probe"].toObject();
    ASSERT_TRUE(probe["captured"].toBool());
    const QJsonArray registers = probe["registers"].toArray();
    ASSERT_EQ(registers.size(), 28);
    QJsonObject colubk;
    for (const QJsonValue& v : registers)
        if (v.toObject()["register"].toString() == QStringLiteral("COLUBK")) colubk = v.toObject();
    EXPECT_EQ(colubk["value"].toString(), QStringLiteral("2E"));
    EXPECT_EQ(colubk["label"].toString(), QStringLiteral("MidLine"));
    EXPECT_EQ(colubk["line"].toInt(), 230);
    EXPECT_EQ(colubk["cycle"].toInt(), 50);
    EXPECT_EQ(colubk["framesAgo"].toInt(), 0);
    EXPECT_EQ(colubk["pc"].toString().size(), 4);

    // Nothing but the background at pixel 100 of that line: six objects, none drawn.
    const QJsonArray explain = probe["explain"].toArray();
    ASSERT_EQ(explain.size(), 6);
    const char* names[] = {"Playfield", "Ball", "Player 0", "Missile 0", "Player 1", "Missile 1"};
    for (int k = 0; k < 6; ++k) {
        const QJsonObject object = explain[k].toObject();
        EXPECT_EQ(object["object"].toString(), QString::fromLatin1(names[k]));
        EXPECT_FALSE(object["drawn"].toBool());
        EXPECT_FALSE(object["visible"].toBool());
        EXPECT_FALSE(object["reason"].toString().isEmpty());
    }
    EXPECT_EQ(explain[1].toObject()["reason"].toString(), QStringLiteral("ENABL is 0"));
}

}  // namespace
}  // namespace vexmor

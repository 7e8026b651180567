#include "tests/runner/run_support.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "tests/support/test_support.h"

namespace vexmor::test {

Outcome RunRunner(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(VEXMOR_RUN_EXECUTABLE), args);
    Outcome outcome;
    if (!process.waitForFinished(120'000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "vexmor-run did not finish: " << args.join(' ').toStdString();
        return outcome;
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "vexmor-run crashed";
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput().toStdString();
    outcome.err = process.readAllStandardError().toStdString();
    return outcome;
}

QString Cart(const char* stem) { return QString::fromStdString(CartridgePath(stem)); }

QString Example(const char* stem) {
    return QStringLiteral(VEXMOR_EXAMPLES_DIR "/") + stem + ".bin";
}

QString OutputPath(const QString& name) {
    QDir().mkpath(QStringLiteral(VEXMOR_RUNNER_OUTPUT_DIR));
    return QStringLiteral(VEXMOR_RUNNER_OUTPUT_DIR) + "/" + name;
}

void WriteFile(const QString& path, const std::string& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(text.data(), static_cast<qint64>(text.size())),
              static_cast<qint64>(text.size()));
}

QJsonObject ParseJson(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << text;
    return document.object();
}

std::vector<uint8_t> HexToBytes(const QJsonValue& value) {
    const QByteArray bytes = QByteArray::fromHex(value.toString().toLatin1());
    return {bytes.begin(), bytes.end()};
}

std::vector<int> Statuses(const QJsonObject& state) {
    std::vector<int> statuses;
    for (const QJsonValue& v : state["frames"].toArray()) statuses.push_back(v.toInt());
    return statuses;
}

}  // namespace vexmor::test

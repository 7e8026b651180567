// vexmor-run as its users run it: the built program started with arguments, its exit status
// and outputs collected, and read back with Qt's JSON reader.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

namespace vexmor::test {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs vexmor-run with the arguments and waits for it; a crash or a hang fails the test.
Outcome RunRunner(const QStringList& args);

// A test cartridge of tests/carts, an example of examples/, as the build made them.
QString Cart(const char* stem);
QString Example(const char* stem);

// A path in the runner tests' output folder, which is made if missing.
QString OutputPath(const QString& name);

// Writes text to a file; fails the test if it cannot.
void WriteFile(const QString& path, const std::string& text);

QJsonObject ParseJson(const std::string& text);
std::vector<uint8_t> HexToBytes(const QJsonValue& value);
std::vector<int> Statuses(const QJsonObject& state);

}  // namespace vexmor::test

// vexmor_ui_tests CLASS [Qt Test options]: runs the window test class CLASS, as its own Qt Test
// program would (a widgets application at 96 dots per inch), with Qt Test's options after it.
#include "tests/ui/window_test_main.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vexmor::test {

namespace {

std::map<std::string, WindowTestFactory>& Registry() {
    // Filled while the program's globals are made, before main runs.
    static std::map<std::string, WindowTestFactory> tests;
    return tests;
}

}  // namespace

bool RegisterWindowTest(const char* name, WindowTestFactory factory) {
    return Registry().emplace(name, factory).second;
}

}  // namespace vexmor::test

int main(int argc, char** argv) {
    const auto& tests = vexmor::test::Registry();
    const auto test = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (test == tests.end()) {
        std::fputs("usage: vexmor_ui_tests CLASS [Qt Test options]; CLASS is one of:\n", stderr);
        for (const auto& [name, factory] : tests) std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The class's name is ours; Qt and Qt Test read the rest of the command line.
    std::vector<char*> arguments(argv, argv + argc);
    arguments.erase(arguments.begin() + 1);
    int count = argc - 1;
    QApplication application(count, arguments.data());
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    const std::unique_ptr<QObject> object = test->second();
    return QTest::qExec(object.get(), count, arguments.data());
}

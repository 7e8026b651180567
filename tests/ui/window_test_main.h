// The window tests are one program: each test class registers itself under its name, and the
// program runs the class that its first argument names, in a process of its own as before.
#pragma once

#include <QObject>
#include <memory>

namespace vexmor::test {

using WindowTestFactory = std::unique_ptr<QObject> (*)();

// Registers a test class under its name; true when the name was new.
bool RegisterWindowTest(const char* name, WindowTestFactory factory);

}  // namespace vexmor::test

// In place of QTEST_MAIN, at the end of a window test's file, after the class.
#define VEXMOR_WINDOW_TEST(Class)                                              \
    static const bool kRegistered##Class = ::vexmor::test::RegisterWindowTest( \
        #Class, []() -> std::unique_ptr<QObject> { return std::make_unique<::vexmor::Class>(); })

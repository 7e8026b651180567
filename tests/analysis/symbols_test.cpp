// The symbol file reader, on dasm's own output: the files the build writes beside the test
// cartridges, and text laid out as dasm lays it out.
#include "analysis/symbols.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace vexmor {
namespace {

TEST(Symbols, ReadsNamesAndHexadecimalValuesAndLeavesTheRest) {
    const SymbolTable symbols = ParseSymbols(
        "--- Symbol List (sorted by symbol)\n"
        "1.clear                  f009              (R )\n"
        "BIG                      12345                  \n"
        "COLUBK                   0009              (R )\n"
        "Kernel                   F0A2              (R )\r\n"
        "Message                  68656c6c6f      str          \"hello\"\n"
        "Later                    f003              (R )\n"
        "Nothing\n"
        "Odd                      f00g\n"
        "--- End of Symbol List.\n"
        "Last                     1000");
    const SymbolTable expected = {
        {"1.clear", 0xF009}, {"COLUBK", 0x0009}, {"Kernel", 0xF0A2},
        {"Later", 0xF003},   {"Last", 0x1000},
    };
    EXPECT_EQ(symbols, expected);
}

TEST(Symbols, ReadsTheFileDasmWroteForATestCartridge) {
    SymbolTable symbols;
    std::string reason;
    const std::string path = test::CartridgePath("runner_picture");
    const std::string symbolPath = path.substr(0, path.size() - 4) + ".sym";
    ASSERT_TRUE(ReadSymbolFile(symbolPath, symbols, reason)) << reason;
    // The labels where the source puts them, the equates of vcs.inc, the RAM variables.
    EXPECT_EQ(symbols.at("Reset"), 0xF000);
    EXPECT_EQ(symbols.at("COLUBK"), 0x09);
    EXPECT_EQ(symbols.at("TIM64T"), 0x296);
    EXPECT_EQ(symbols.at("Joystick"), 0x80);
    EXPECT_EQ(symbols.at("FrameCount"), 0x83);
    EXPECT_EQ(symbols.count("---"), 0u);
}

TEST(Symbols, AFileThatCannotBeReadSaysWhyAndChangesNothing) {
    const std::string path = test::CartridgePath("runner_picture");
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {path + ".missing", "No such file or directory"},
        {path.substr(0, path.rfind('/')), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SymbolTable symbols{{"Kept", 1}};
        std::string reason;
        EXPECT_FALSE(ReadSymbolFile(c.path, symbols, reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(symbols, (SymbolTable{{"Kept", 1}}));
    }
}

}  // namespace
}  // namespace vexmor

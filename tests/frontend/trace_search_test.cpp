#include "frontend/trace_search.h"

#include <gtest/gtest.h>

namespace vexmor {
namespace {

TracedInstruction At(int32_t line, uint16_t pc) {
    TracedInstruction entry;
    entry.line = line;
    entry.pc = pc;
    return entry;
}

TracedInstruction StoreTo(int32_t line, uint16_t address, uint8_t value) {
    TracedInstruction entry = At(line, 0xF000);
    entry.access = TracedAccess::Store;
    entry.address = address;
    entry.value = value;
    return entry;
}

TEST(TraceSearch, QueriesReadRegistersAddressesLabelsAndLines) {
    const SymbolTable symbols{{"Kernel", 0xF0A2}};
    struct Case {
        TraceQuery::Kind kind;
        const char* text;
        bool valid;
        const char* name;
        uint16_t address;
        int32_t line;
    };
    using K = TraceQuery::Kind;
    for (const Case& c : {
             Case{K::WritesRegister, " colubk ", true, "COLUBK", 0, 0},
             Case{K::WritesRegister, "TIM64T", true, "TIM64T", 0, 0},
             Case{K::WritesRegister, "CXP0FB", false, "", 0, 0},  // a read register
             Case{K::WritesRegister, "NOSUCH", false, "", 0, 0},
             Case{K::RunsAt, "F012", true, "", 0x1012, 0},
             Case{K::RunsAt, "$f012", true, "", 0x1012, 0},
             Case{K::RunsAt, "f012h", true, "", 0x1012, 0},
             Case{K::RunsAt, "Kernel", true, "", 0x10A2, 0},
             Case{K::RunsAt, "kernel", false, "", 0, 0},
             Case{K::RunsAt, "1F012", false, "", 0, 0},
             Case{K::OnLine, "150", true, "", 0, 150},
             Case{K::OnLine, "15O", false, "", 0, 0},
         }) {
        SCOPED_TRACE(c.text);
        const auto query = ParseTraceQuery(c.kind, c.text, &symbols);
        ASSERT_EQ(query.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(query->name, c.name);
        EXPECT_EQ(query->address, c.address);
        EXPECT_EQ(query->line, c.line);
    }
}

// A store to any mirror of a register is a store to it; Find skips the row it starts from.
TEST(TraceSearch, FindGoesBothWaysFromTheSelectedRow) {
    const std::vector<TracedInstruction> trace = {
        At(299, 0xF000),          StoreTo(299, 0x09, 0x84),
        At(298, 0xF010),          StoreTo(297, 0x49, 0x2E),  // COLUBK through its mirror at 40h
        StoreTo(297, 0x89, 0x00),                            // RAM at 89h
    };
    TraceQuery colubk;
    colubk.kind = TraceQuery::Kind::WritesRegister;
    colubk.name = "COLUBK";
    EXPECT_EQ(FindInstruction(trace, -1, true, colubk), 1u);
    EXPECT_EQ(FindInstruction(trace, 1, true, colubk), 3u);
    EXPECT_EQ(FindInstruction(trace, 3, true, colubk), std::nullopt);
    EXPECT_EQ(FindInstruction(trace, 3, false, colubk), 1u);
    EXPECT_EQ(FindInstruction(trace, 1, false, colubk), std::nullopt);
    // Page Down and Page Up: the first row of the next and of the previous line.
    EXPECT_EQ(NextLineRow(trace, 0), 2u);
    EXPECT_EQ(NextLineRow(trace, 3), 3u);
    EXPECT_EQ(PreviousLineRow(trace, 4), 2u);
    EXPECT_EQ(PreviousLineRow(trace, 2), 0u);
    EXPECT_EQ(PreviousLineRow(trace, 1), 1u);
}

TEST(TraceSearch, RunConditionsSayWhatIsWrong) {
    using K = RunCondition::Kind;
    struct Case {
        K kind;
        const char* target;
        const char* value;
        const char* error;  // empty: accepted
    };
    for (const Case& c : {
             Case{K::ReachesAddress, "zz", "", "not an address or label: zz"},
             Case{K::WritesRegister, "FOO", "", "not a register: FOO"},
             Case{K::WritesRegister, "GRP0", "GG", "not a byte: GG"},
             Case{K::WritesRegister, "GRP0", "3C", ""},
             Case{K::CollisionBit, "CXFOO D7", "", "not a collision latch: CXFOO D7"},
             Case{K::CollisionBit, "CXP0FB D5", "", "a collision latch has bits D7 and D6: D5"},
             Case{K::CollisionBit, "cxppmm d6", "", ""},
             Case{K::ReachesLine, "0", "", "not a line from 1 to 299: 0"},
             Case{K::ReachesLine, "300", "", "not a line from 1 to 299: 300"},
             Case{K::ReachesLine, "200", "Q=05", "not a register and value such as A=05: Q=05"},
             Case{K::ReachesLine, "200", "x=0G", "not a byte: 0G"},
             Case{K::ReachesLine, "200", "x=05", ""},
         }) {
        SCOPED_TRACE(std::string(c.target) + " " + c.value);
        const ParsedRunCondition parsed = ParseRunCondition(c.kind, c.target, c.value, nullptr);
        EXPECT_EQ(parsed.error, c.error);
        EXPECT_EQ(parsed.condition.has_value(), *c.error == '\0');
    }
    // CXPPMM is the eighth latch: its D6 is bit 14 of the TIA's collision word, D7 bit 15.
    const auto collision = ParseRunCondition(K::CollisionBit, "cxppmm d6", "", nullptr).condition;
    ASSERT_TRUE(collision);
    EXPECT_EQ(collision->CollisionWordBit(), 14u);
}

TEST(TraceSearch, RunConditionsHoldOnTheirFirstRow) {
    std::vector<TracedInstruction> trace = {At(200, 0xF000), At(200, 0xF002), At(199, 0xF004),
                                            StoreTo(199, 0x1B, 0x00), StoreTo(198, 0x1B, 0x3C)};
    trace[1].X = 0x05;
    trace[2].X = 0x05;
    struct Case {
        RunCondition::Kind kind;
        const char* target;
        const char* value;
        std::optional<std::size_t> row;
    };
    using K = RunCondition::Kind;
    for (const Case& c : {
             Case{K::ReachesAddress, "F004", "", 2u},
             Case{K::ReachesAddress, "F006", "", std::nullopt},
             Case{K::WritesRegister, "GRP0", "", 3u},
             Case{K::WritesRegister, "GRP0", "3C", 4u},
             Case{K::WritesRegister, "GRP1", "", std::nullopt},
             Case{K::ReachesLine, "199", "", 2u},
             Case{K::ReachesLine, "200", "X=05", 1u},
             Case{K::ReachesLine, "199", "X=06", std::nullopt},
         }) {
        SCOPED_TRACE(std::string(c.target) + " " + c.value);
        const auto condition = ParseRunCondition(c.kind, c.target, c.value, nullptr).condition;
        ASSERT_TRUE(condition);
        EXPECT_EQ(FirstMatch(trace, *condition), c.row);
    }
}

}  // namespace
}  // namespace vexmor

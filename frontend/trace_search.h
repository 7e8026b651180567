// Searching the frame's instruction trace: the Inspector's Find (the next or previous
// instruction that writes a register, runs at an address or label, or runs on a line) and the
// conditions of "Run until..." that the trace alone decides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/labels.h"
#include "analysis/symbols.h"
#include "analysis/trace.h"

namespace vexmor {

// The label of the instruction's own address, or nothing.
std::string InstructionLabel(const TracedInstruction& entry, const Labels* labels);

// An address as the user types it, "F012", "$F012" or "f012h", or a label of the program; the
// 13 bits the 6507 drives.
std::optional<uint16_t> ParseCodeAddress(std::string_view text, const SymbolTable* symbols);
// A byte in hex, "2E", "$2E" or "2Eh".
std::optional<uint8_t> ParseByte(std::string_view text);

// A trace row the user looks for.
struct TraceQuery {
    enum class Kind : uint8_t {
        WritesRegister,  // stores to the register named `name` (TIA or RIOT, any mirror)
        RunsAt,          // its address is `address` (13 bits)
        OnLine,          // it runs on line `line`
    };
    Kind kind = Kind::RunsAt;
    std::string name;
    uint16_t address = 0;
    int32_t line = 0;
    bool Matches(const TracedInstruction& entry) const;
};

// Reads the user's text for a kind of query; nothing if it names no register, address, label or
// line.
std::optional<TraceQuery> ParseTraceQuery(TraceQuery::Kind kind, std::string_view text,
                                          const SymbolTable* symbols);

// The next (forward) or previous row after `from` that matches, not `from` itself; a `from` of
// -1 looks forward from the first row. Nothing if none matches.
std::optional<std::size_t> FindInstruction(const std::vector<TracedInstruction>& trace,
                                           std::ptrdiff_t from, bool forward,
                                           const TraceQuery& query);

// The first row of the next scan line (the beam counts lines down) or of the previous one, from
// row `from`; `from` itself where there is no such line.
std::size_t NextLineRow(const std::vector<TracedInstruction>& trace, std::size_t from);
std::size_t PreviousLineRow(const std::vector<TracedInstruction>& trace, std::size_t from);

// What "Run until..." waits for.
struct RunCondition {
    enum class Kind : uint8_t {
        ReachesAddress,  // an instruction at `address` runs
        WritesRegister,  // a store to register `name`, with `value` if one is given
        CollisionBit,    // bit `bit` (6 or 7) of collision latch `latch` (0 = CXM0P) is set
        ReachesLine,     // an instruction runs on `line`, with `cpuRegister` = `value` if given
    };
    Kind kind = Kind::ReachesAddress;
    uint16_t address = 0;
    std::string name;
    std::optional<uint8_t> value;
    unsigned latch = 0;
    unsigned bit = 7;
    int32_t line = 0;
    char cpuRegister = 0;  // 'A', 'X', 'Y', 'S' or 'P' with a value; 0 for any
    // The bit of TiaState's collisionWord that holds the latch bit.
    unsigned CollisionWordBit() const { return 2 * latch + (bit == 7 ? 1 : 0); }
    bool Matches(const TracedInstruction& entry) const;
};

// The condition from its kind and the user's two fields: the target (address or label, register
// name, "CXP0FB D7", line number) and an optional value ("2E"; for a line "A=05"). An error in
// words when the fields do not make one.
struct ParsedRunCondition {
    std::optional<RunCondition> condition;
    std::string error;
};
ParsedRunCondition ParseRunCondition(RunCondition::Kind kind, std::string_view target,
                                     std::string_view value, const SymbolTable* symbols);

// The first row where a condition that the trace decides holds; never for a collision bit.
std::optional<std::size_t> FirstMatch(const std::vector<TracedInstruction>& trace,
                                      const RunCondition& condition);

}  // namespace vexmor

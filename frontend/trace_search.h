// Searching the frame's instruction trace: the Inspector's Find (the next or previous
// instruction that writes a register, runs at an address or label, or runs on a line) and the
// conditions of "Run until..." (analysis/conditions.h) that the trace alone decides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/conditions.h"
#include "analysis/labels.h"
#include "analysis/symbols.h"
#include "analysis/trace.h"

namespace vexmor {

// The label of the instruction's own address, or nothing.
std::string InstructionLabel(const TracedInstruction& entry, const Labels* labels);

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

// The first row where a condition that the trace decides holds; never for a collision bit or a
// changed RAM byte.
std::optional<std::size_t> FirstMatch(const std::vector<TracedInstruction>& trace,
                                      const RunCondition& condition);

}  // namespace vexmor

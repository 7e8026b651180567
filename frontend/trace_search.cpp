#include "frontend/trace_search.h"

#include <algorithm>

#include "core/machine/machine.h"

namespace vexmor {

std::string InstructionLabel(const TracedInstruction& entry, const Labels* labels) {
    if (!labels) return {};
    const std::string* label = labels->CodeLabel(entry.pc, entry.bank);
    return label ? *label : std::string();
}

bool TraceQuery::Matches(const TracedInstruction& entry) const {
    switch (kind) {
        case Kind::WritesRegister: return StoresTo(entry, name);
        case Kind::RunsAt: return (entry.pc & kAddressMask) == address;
        case Kind::OnLine: return entry.line == line;
    }
    return false;
}

std::optional<TraceQuery> ParseTraceQuery(TraceQuery::Kind kind, std::string_view text,
                                          const SymbolTable* symbols) {
    TraceQuery query;
    query.kind = kind;
    switch (kind) {
        case TraceQuery::Kind::WritesRegister: {
            const auto name = StoreRegisterByName(text);
            if (!name) return std::nullopt;
            query.name = *name;
            return query;
        }
        case TraceQuery::Kind::RunsAt: {
            const auto address = ParseCodeAddress(text, symbols);
            if (!address) return std::nullopt;
            query.address = *address;
            return query;
        }
        case TraceQuery::Kind::OnLine: {
            const auto line = ParseLineNumber(text);
            if (!line) return std::nullopt;
            query.line = *line;
            return query;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindInstruction(const std::vector<TracedInstruction>& trace,
                                           std::ptrdiff_t from, bool forward,
                                           const TraceQuery& query) {
    const auto size = static_cast<std::ptrdiff_t>(trace.size());
    for (std::ptrdiff_t row = from + (forward ? 1 : -1); row >= 0 && row < size;
         row += forward ? 1 : -1) {
        if (query.Matches(trace[static_cast<std::size_t>(row)]))
            return static_cast<std::size_t>(row);
    }
    return std::nullopt;
}

std::size_t NextLineRow(const std::vector<TracedInstruction>& trace, std::size_t from) {
    if (from >= trace.size()) return from;
    for (std::size_t row = from + 1; row < trace.size(); ++row)
        if (trace[row].line != trace[from].line) return row;
    return from;
}

std::size_t PreviousLineRow(const std::vector<TracedInstruction>& trace, std::size_t from) {
    if (from >= trace.size() || from == 0) return from;
    // Back over the rest of this line, then to the first row of the line before it.
    std::size_t row = from;
    while (row > 0 && trace[row - 1].line == trace[from].line) --row;
    if (row == 0) return from;
    const int32_t previous = trace[row - 1].line;
    --row;
    while (row > 0 && trace[row - 1].line == previous) --row;
    return row;
}

std::optional<std::size_t> FirstMatch(const std::vector<TracedInstruction>& trace,
                                      const RunCondition& condition) {
    const auto match = std::find_if(trace.begin(), trace.end(), [&](const TracedInstruction& e) {
        return condition.Matches(e);
    });
    if (match == trace.end()) return std::nullopt;
    return static_cast<std::size_t>(match - trace.begin());
}

}  // namespace vexmor

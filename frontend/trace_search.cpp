#include "frontend/trace_search.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "analysis/disassembler.h"
#include "core/machine/machine.h"

namespace vexmor {

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Hex digits with an optional leading $ or trailing h.
std::optional<unsigned> ParseHex(std::string_view text, std::size_t maxDigits) {
    text = Trim(text);
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) text.remove_suffix(1);
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int32_t> ParseLine(std::string_view text) {
    text = Trim(text);
    int32_t line = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), line);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return line;
}

bool IsStoreTo(const TracedInstruction& entry, const std::string& name) {
    if (entry.access != TracedAccess::Store) return false;
    const char* reached = StoreRegisterName(entry.address);
    return reached && name == reached;
}

// The hardware name a store can reach, in capitals, or nothing: the TIA's write registers and
// the RIOT's.
std::optional<std::string> StoreRegister(std::string_view text) {
    const std::string name = Upper(Trim(text));
    for (unsigned address : {0x00u, 0x280u}) {
        for (unsigned k = 0; k < 0x40; ++k) {
            const char* reached = StoreRegisterName(address + k);
            if (reached && name == reached) return name;
        }
    }
    return std::nullopt;
}

constexpr unsigned kCollisionLatches = 8;

}  // namespace

std::string InstructionLabel(const TracedInstruction& entry, const Labels* labels) {
    if (!labels) return {};
    const std::string* label = labels->CodeLabel(entry.pc, entry.bank);
    return label ? *label : std::string();
}

std::optional<uint16_t> ParseCodeAddress(std::string_view text, const SymbolTable* symbols) {
    text = Trim(text);
    if (symbols) {
        const auto symbol = symbols->find(text);
        if (symbol != symbols->end()) return static_cast<uint16_t>(symbol->second & kAddressMask);
    }
    if (const auto hex = ParseHex(text, 4)) return static_cast<uint16_t>(*hex & kAddressMask);
    return std::nullopt;
}

std::optional<uint8_t> ParseByte(std::string_view text) {
    if (const auto hex = ParseHex(text, 2)) return static_cast<uint8_t>(*hex);
    return std::nullopt;
}

bool TraceQuery::Matches(const TracedInstruction& entry) const {
    switch (kind) {
        case Kind::WritesRegister: return IsStoreTo(entry, name);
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
            const auto name = StoreRegister(text);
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
            const auto line = ParseLine(text);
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

bool RunCondition::Matches(const TracedInstruction& entry) const {
    switch (kind) {
        case Kind::ReachesAddress: return (entry.pc & kAddressMask) == address;
        case Kind::WritesRegister:
            return IsStoreTo(entry, name) && (!value || entry.value == *value);
        case Kind::CollisionBit: return false;
        case Kind::ReachesLine: {
            if (entry.line != line) return false;
            if (!value) return true;
            switch (cpuRegister) {
                case 'A': return entry.A == *value;
                case 'X': return entry.X == *value;
                case 'Y': return entry.Y == *value;
                case 'S': return entry.S == *value;
                case 'P': return entry.P == *value;
                default: return false;
            }
        }
    }
    return false;
}

ParsedRunCondition ParseRunCondition(RunCondition::Kind kind, std::string_view target,
                                     std::string_view value, const SymbolTable* symbols) {
    RunCondition condition;
    condition.kind = kind;
    value = Trim(value);
    switch (kind) {
        case RunCondition::Kind::ReachesAddress: {
            const auto address = ParseCodeAddress(target, symbols);
            if (!address) return {std::nullopt, "not an address or label: " + std::string(target)};
            condition.address = *address;
            break;
        }
        case RunCondition::Kind::WritesRegister: {
            const auto name = StoreRegister(target);
            if (!name) return {std::nullopt, "not a register: " + std::string(target)};
            condition.name = *name;
            if (!value.empty()) {
                condition.value = ParseByte(value);
                if (!condition.value) return {std::nullopt, "not a byte: " + std::string(value)};
            }
            break;
        }
        case RunCondition::Kind::CollisionBit: {
            // "CXP0FB D7": the latch by name, the bit D7 or D6 (D7 if none is given).
            const std::string text = Upper(Trim(target));
            const std::size_t space = text.find(' ');
            const std::string latch = text.substr(0, space);
            const std::string bit =
                space == std::string::npos ? "D7" : std::string(Trim(text.substr(space + 1)));
            bool found = false;
            for (unsigned k = 0; k < kCollisionLatches; ++k) {
                const char* name = LoadRegisterName(0x30 + k);
                if (name && latch == name) {
                    condition.latch = k;
                    found = true;
                }
            }
            if (!found) return {std::nullopt, "not a collision latch: " + std::string(target)};
            if (bit != "D7" && bit != "D6")
                return {std::nullopt, "a collision latch has bits D7 and D6: " + bit};
            condition.bit = bit == "D7" ? 7 : 6;
            break;
        }
        case RunCondition::Kind::ReachesLine: {
            const auto line = ParseLine(target);
            if (!line || *line < 1 || *line > 299)
                return {std::nullopt, "not a line from 1 to 299: " + std::string(target)};
            condition.line = *line;
            if (!value.empty()) {
                // "A=05": a register after the instruction, and its value.
                const std::string text = Upper(value);
                const std::size_t equals = text.find('=');
                const std::string name =
                    equals == std::string::npos ? "" : std::string(Trim(text.substr(0, equals)));
                if (name.size() != 1 ||
                    std::string_view("AXYSP").find(name[0]) == std::string_view::npos)
                    return {std::nullopt,
                            "not a register and value such as A=05: " + std::string(value)};
                condition.cpuRegister = name[0];
                condition.value = ParseByte(text.substr(equals + 1));
                if (!condition.value)
                    return {std::nullopt, "not a byte: " + text.substr(equals + 1)};
            }
            break;
        }
    }
    return {condition, {}};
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

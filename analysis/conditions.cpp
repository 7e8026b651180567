/*
 * Turns the user's condition text into RunCondition values and tests them against traced
 * instructions. ParseConditionText splits the text into words and cuts it at each "and". It hands
 * each term to ParseTerm, which picks the keyword row, gathers the target and the optional value,
 * and calls ParseRunCondition. That function checks the fields for the kind and fills only the
 * members that kind uses. The small parsers for hex, decimal, register names and RAM addresses are
 * shared by these paths. Matches then tests a condition against one TracedInstruction.
 */
#include "analysis/conditions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "analysis/disassembler.h"
#include "core/machine/bus.h"
#include "core/machine/machine.h"

namespace vexmor {

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    // The cast to unsigned char keeps std::toupper defined for bytes above 7Fh, which would
    // otherwise arrive as negative chars.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Hex digits with an optional leading $ or trailing h.
std::optional<unsigned> ParseHex(std::string_view text, std::size_t maxDigits) {
    text = Trim(text);
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) text.remove_suffix(1);
    // The "$" and "h" are stripped before the length check, so "$F012" passes with four digits,
    // while "12345" or a bare "$" is refused.
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Anything from_chars leaves unread rejects the text: "F0G" stops at G, and "0x12" stops at x
    // after reading 0.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The hardware name that `nameOf` gives some TIA or RIOT address, in capitals, or nothing.
std::optional<std::string> RegisterByName(std::string_view text, const char* (*nameOf)(unsigned)) {
    // The input is capitalised and compared with the name at each of 0x00-0x3F and 0x280-0x2BF, so
    // "colubk" matches a register named COLUBK. The capitalised input is returned, not the table's
    // pointer.
    const std::string name = Upper(Trim(text));
    for (unsigned address : {0x00u, 0x280u}) {
        for (unsigned k = 0; k < 0x40; ++k) {
            const char* reached = nameOf(address + k);
            if (reached && name == reached) return name;
        }
    }
    return std::nullopt;
}

// The hardware name a load can reach: the TIA's read registers and the RIOT's.
std::optional<std::string> LoadRegisterByName(std::string_view text) {
    return RegisterByName(text, &LoadRegisterName);
}

// A RAM byte by address or label: 80h-FFh, or a mirror of it.
std::optional<uint16_t> ParseRamAddress(std::string_view text, const SymbolTable* symbols) {
    text = Trim(text);
    std::optional<unsigned> value;
    // A label is looked up before the hex reading, so a label spelled like a hex number wins.
    if (symbols) {
        const auto symbol = symbols->find(text);
        if (symbol != symbols->end()) value = symbol->second & kAddressMask;
    }
    if (!value) value = ParseHex(text, 4);
    if (!value || !InRam(*value)) return std::nullopt;
    // Whatever InRam accepts comes back as its low byte, the same 80-FF index that WritesRam
    // compares and the debugger reads from the address space.
    return static_cast<uint16_t>(*value & 0xFF);
}

// Latch k is read at 30h+k when parsing. CollisionWordBit puts it at 2*k, plus 1 for D7, so latch
// 2 with D7 uses bit 5 and all 16 bits fit the uint16_t collision word.
constexpr unsigned kCollisionLatches = 8;

// ParseRunCondition stores only one of A, X, Y, S or P here when a value is set. Any other letter
// never matches.
bool RegisterHolds(char cpuRegister, uint8_t value, const TracedInstruction& entry) {
    switch (cpuRegister) {
        case 'A': return entry.A == value;
        case 'X': return entry.X == value;
        case 'Y': return entry.Y == value;
        case 'S': return entry.S == value;
        case 'P': return entry.P == value;
        default: return false;
    }
}

ParsedRunCondition Fault(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

std::optional<uint16_t> ParseCodeAddress(std::string_view text, const SymbolTable* symbols) {
    text = Trim(text);
    if (symbols) {
        const auto symbol = symbols->find(text);
        // Both the label's value and the hex reading are masked with kAddressMask, so a mirror
        // typed with higher bits still equals the masked pc that Matches compares.
        if (symbol != symbols->end()) return static_cast<uint16_t>(symbol->second & kAddressMask);
    }
    if (const auto hex = ParseHex(text, 4)) return static_cast<uint16_t>(*hex & kAddressMask);
    return std::nullopt;
}

std::optional<uint8_t> ParseByte(std::string_view text) {
    if (const auto hex = ParseHex(text, 2)) return static_cast<uint8_t>(*hex);
    return std::nullopt;
}

std::optional<int32_t> ParseLineNumber(std::string_view text) {
    text = Trim(text);
    int32_t line = 0;
    // Decimal only. Overflow of int32_t or trailing characters make from_chars fail or stop short,
    // and the text is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), line);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return line;
}

std::optional<std::string> StoreRegisterByName(std::string_view text) {
    return RegisterByName(text, &StoreRegisterName);
}

bool StoreReaches(uint16_t address, const std::string& name) {
    // Any mirror that StoreRegisterName maps to the same name reaches the register.
    const char* reached = StoreRegisterName(address);
    return reached && name == reached;
}

bool RunCondition::Matches(const TracedInstruction& entry) const {
    switch (kind) {
        case Kind::ReachesAddress:
            // A condition with no bank matches the address in every bank.
            return (entry.pc & kAddressMask) == address && (!bank || entry.bank == *bank);
        case Kind::WritesRegister:
            return StoresTo(entry, name) && (!value || entry.value == *value);
        case Kind::ReadsRegister: {
            if (entry.access != TracedAccess::Read) return false;
            const char* reached = LoadRegisterName(entry.address);
            return reached && name == reached;
        }
        case Kind::WritesRam:
            return entry.access == TracedAccess::Store && InRam(entry.address) &&
                   (entry.address & 0xFF) == address && (!value || entry.value == *value);
        case Kind::ChangesRam:
        // The debugger's Holds tests these two kinds itself from the collision word and the byte
        // saved before the instruction, so it never asks Matches about them.
        case Kind::CollisionBit: return false;
        case Kind::ReachesLine:
            return entry.line == line && (!value || RegisterHolds(cpuRegister, *value, entry));
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

ParsedRunCondition ParseRunCondition(RunCondition::Kind kind, std::string_view target,
                                     std::string_view value, const SymbolTable* symbols) {
    using Kind = RunCondition::Kind;
    RunCondition condition;
    condition.kind = kind;
    value = Trim(value);
    const bool takesValue =
        kind == Kind::WritesRegister || kind == Kind::WritesRam || kind == Kind::ReachesLine;
    // The value is refused before the target is read, so "read INTIM 05" reports the stray value
    // even if the target is fine.
    if (!value.empty() && !takesValue) return Fault("unexpected value: " + std::string(value));
    switch (kind) {
        case Kind::ReachesAddress: {
            // "1:F012": the bank as the trace writes it, before the address.
            std::string_view where = Trim(target);
            const std::size_t colon = where.find(':');
            if (colon != std::string_view::npos) {
                const auto bank = ParseLineNumber(where.substr(0, colon));
                // The bank is decimal and must lie in 0 to kRamBank-1. For "1:F012", bank 1 is
                // kept and "F012" goes on as the address.
                if (!bank || *bank < 0 || *bank >= kRamBank)
                    return Fault("not a bank: " + std::string(where.substr(0, colon)));
                condition.bank = *bank;
                where = where.substr(colon + 1);
            }
            const auto address = ParseCodeAddress(where, symbols);
            if (!address) return Fault("not an address or label: " + std::string(target));
            condition.address = *address;
            break;
        }
        case Kind::WritesRegister:
        case Kind::ReadsRegister: {
            const auto name = kind == Kind::WritesRegister ? StoreRegisterByName(target)
                                                           : LoadRegisterByName(target);
            if (!name) return Fault("not a register: " + std::string(target));
            condition.name = *name;
            break;
        }
        case Kind::WritesRam:
        case Kind::ChangesRam: {
            const auto address = ParseRamAddress(target, symbols);
            if (!address) return Fault("not a RAM byte (80 to FF): " + std::string(target));
            condition.address = *address;
            break;
        }
        case Kind::CollisionBit: {
            // "CXP0FB D7": the latch by name, the bit D7 or D6 (D7 if none is given).
            const std::string text = Upper(Trim(target));
            const std::size_t space = text.find(' ');
            const std::string latch = text.substr(0, space);
            const std::string bit =
                space == std::string::npos ? "D7" : std::string(Trim(text.substr(space + 1)));
            bool found = false;
            // The loop has no break, so if two latch addresses shared a name, the later one would
            // be kept.
            for (unsigned k = 0; k < kCollisionLatches; ++k) {
                const char* name = LoadRegisterName(0x30 + k);
                if (name && latch == name) {
                    condition.latch = k;
                    found = true;
                }
            }
            if (!found) return Fault("not a collision latch: " + std::string(target));
            if (bit != "D7" && bit != "D6")
                return Fault("a collision latch has bits D7 and D6: " + bit);
            condition.bit = bit == "D7" ? 7 : 6;
            break;
        }
        case Kind::ReachesLine: {
            const auto line = ParseLineNumber(target);
            if (!line || *line < 1 || *line > 299)
                return Fault("not a line from 1 to 299: " + std::string(target));
            condition.line = *line;
            if (!value.empty()) {
                // "A=05": a register after the instruction, and its value.
                const std::string text = Upper(value);
                // For "y=c0" the upper-cased text is "Y=C0", the name is "Y" and ParseByte reads
                // "C0" as C0h. Without "=" the name is empty and the text is refused.
                const std::size_t equals = text.find('=');
                const std::string name =
                    equals == std::string::npos ? "" : std::string(Trim(text.substr(0, equals)));
                if (name.size() != 1 ||
                    std::string_view("AXYSP").find(name[0]) == std::string_view::npos)
                    return Fault("not a register and value such as A=05: " + std::string(value));
                condition.cpuRegister = name[0];
                condition.value = ParseByte(text.substr(equals + 1));
                if (!condition.value) return Fault("not a byte: " + text.substr(equals + 1));
            }
            // It returns here so the generic byte parse below never rereads "A=05" as a byte.
            return {condition, {}};
        }
    }
    // Only WritesRegister and WritesRam reach this with a value, since other value-taking input
    // has already been refused or returned.
    if (!value.empty()) {
        condition.value = ParseByte(value);
        if (!condition.value) return Fault("not a byte: " + std::string(value));
    }
    return {condition, {}};
}

namespace {

// The returned views point into `text`, which must outlive them.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    for (;;) {
        while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
        if (text.empty()) return words;
        std::size_t end = 0;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
}

// The half-open range [from, to) is joined with single spaces, and an empty range gives an empty
// string.
std::string Joined(const std::vector<std::string_view>& words, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t k = from; k < to; ++k) {
        if (!text.empty()) text += ' ';
        text += words[k];
    }
    return text;
}

// One row per keyword: the kind it starts with, how many words its target takes, and whether one
// more word may follow as a value.
struct KeywordRow {
    std::string_view keyword;
    RunCondition::Kind kind;
    std::size_t targetWords;  // the words of the target; a value may follow
    bool takesValue;
};

// A target of the collision latch takes its bit along as a second word.
constexpr KeywordRow kKeywords[] = {
    {"AT", RunCondition::Kind::ReachesAddress, 1, false},
    {"WRITE", RunCondition::Kind::WritesRegister, 1, true},
    {"CHANGE", RunCondition::Kind::ChangesRam, 1, false},
    {"READ", RunCondition::Kind::ReadsRegister, 1, false},
    {"COLLISION", RunCondition::Kind::CollisionBit, 2, false},
    {"LINE", RunCondition::Kind::ReachesLine, 1, true},
};

// One condition's words: the keyword, the target, maybe a value.
ParsedRunCondition ParseTerm(const std::vector<std::string_view>& words,
                             const SymbolTable* symbols) {
    // The caller never passes an empty term, so words[0] exists. Keywords are compared in
    // capitals, which is what makes them case-free.
    const std::string keyword = Upper(words[0]);
    const KeywordRow* row = nullptr;
    for (const KeywordRow& r : kKeywords)
        if (keyword == r.keyword) row = &r;
    if (!row) {
        return Fault("unknown condition '" + std::string(words[0]) +
                     "' (at, write, change, read, collision, line)");
    }
    if (words.size() < 2) return Fault(std::string(words[0]) + ": no target");
    // With fewer words than the row allows, the target is cut short: "collision CXP0FB" takes one
    // target word and leaves the bit to default.
    const std::size_t targetEnd = std::min(words.size(), 1 + row->targetWords);
    const std::string target = Joined(words, 1, targetEnd);
    if (!row->takesValue && words.size() > targetEnd)
        return Fault("unexpected '" + Joined(words, targetEnd, words.size()) + "'");
    // At most one value word follows the target: "write 80 05 06" fails on "06".
    if (words.size() > targetEnd + 1)
        return Fault("unexpected '" + Joined(words, targetEnd + 1, words.size()) + "'");
    const std::string value = Joined(words, targetEnd, words.size());
    RunCondition::Kind kind = row->kind;
    // "write" names a register or a RAM byte.
    if (kind == RunCondition::Kind::WritesRegister && !StoreRegisterByName(target))
        kind = RunCondition::Kind::WritesRam;
    // A target that is neither a register nor a RAM byte falls through as WritesRam, so the error
    // names a RAM byte.
    return ParseRunCondition(kind, target, value, symbols);
}

}  // namespace

ParsedConditionTerms ParseConditionText(std::string_view text, const SymbolTable* symbols) {
    const std::vector<std::string_view> words = SplitWords(text);
    if (words.empty()) return {{}, "no condition"};
    ParsedConditionTerms parsed;
    std::size_t start = 0;
    // k runs one past the last word, so the end of the text closes the final term just as an "and"
    // would.
    for (std::size_t k = 0; k <= words.size(); ++k) {
        if (k < words.size() && Upper(words[k]) != "AND") continue;
        // An empty term comes from a leading, trailing or doubled "and". In "at F000 and", the end
        // of the text arrives at k=3 with start=3.
        if (k == start) return {{}, "'and' needs a condition on both sides"};
        const std::vector<std::string_view> term(words.begin() + static_cast<std::ptrdiff_t>(start),
                                                 words.begin() + static_cast<std::ptrdiff_t>(k));
        ParsedRunCondition one = ParseTerm(term, symbols);
        // The first faulty term ends the parse, leaving the terms empty and returning that term's
        // error.
        if (!one.condition) return {{}, one.error};
        parsed.terms.push_back(*one.condition);
        start = k + 1;
    }
    return parsed;
}

}  // namespace vexmor

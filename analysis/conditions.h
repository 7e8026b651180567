// The conditions on which the machine is stopped or a frame's trace searched: an instruction at
// an address or label (in a bank), a register written (with a value) or read, a RAM byte written
// or changed, a collision latch bit becoming set, a line reached (with a register's value). One
// language for the Inspector's "Run until...", the live debugger's breakpoints and the runner's
// `until`; the text form joins single conditions with "and".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/symbols.h"
#include "analysis/trace.h"

namespace vexmor {

// An address as the user types it, "F012", "$F012" or "f012h", or a label of the program; the
// 13 bits the 6507 drives.
std::optional<uint16_t> ParseCodeAddress(std::string_view text, const SymbolTable* symbols);
// A byte in hex, "2E", "$2E" or "2Eh".
std::optional<uint8_t> ParseByte(std::string_view text);
// A whole number in decimal, any sign.
std::optional<int32_t> ParseLineNumber(std::string_view text);
// The hardware name of a register that a store can reach (TIA or RIOT), in capitals, or nothing.
std::optional<std::string> StoreRegisterByName(std::string_view text);
// True when a store to `address` reaches the register of that hardware name (any mirror).
bool StoreReaches(uint16_t address, const std::string& name);
// True when the traced instruction stored to the register of that hardware name (any mirror).
// Searches ask it of every row of a frame, most of them no store: that answer costs no call.
inline bool StoresTo(const TracedInstruction& entry, const std::string& name) {
    return entry.access == TracedAccess::Store && StoreReaches(entry.address, name);
}

// One condition.
struct RunCondition {
    bool operator==(const RunCondition&) const = default;
    enum class Kind : uint8_t {
        ReachesAddress,  // an instruction at `address` runs (fetched from `bank`, if given)
        WritesRegister,  // a store to register `name`, with `value` if one is given
        CollisionBit,    // bit `bit` (6 or 7) of collision latch `latch` (0 = CXM0P) becomes set
        ReachesLine,     // an instruction runs on `line`, with `cpuRegister` = `value` if given
        ReadsRegister,   // a load from the TIA or RIOT register `name` (INTIM, CXP0FB, INPT4)
        WritesRam,       // a store to RAM byte `address` (80h-FFh), with `value` if one is given
        ChangesRam,      // RAM byte `address` (80h-FFh) holds another value than before
    };
    Kind kind = Kind::ReachesAddress;
    uint16_t address = 0;
    std::optional<int> bank;  // ReachesAddress: as ShownBank gives it
    std::string name;
    std::optional<uint8_t> value;
    unsigned latch = 0;
    unsigned bit = 7;
    int32_t line = 0;
    char cpuRegister = 0;  // 'A', 'X', 'Y', 'S' or 'P' with a value; 0 for any
    // The bit of TiaState's collisionWord that holds the latch bit.
    unsigned CollisionWordBit() const { return 2 * latch + (bit == 7 ? 1 : 0); }
    // Whether the traced instruction meets it. A collision bit and a changed RAM byte need the
    // machine before the instruction as well: never by the trace alone.
    bool Matches(const TracedInstruction& entry) const;
};

// The condition from its kind and the user's two fields: the target (address or label, register
// name, "CXP0FB D7", line number, RAM address or label) and an optional value ("2E"; for a line
// "A=05"). An error in words when the fields do not make one.
struct ParsedRunCondition {
    std::optional<RunCondition> condition;
    std::string error;
};
ParsedRunCondition ParseRunCondition(RunCondition::Kind kind, std::string_view target,
                                     std::string_view value, const SymbolTable* symbols);

// Conditions that must all hold after the same instruction.
using ConditionTerms = std::vector<RunCondition>;

// The text form, one condition or several joined by "and":
//   at ADDRESS|LABEL        with the bank first for a bank-switched image: "at 1:F012"
//   write REGISTER [HH]     a TIA or RIOT register: "write COLUBK", "write RESP0 00"
//   write RAM [HH]          a RAM byte by address (80-FF) or label: "write 80 05"
//   change RAM              a RAM byte that changes
//   read REGISTER           "read INTIM", "read CXP0FB", "read INPT4"
//   collision LATCH [D7|D6] "collision CXP0FB D7" (D7 if none is given)
//   line N [R=HH]           "line 150", "line 150 Y=C0"
// Keywords in any case. An error in words when the text makes no condition.
struct ParsedConditionTerms {
    ConditionTerms terms;  // empty when the text is faulty
    std::string error;
};
ParsedConditionTerms ParseConditionText(std::string_view text, const SymbolTable* symbols);

}  // namespace vexmor

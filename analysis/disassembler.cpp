#include "analysis/disassembler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/machine/bus.h"
#include "core/tia/registers.h"

namespace vexmor {

namespace {

using cpu::DataAccess;
using cpu::Mode;

// The RIOT by the slots the bus hands it: stores by A4-A0, loads by A2-A0.
constexpr std::array<const char*, 8> kRiotLoadNames = {
    "SWCHA", "SWACNT", "SWCHB", "SWBCNT", "INTIM", "TIMINT", "INTIM", "TIMINT",
};
constexpr std::array<const char*, 4> kRiotPortNames = {"SWCHA", "SWACNT", "SWCHB", "SWBCNT"};
constexpr std::array<const char*, 4> kTimerNames = {"TIM1T", "TIM8T", "TIM64T", "T1024T"};

// The addresses at which the project's equates (asm/vcs.inc) put the registers; only an
// operand at one of them is written by name, so that dasm reads it back as the same bytes.
const char* CanonicalName(unsigned value, bool load) {
    if (load) {
        if (value >= 0x30 && value <= 0x3D) return ReadRegisterName(value - 0x30);
        if (value >= 0x280 && value <= 0x285) return kRiotLoadNames[value - 0x280];
        return nullptr;
    }
    if (value <= kLastTiaWriteRegister) return WriteRegisterName(value);
    if (value >= 0x280 && value <= 0x283) return kRiotPortNames[value - 0x280];
    if (value >= 0x294 && value <= 0x297) return kTimerNames[value - 0x294];
    return nullptr;
}

std::string Hex(unsigned value, int digits, bool dollar) {
    char text[8];
    std::snprintf(text, sizeof text, "%s%0*X", dollar ? "$" : "", digits, value);
    return text;
}

// A code address in `bank`: its label, or four hex digits as the program writes the address.
std::string CodeAddress(unsigned address, int bank, const Labels* labels) {
    if (!labels) return Hex(address & 0xFFFF, 4, false);
    if (const std::string* label = labels->CodeLabel(address, bank)) return *label;
    return Hex(labels->Shown(address, bank), 4, false);
}

// How an operand uses its address: a register's name fits only where the instruction reaches
// the register itself, not a pointer that lies at its address.
enum class Use { Load, Store, Pointer };

bool IsRegisterName(std::string_view name) {
    const auto in = [name](const auto& table, auto nameOf) {
        return std::any_of(std::begin(table), std::end(table),
                           [&](const auto& entry) { return name == nameOf(entry); });
    };
    const auto plain = [](const char* entry) { return entry; };
    const auto named = [](const TiaRegisterName& entry) { return entry.name; };
    return in(TiaWriteRegisterNames, named) || in(TiaReadRegisterNames, named) ||
           in(kRiotLoadNames, plain) || in(kRiotPortNames, plain) || in(kTimerNames, plain);
}

// A data address: the register the access reaches, by the program's name for it where the
// program names it so (its equates may put CXP0FB at 02h, where WSYNC is) or else where our
// equates put it; else the program's name for the address, never a register's that the access
// does not reach; else hex.
std::string DataAddress(unsigned value, bool zeroPage, Use use, const Labels* labels, int bank) {
    const bool chip = InTia(value & kAddressMask) || InRiot(value & kAddressMask);
    const char* reached = nullptr;
    if (use != Use::Pointer && chip)
        reached = use == Use::Load ? LoadRegisterName(value) : StoreRegisterName(value);
    const std::vector<std::string>* names = labels ? labels->NamesOf(value) : nullptr;
    if (reached && names && std::find(names->begin(), names->end(), reached) != names->end())
        return reached;
    if (use != Use::Pointer) {
        if (const char* name = CanonicalName(value, use == Use::Load)) return name;
    }
    if (labels && InCartridge(value) && labels->HasListing()) {
        if (const std::string* label = labels->CodeLabel(value, bank)) return *label;
    }
    if (names) {
        for (const std::string& name : *names) {
            if (!chip || !IsRegisterName(name)) return name;
        }
    }
    return Hex(value, zeroPage ? 2 : 4, true);
}

}  // namespace

unsigned InstructionLength(uint8_t opcode) {
    const OpcodeDescription& row = OpcodeDescriptions[opcode];
    return row.mnemonic ? cpu::Length(row.mode) : 1;
}

std::string Disassemble(uint16_t pc, const uint8_t* bytes, const Labels* symbols, int bank) {
    const OpcodeDescription& row = OpcodeDescriptions[bytes[0]];
    if (!row.mnemonic) return ".byte " + Hex(bytes[0], 2, true);
    std::string text = row.mnemonic;
    const unsigned b1 = bytes[1];
    const unsigned word = b1 | unsigned{bytes[2]} << 8;
    const Use use = row.access == DataAccess::Read ? Use::Load : Use::Store;
    const auto absolute = [&](const char* index) {
        // dasm assembles an address below 100h as page zero unless told ".w".
        if (word < 0x100) text += ".w";
        text += ' ' + DataAddress(word, false, use, symbols, bank) + index;
    };
    switch (row.mode) {
        case Mode::Implied:
        case Mode::Accumulator: break;
        case Mode::Immediate: text += " #" + Hex(b1, 2, true); break;
        case Mode::ZeroPage: text += ' ' + DataAddress(b1, true, use, symbols, bank); break;
        case Mode::ZeroPageX: text += ' ' + DataAddress(b1, true, use, symbols, bank) + ",X"; break;
        case Mode::ZeroPageY: text += ' ' + DataAddress(b1, true, use, symbols, bank) + ",Y"; break;
        case Mode::Absolute:
            if (row.access == DataAccess::None) {  // JMP and JSR
                text +=
                    ' ' + (symbols ? CodeAddress(word, symbols->TargetBank(pc, bank, word), symbols)
                                   : CodeAddress(word, bank, nullptr));
            } else {
                absolute("");
            }
            break;
        case Mode::AbsoluteX: absolute(",X"); break;
        case Mode::AbsoluteY: absolute(",Y"); break;
        case Mode::IndexedIndirect:
            text += " (" + DataAddress(b1, true, Use::Pointer, symbols, bank) + ",X)";
            break;
        case Mode::IndirectIndexed:
            text += " (" + DataAddress(b1, true, Use::Pointer, symbols, bank) + "),Y";
            break;
        case Mode::Relative: {
            const unsigned target = BranchTarget(pc & kAddressMask, bytes[1]);
            const unsigned address = (pc & ~kAddressMask & 0xFFFF) | (target & kAddressMask);
            text +=
                ' ' + CodeAddress(address, symbols ? symbols->TargetBank(pc, bank, target) : bank,
                                  symbols);
            break;
        }
        case Mode::Indirect:
            text += " (" + DataAddress(word, false, Use::Pointer, symbols, bank) + ')';
            break;
    }
    return text;
}

const char* StoreRegisterName(unsigned address) {
    const unsigned a = address & kAddressMask;
    if (InRiot(a)) {
        const unsigned slot = a & 0x1F;
        // The ports repeat with A3 and A4, the timer with A4; 0Ch-0Fh and 1Ch-1Fh are nothing.
        if (slot & 0x04) return (slot & 0x08) ? nullptr : kTimerNames[slot & 0x03];
        return kRiotPortNames[slot & 0x03];
    }
    if (InTia(a)) {
        const unsigned reg = a & 0x3F;
        return WriteRegisterName(reg);
    }
    return nullptr;
}

const char* LoadRegisterName(unsigned address) {
    const unsigned a = address & kAddressMask;
    if (InRiot(a)) return kRiotLoadNames[a & 0x07];
    if (InTia(a)) return ReadRegisterName(a & 0x0F);
    return nullptr;
}

}  // namespace vexmor

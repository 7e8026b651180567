#include "analysis/trace.h"

#include <cstdio>

#include "analysis/disassembler.h"
#include "core/cpu/cpu.h"
#include "core/machine/bus.h"

namespace vexmor {

namespace {

constexpr unsigned kNoOperand = 0xFFFFFFFFu;

// Where a store that the bus hands to RAM lands: the RAM repeats wherever A12 and A9 are clear
// and A7 is set (bus.h). Elsewhere the bus goes to a register (noted by the bus itself) or
// the cartridge, which takes no store.
bool BusStoreReachesRam(unsigned a) {
    return (a & 0x1000) == 0 && (a & 0x0280) != 0x0280 && (a & 0x0080) != 0;
}

}  // namespace

InstructionTrace::InstructionTrace(std::size_t capacity) : capacity_(capacity) {
    entries_.reserve(capacity);
}

void InstructionTrace::FrameStarting() {
    entries_.clear();
    full_ = false;
}

void InstructionRecorder::Before(const uint8_t* space) {
    const unsigned a = Cpu.PC & kAddressMask;
    next_ = TracedInstruction{};
    next_.pc = Cpu.PC;
    next_.bank = static_cast<int16_t>(ShownBank(a));
    for (unsigned k = 0; k < next_.bytes.size(); ++k)
        next_.bytes[k] = space[(a + k) & kAddressMask];
    const cpu::DataAccess access = OpcodeDescriptions[next_.bytes[0]].access;
    const bool stores = access == cpu::DataAccess::Store || access == cpu::DataAccess::Modify;
    operandAddress_ = stores ? OperandAddress(space, a) : kNoOperand;
    lastRead_ = LastRegisterRead;
    lastWrite_ = LastRegisterWrite;
    LastRegisterRead.address = kNoRegisterAccess;
    LastRegisterWrite.address = kNoRegisterAccess;
}

const TracedInstruction& InstructionRecorder::After(const uint8_t* space, int32_t pixel,
                                                    RunStatus status) {
    TracedInstruction& entry = next_;
    entry.line = BeamLine;
    entry.cycle = LineCycleCount;
    entry.pixel = pixel;
    entry.A = Cpu.A;
    entry.X = Cpu.X;
    entry.Y = Cpu.Y;
    entry.S = Cpu.S;
    entry.P = Cpu.P;
    entry.status = status;
    if (LastRegisterWrite.address != kNoRegisterAccess) {
        entry.access = TracedAccess::Store;
        entry.address = LastRegisterWrite.address;
        entry.value = LastRegisterWrite.value;
    } else if (operandAddress_ != kNoOperand && !(status & StatusBadOpcode)) {
        // A store that reached no register: into the array itself on the direct path, else
        // through the bus into RAM.
        const bool direct = OpcodeDescriptions[entry.bytes[0]].path == cpu::Path::Direct;
        if (direct || BusStoreReachesRam(operandAddress_)) {
            entry.access = TracedAccess::Store;
            entry.address = static_cast<uint16_t>(operandAddress_);
            entry.value = space[direct ? operandAddress_ : (operandAddress_ & 0xFF)];
        }
    }
    if (entry.access == TracedAccess::None && LastRegisterRead.address != kNoRegisterAccess) {
        entry.access = TracedAccess::Read;
        entry.address = LastRegisterRead.address;
        entry.value = LastRegisterRead.value;
    }
    if (LastRegisterRead.address == kNoRegisterAccess) LastRegisterRead = lastRead_;
    if (LastRegisterWrite.address == kNoRegisterAccess) LastRegisterWrite = lastWrite_;
    return entry;
}

void InstructionTrace::BeforeInstruction(const uint8_t* space) { recorder_.Before(space); }

bool InstructionTrace::AfterInstruction(const uint8_t* space, int32_t pixel, RunStatus status) {
    if (entries_.size() == capacity_) {
        full_ = true;
        return false;
    }
    entries_.push_back(recorder_.After(space, pixel, status));
    return false;
}

std::string TraceHeader(bool banked) {
    // A bank-switched cartridge's addresses are two characters wider (1:F123).
    return std::string("line cycle pixel addr ") + (banked ? "  " : "") +
           "bytes    instruction      registers                access";
}

std::string FormatTracedInstruction(const TracedInstruction& entry, const Labels* symbols) {
    const unsigned length = InstructionLength(entry.bytes[0]);
    std::string bytes;
    for (unsigned k = 0; k < length; ++k) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", entry.bytes[k]);
        if (k) bytes += ' ';
        bytes += hex;
    }
    char pixel[12] = "-";  // any int32_t fits, as the format check asks
    if (entry.pixel >= 0) std::snprintf(pixel, sizeof pixel, "%d", entry.pixel);
    const std::string instruction = Disassemble(entry.pc, entry.bytes.data(), symbols, entry.bank);
    const std::string address = TracedAddressText(entry, symbols);
    char line[160];
    std::snprintf(line, sizeof line, "%4d %5d %5s %s %-8s %-16s A=%02X X=%02X Y=%02X S=%02X P=%02X",
                  entry.line, entry.cycle, pixel, address.c_str(), bytes.c_str(),
                  instruction.c_str(), entry.A, entry.X, entry.Y, entry.S, entry.P);
    std::string text = line;
    if (entry.access != TracedAccess::None) text += ' ' + TracedAccessText(entry, symbols);
    return text;
}

std::string TracedAddressText(const TracedInstruction& entry, const Labels* symbols) {
    const unsigned pc = symbols ? symbols->Shown(entry.pc, entry.bank) : entry.pc;
    char address[12];
    if (entry.bank == kNoBank) {
        std::snprintf(address, sizeof address, "%04X", pc);
    } else if (entry.bank >= kRamBank) {
        std::snprintf(address, sizeof address, "R%d:%04X", entry.bank - kRamBank, pc);
    } else {
        std::snprintf(address, sizeof address, "%d:%04X", entry.bank, pc);
    }
    return address;
}

std::string TracedAccessText(const TracedInstruction& entry, const Labels* symbols) {
    if (entry.access == TracedAccess::None) return {};
    const bool store = entry.access == TracedAccess::Store;
    const char* name = store ? StoreRegisterName(entry.address) : LoadRegisterName(entry.address);
    std::string where;
    if (name) {
        where = name;
    } else if (const std::string* label = symbols ? symbols->NameOf(entry.address) : nullptr) {
        where = *label;
    } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", entry.address);
        where = hex;
    }
    char value[8];
    std::snprintf(value, sizeof value, "%02X", entry.value);
    return where + (store ? "<-" : "->") + value;
}

}  // namespace vexmor

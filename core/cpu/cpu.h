// The 6507: the documented 6502 instruction set plus the two-byte no-op 83h, run one whole
// instruction at a time through a 256-entry handler table, with cycle accounting. On request
// the stable undocumented opcodes of the NMOS chip run too.
#pragma once

#include <array>
#include <cstdint>

#include "core/machine/machine.h"

namespace vexmor {

namespace cpu {

// The addressing modes of the opcode map.
enum class Mode : uint8_t {
    Implied,          // no operand
    Accumulator,      // works on A
    Immediate,        // #
    ZeroPage,         // zp
    ZeroPageX,        // zp,X
    ZeroPageY,        // zp,Y
    Absolute,         // abs
    AbsoluteX,        // abs,X
    AbsoluteY,        // abs,Y
    IndexedIndirect,  // (zp,X)
    IndirectIndexed,  // (zp),Y
    Relative,         // rel
    Indirect,         // (abs), JMP only
};

constexpr unsigned Length(Mode mode) {
    switch (mode) {
        case Mode::Implied:
        case Mode::Accumulator: return 1;
        case Mode::Absolute:
        case Mode::AbsoluteX:
        case Mode::AbsoluteY:
        case Mode::Indirect: return 3;
        default: return 2;
    }
}

// The way an instruction's data access takes.
enum class Path : uint8_t {
    None,           // no memory access: the operand is the immediate byte
    Bus,            // pointer bytes by the bus's page-zero entry, the data through the bus
    DirectPointer,  // pointer bytes straight from the array, the data through the bus
    Direct,         // the data byte itself, read or changed in place in the array
};

// What an instruction does with the byte at its operand's address.
enum class DataAccess : uint8_t { None, Read, Store, Modify };

}  // namespace cpu

// One row of the opcode map as its readers (the disassembler, the trace) see it: the
// instruction's name, its addressing mode, what it does with its operand's byte and which way
// that access takes. An opcode without a row has a null mnemonic.
struct OpcodeDescription {
    const char* mnemonic = nullptr;
    cpu::Mode mode = cpu::Mode::Implied;
    cpu::DataAccess access = cpu::DataAccess::None;
    cpu::Path path = cpu::Path::None;
    uint8_t cycles = 0;
};
// Follows SetUndocumentedOpcodes, as the handler table does.
extern std::array<OpcodeDescription, 256> OpcodeDescriptions;

// The address (13 bits) whose byte the instruction at a reads, stores or changes, as the
// registers and the array stand now; 0 for an instruction without a memory operand. It uses
// the processor's own addressing and touches nothing: a pointer in page zero is read from the
// array, as the direct paths read it, and no page-crossing cycle is charged.
unsigned OperandAddress(const uint8_t* space, unsigned a);

// The address that the branch at a (13 bits) with this offset byte goes to when taken: the
// address of the next instruction plus the signed offset, kept to 16 bits.
constexpr unsigned BranchTarget(unsigned a, uint8_t offset) {
    const unsigned next = a + 2;
    return (next + static_cast<unsigned>(static_cast<int8_t>(offset))) & 0xFFFF;
}

// Cycles charged by the instruction being executed. A handler adds its base cycles before
// anything else, so a TIA or RIOT register reached during the instruction sees the full count.
extern int32_t InstructionCycles;

// A handler runs the instruction whose opcode stands at address a (PC AND 1FFFh).
using OpcodeHandler = void (*)(uint8_t* space, unsigned a);

// The tables in use, filled from the one opcode map for the choice below. They are plain
// arrays rather than pointers to one of two tables, so dispatch and prediction cost the same
// whichever is chosen; only SetUndocumentedOpcodes writes them.
extern std::array<OpcodeHandler, 256> OpcodeHandlerTable;
// Base cycles of every opcode, without page-crossing and branch extras; 0 when undefined.
extern std::array<uint8_t, 256> BaseCycleTable;

// The handler of the opcode values that this processor does not implement: all 104 outside
// the documented set and 83h by default, the twelve that halt the NMOS chip (02h, 12h, ...
// F2h) always.
void UndefinedOpcode(uint8_t* space, unsigned a);

// What an undocumented opcode does. Stop (the default) reports it as a bad opcode, which tells
// a developer that the program leans on behaviour outside the datasheet; 83h then is the
// two-byte no-op. Run executes the stable undocumented opcodes as the NMOS chip does, 83h
// included (SAX (zp,X)). The choice belongs to the front end, like the cartridge it loads:
// PowerOnState leaves it as it is.
enum class UndocumentedOpcodes : uint8_t { Stop, Run };
void SetUndocumentedOpcodes(UndocumentedOpcodes choice);
UndocumentedOpcodes UndocumentedOpcodeChoice();

// Executes the one instruction at PC and adds its cycles to LineCycleCount.
inline RunStatus ExecuteInstruction(uint8_t* space) {
    InstructionStatus = 0;
    InstructionCycles = 0;
    const unsigned a = Cpu.PC & kAddressMask;
    OpcodeHandlerTable[space[a]](space, a);
    LineCycleCount += InstructionCycles;
    return InstructionStatus;
}

}  // namespace vexmor

// The 6507's instruction set, built from three ingredients: an instruction's shape (read, store,
// read-modify-write, register, branch, ...), its addressing mode and its operation. Every
// handler is one instantiation of a shape, listed once in the opcode map below together with
// its base cycles; the map fills both the handler table and the cycle table, so the two cannot
// disagree.
//
// The handlers are plain functions: ExecuteInstruction makes one indirect call per instruction,
// and everything below it (addressing, operation, flags) is inlined into that one function.
#include "core/cpu/cpu.h"

#include <algorithm>
#include <array>

#include "core/cpu/addressing.h"
#include "core/cpu/operations.h"
#include "core/machine/bus.h"

namespace vexmor {

int32_t InstructionCycles = 0;

void UndefinedOpcode(uint8_t*, unsigned) { InstructionStatus = StatusBadOpcode; }

namespace cpu {
namespace {

// Sequential advance keeps all 16 bits of PC; only its uses reduce it to 13.
template <unsigned Bytes>
void Advance() {
    Cpu.PC = static_cast<uint16_t>(Cpu.PC + Bytes);
}

// ---- The stack: page zero of the array, indexed by S, growing downwards ----

void Push(uint8_t* space, uint8_t value) {
    StoreDirect(space, Cpu.S, value);
    Cpu.S = Byte(Cpu.S - 1u);
}

uint8_t Pull(const uint8_t* space) {
    Cpu.S = Byte(Cpu.S + 1u);
    return space[Cpu.S];
}

// ---- Shapes ----
//
// A shape is a type: Run is the handler's body, and the constants say what the map's readers
// see of it (its addressing mode, what it does with its operand's byte, and which way).

template <Mode M, DataAccess A = DataAccess::None, Path P = Path::None>
struct Shape {
    static constexpr Mode mode = M;
    static constexpr DataAccess access = A;
    static constexpr Path path = P;
};

template <Mode M, void (*Operation)(uint8_t), Path P = Path::None>
struct Read : Shape<M, M == Mode::Immediate ? DataAccess::None : DataAccess::Read, P> {
    static_assert((M == Mode::Immediate) == (P == Path::None));
    static_assert(P != Path::DirectPointer || HasPointer(M));
    static void Run(uint8_t* space, unsigned a) {
        if constexpr (M == Mode::Immediate) {
            Operation(OperandByte(space, a, 1));
        } else {
            Operation(ReadData<M, P>(space, EffectiveAddress<M, P, Access::Read>(space, a)));
        }
        Advance<Length(M)>();
    }
};

template <Mode M, Register R, Path P>
struct Store : Shape<M, DataAccess::Store, P> {
    static_assert(P == Path::Bus || (P == Path::DirectPointer && HasPointer(M)));
    static void Run(uint8_t* space, unsigned a) {
        WriteData<M, P>(space, EffectiveAddress<M, P, Access::Store>(space, a), Cpu.*R);
        Advance<Length(M)>();
    }
};

// SAX: a value computed from the registers, stored as STA stores A.
template <Mode M, uint8_t (*Value)(), Path P>
struct StoreValue : Shape<M, DataAccess::Store, P> {
    static_assert(P == Path::Bus);
    static void Run(uint8_t* space, unsigned a) {
        WriteData<M, P>(space, EffectiveAddress<M, P, Access::Store>(space, a), Value());
        Advance<Length(M)>();
    }
};

// SHA, SHX, SHY and TAS store their register value ANDed with the high byte of the base
// address plus one. When the index carries into the high byte, the chip puts that stored value
// on the high address lines too, so the store lands in the page that the value names.
template <Mode M, uint8_t (*Value)()>
struct StoreAndHigh : Shape<M, DataAccess::Store, Path::Bus> {
    static_assert(M == Mode::AbsoluteX || M == Mode::AbsoluteY || M == Mode::IndirectIndexed);
    static void Run(uint8_t* space, unsigned a) {
        const unsigned base = M == Mode::IndirectIndexed
                                  ? ZeroPagePointer<Path::Bus>(space, OperandByte(space, a, 1))
                                  : OperandWord(space, a);
        const unsigned index = M == Mode::AbsoluteX ? Cpu.X : Cpu.Y;
        const uint8_t value = Byte(Value() & ((base >> 8) + 1));
        unsigned address = base + index;
        if ((base & 0xFF) + index > 0xFF) address = (address & 0xFF) | unsigned{value} << 8;
        BusWrite(space, address & kAddressMask, value);
        Advance<Length(M)>();
    }
};

// The 6507 writes a read-modify-write's operand twice: the byte it read in the instruction's
// second-to-last cycle, the result in its last. A TIA or RIOT register sees both writes, the
// first one CPU cycle (kEarlyStoreLead colour clocks) before the instruction's end; RAM, the
// cartridge and the array's direct path end up the same with the result alone.

template <Mode M>
void WriteUnmodified(uint8_t* space, unsigned address, uint8_t value) {
    const int32_t beam = BeamPixel;
    BeamPixel = std::max(beam - kEarlyStoreLead, kBeamInBlank);
    --InstructionCycles;
    WriteData<M, Path::Bus>(space, address, value);
    ++InstructionCycles;
    BeamPixel = beam;
}

// Changed in place in the array, or (Path::Bus) one bus read and then the bus writes.
template <Mode M, uint8_t (*Operation)(uint8_t), Path P>
struct Modify : Shape<M, DataAccess::Modify, P> {
    static_assert(P == Path::Direct || P == Path::Bus);
    static void Run(uint8_t* space, unsigned a) {
        const unsigned address = EffectiveAddress<M, P, Access::Modify>(space, a);
        const uint8_t value = ReadData<M, P>(space, address);
        if constexpr (P == Path::Bus) {
            if (InTia(address) || InRiot(address)) WriteUnmodified<M>(space, address, value);
        }
        WriteData<M, P>(space, address, Operation(value));
        Advance<Length(M)>();
    }
};

template <Register R, uint8_t (*Operation)(uint8_t)>
struct OnRegister : Shape<Mode::Implied> {
    static void Run(uint8_t*, unsigned) {
        Cpu.*R = Operation(Cpu.*R);
        Advance<1>();
    }
};

template <uint8_t (*Operation)(uint8_t)>
struct OnAccumulator : Shape<Mode::Accumulator> {
    static void Run(uint8_t* space, unsigned a) { OnRegister<RegA, Operation>::Run(space, a); }
};

// TXS alone leaves the flags alone.
template <Register From, Register To>
struct Transfer : Shape<Mode::Implied> {
    static void Run(uint8_t*, unsigned) {
        Cpu.*To = Cpu.*From;
        if constexpr (To != RegS) SetNZ(Cpu.*To);
        Advance<1>();
    }
};

template <uint8_t Flag>
struct ClearFlag : Shape<Mode::Implied> {
    static void Run(uint8_t*, unsigned) {
        SetFlagTo(Flag, false);
        Advance<1>();
    }
};

template <uint8_t Flag>
struct SetFlag : Shape<Mode::Implied> {
    static void Run(uint8_t*, unsigned) {
        SetFlagTo(Flag, true);
        Advance<1>();
    }
};

// One-byte instructions that work on the stack.
template <void (*Operation)(uint8_t*)>
struct OnStack : Shape<Mode::Implied> {
    static void Run(uint8_t* space, unsigned) {
        Operation(space);
        Advance<1>();
    }
};

// NOP, and 83h, which skips the byte after it without reading it.
template <unsigned Bytes>
struct NoOperation : Shape<Bytes == 1 ? Mode::Implied : Mode::Immediate> {
    static void Run(uint8_t*, unsigned) { Advance<Bytes>(); }
};

// ---- Branches and jumps ----

// The target is computed from the 13-bit address of the next instruction and stored as it
// comes out, bits 13-15 included; the page test compares the same two unreduced values.
void TakeBranch(uint8_t* space, unsigned a) {
    ++InstructionCycles;
    const unsigned next = a + 2;
    const unsigned target = BranchTarget(a, OperandByte(space, a, 1));
    if ((target >> 8) != (next >> 8)) ++InstructionCycles;
    Cpu.PC = static_cast<uint16_t>(target);
}

template <uint8_t Flag, bool Expected>
struct Branch : Shape<Mode::Relative> {
    static void Run(uint8_t* space, unsigned a) {
        if (FlagIsSet(Flag) == Expected) {
            TakeBranch(space, a);
        } else {
            Advance<2>();
        }
    }
};

template <Mode M>
struct Jump : Shape<M> {
    static void Run(uint8_t* space, unsigned a) {
        Cpu.PC = static_cast<uint16_t>(EffectiveAddress<M, Path::Direct, Access::Jump>(space, a));
    }
};

// Pushes the address of its own last byte; RTS adds the 1.
struct JumpToSubroutine : Shape<Mode::Absolute> {
    static void Run(uint8_t* space, unsigned a) {
        const unsigned operand = OperandWord(space, a);
        const unsigned last = a + 2;
        Push(space, Byte(last >> 8));
        Push(space, Byte(last));
        Cpu.PC = static_cast<uint16_t>(operand & kAddressMask);
        if (Cartridge.scheme == BankScheme::FE) [[unlikely]]
            CartridgeSubroutineCall(space, Byte(operand >> 8));
    }
};

struct ReturnFromSubroutine : Shape<Mode::Implied> {
    static void Run(uint8_t* space, unsigned) {
        const unsigned low = Pull(space);
        const unsigned high = Pull(space);
        Cpu.PC = static_cast<uint16_t>(((high << 8 | low) + 1) & kAddressMask);
        if (Cartridge.scheme == BankScheme::FE) [[unlikely]]
            CartridgeSubroutineReturn(space, Byte(high));
    }
};

struct ReturnFromInterrupt : Shape<Mode::Implied> {
    static void Run(uint8_t* space, unsigned) {
        LoadStatus(Pull(space));
        const unsigned low = Pull(space);
        const unsigned high = Pull(space);
        Cpu.PC = static_cast<uint16_t>((high << 8 | low) & kAddressMask);
    }
};

// BRK pushes the opcode's address plus 2 and P exactly as it stands; B is set only afterwards,
// so RTI brings back the P of before the BRK. The vector is stored as read, unreduced.
struct Break : Shape<Mode::Implied> {
    static void Run(uint8_t* space, unsigned a) {
        const unsigned resume = a + 2;
        Push(space, Byte(resume >> 8));
        Push(space, Byte(resume));
        Push(space, Cpu.P);
        SetFlagTo(FlagB, true);
        Cpu.PC =
            static_cast<uint16_t>(space[kBreakVector] | unsigned{space[kBreakVector + 1]} << 8);
        InstructionStatus = StatusBrk;
    }
};

// PHA alone pushes through the bus: with S below 80h it stores to a TIA register.
void PushAccumulator(uint8_t* space) {
    const uint8_t at = Cpu.S;
    Cpu.S = Byte(Cpu.S - 1u);
    BusWriteZeroPage(space, at, Cpu.A);
}

void PushStatus(uint8_t* space) { Push(space, Cpu.P); }

void PullAccumulator(uint8_t* space) {
    Cpu.A = Pull(space);
    SetNZ(Cpu.A);
}

void PullStatus(uint8_t* space) { LoadStatus(Pull(space)); }

// ---- The opcode map ----

// The base cycles are charged before the body runs, so a register handler reached during the
// instruction sees the instruction's full count.
template <uint8_t Cycles, OpcodeHandler Body>
void Charged(uint8_t* space, unsigned a) {
    InstructionCycles += Cycles;
    Body(space, a);
}

// Which choice of UndocumentedOpcodes a row serves: both (the documented opcodes), Stop only
// (83h as the two-byte no-op) or Run only (the undocumented opcodes, 83h as SAX).
enum class In : uint8_t { Both, Stop, Run };

struct OpcodeRow {
    uint8_t opcode;
    uint8_t cycles;
    OpcodeHandler handler;
    In choice;
    OpcodeDescription description;
};

// A row of the map: opcode, base cycles and shape, named by its mnemonic.
template <uint8_t Opcode, uint8_t Cycles, typename S, In Choice = In::Both>
constexpr OpcodeRow Row(const char* mnemonic) {
    return {Opcode, Cycles, &Charged<Cycles, &S::Run>, Choice,
            OpcodeDescription{mnemonic, S::mode, S::access, S::path, Cycles}};
}

template <uint8_t Opcode, uint8_t Cycles, typename S>
constexpr OpcodeRow Undocumented(const char* mnemonic) {
    return Row<Opcode, Cycles, S, In::Run>(mnemonic);
}

using enum Mode;

// clang-format off
constexpr OpcodeRow OpcodeMap[] = {
    Row<0x00, 7, Break>("BRK"),  // BRK
    Row<0x01, 6, Read<IndexedIndirect, LogicalOr, Path::Bus>>("ORA"),  // ORA (zp,X)
    Undocumented<0x03, 8, Modify<IndexedIndirect, ShiftLeftOr, Path::Bus>>("SLO"),  // SLO (zp,X)
    Undocumented<0x04, 3, Read<ZeroPage, Ignore, Path::Bus>>("NOP"),  // NOP zp
    Row<0x05, 3, Read<ZeroPage, LogicalOr, Path::Bus>>("ORA"),  // ORA zp
    Row<0x06, 5, Modify<ZeroPage, ShiftLeft, Path::Direct>>("ASL"),  // ASL zp
    Undocumented<0x07, 5, Modify<ZeroPage, ShiftLeftOr, Path::Bus>>("SLO"),  // SLO zp
    Row<0x08, 3, OnStack<PushStatus>>("PHP"),  // PHP
    Row<0x09, 2, Read<Immediate, LogicalOr>>("ORA"),  // ORA #
    Row<0x0A, 2, OnAccumulator<ShiftLeft>>("ASL"),  // ASL A
    Undocumented<0x0B, 2, Read<Immediate, AndThenCopyNToC>>("ANC"),  // ANC #
    Undocumented<0x0C, 4, Read<Absolute, Ignore, Path::Bus>>("NOP"),  // NOP abs
    Row<0x0D, 4, Read<Absolute, LogicalOr, Path::Bus>>("ORA"),  // ORA abs
    Row<0x0E, 6, Modify<Absolute, ShiftLeft, Path::Direct>>("ASL"),  // ASL abs
    Undocumented<0x0F, 6, Modify<Absolute, ShiftLeftOr, Path::Bus>>("SLO"),  // SLO abs
    Row<0x10, 2, Branch<FlagN, false>>("BPL"),  // BPL
    Row<0x11, 5, Read<IndirectIndexed, LogicalOr, Path::Bus>>("ORA"),  // ORA (zp),Y
    Undocumented<0x13, 8, Modify<IndirectIndexed, ShiftLeftOr, Path::Bus>>("SLO"),  // SLO (zp),Y
    Undocumented<0x14, 4, Read<ZeroPageX, Ignore, Path::Bus>>("NOP"),  // NOP zp,X
    Row<0x15, 4, Read<ZeroPageX, LogicalOr, Path::Bus>>("ORA"),  // ORA zp,X
    Row<0x16, 6, Modify<ZeroPageX, ShiftLeft, Path::Direct>>("ASL"),  // ASL zp,X
    Undocumented<0x17, 6, Modify<ZeroPageX, ShiftLeftOr, Path::Bus>>("SLO"),  // SLO zp,X
    Row<0x18, 2, ClearFlag<FlagC>>("CLC"),  // CLC
    Row<0x19, 4, Read<AbsoluteY, LogicalOr, Path::Bus>>("ORA"),  // ORA abs,Y
    Undocumented<0x1A, 2, NoOperation<1>>("NOP"),  // NOP
    Undocumented<0x1B, 7, Modify<AbsoluteY, ShiftLeftOr, Path::Bus>>("SLO"),  // SLO abs,Y
    Undocumented<0x1C, 4, Read<AbsoluteX, Ignore, Path::Bus>>("NOP"),  // NOP abs,X
    Row<0x1D, 4, Read<AbsoluteX, LogicalOr, Path::Bus>>("ORA"),  // ORA abs,X
    Row<0x1E, 7, Modify<AbsoluteX, ShiftLeft, Path::Direct>>("ASL"),  // ASL abs,X
    Undocumented<0x1F, 7, Modify<AbsoluteX, ShiftLeftOr, Path::Bus>>("SLO"),  // SLO abs,X
    Row<0x20, 6, JumpToSubroutine>("JSR"),  // JSR abs
    Row<0x21, 6, Read<IndexedIndirect, LogicalAnd, Path::Bus>>("AND"),  // AND (zp,X)
    Undocumented<0x23, 8, Modify<IndexedIndirect, RotateLeftAnd, Path::Bus>>("RLA"),  // RLA (zp,X)
    Row<0x24, 3, Read<ZeroPage, BitTest, Path::Bus>>("BIT"),  // BIT zp
    Row<0x25, 3, Read<ZeroPage, LogicalAnd, Path::Bus>>("AND"),  // AND zp
    Row<0x26, 5, Modify<ZeroPage, RotateLeft, Path::Direct>>("ROL"),  // ROL zp
    Undocumented<0x27, 5, Modify<ZeroPage, RotateLeftAnd, Path::Bus>>("RLA"),  // RLA zp
    Row<0x28, 4, OnStack<PullStatus>>("PLP"),  // PLP
    Row<0x29, 2, Read<Immediate, LogicalAnd>>("AND"),  // AND #
    Row<0x2A, 2, OnAccumulator<RotateLeft>>("ROL"),  // ROL A
    Undocumented<0x2B, 2, Read<Immediate, AndThenCopyNToC>>("ANC"),  // ANC #
    Row<0x2C, 4, Read<Absolute, BitTest, Path::Bus>>("BIT"),  // BIT abs
    Row<0x2D, 4, Read<Absolute, LogicalAnd, Path::Bus>>("AND"),  // AND abs
    Row<0x2E, 6, Modify<Absolute, RotateLeft, Path::Direct>>("ROL"),  // ROL abs
    Undocumented<0x2F, 6, Modify<Absolute, RotateLeftAnd, Path::Bus>>("RLA"),  // RLA abs
    Row<0x30, 2, Branch<FlagN, true>>("BMI"),  // BMI
    Row<0x31, 5, Read<IndirectIndexed, LogicalAnd, Path::Bus>>("AND"),  // AND (zp),Y
    Undocumented<0x33, 8, Modify<IndirectIndexed, RotateLeftAnd, Path::Bus>>("RLA"),  // RLA (zp),Y
    Undocumented<0x34, 4, Read<ZeroPageX, Ignore, Path::Bus>>("NOP"),  // NOP zp,X
    Row<0x35, 4, Read<ZeroPageX, LogicalAnd, Path::Bus>>("AND"),  // AND zp,X
    Row<0x36, 6, Modify<ZeroPageX, RotateLeft, Path::Direct>>("ROL"),  // ROL zp,X
    Undocumented<0x37, 6, Modify<ZeroPageX, RotateLeftAnd, Path::Bus>>("RLA"),  // RLA zp,X
    Row<0x38, 2, SetFlag<FlagC>>("SEC"),  // SEC
    Row<0x39, 4, Read<AbsoluteY, LogicalAnd, Path::Bus>>("AND"),  // AND abs,Y
    Undocumented<0x3A, 2, NoOperation<1>>("NOP"),  // NOP
    Undocumented<0x3B, 7, Modify<AbsoluteY, RotateLeftAnd, Path::Bus>>("RLA"),  // RLA abs,Y
    Undocumented<0x3C, 4, Read<AbsoluteX, Ignore, Path::Bus>>("NOP"),  // NOP abs,X
    Row<0x3D, 4, Read<AbsoluteX, LogicalAnd, Path::Bus>>("AND"),  // AND abs,X
    Row<0x3E, 7, Modify<AbsoluteX, RotateLeft, Path::Direct>>("ROL"),  // ROL abs,X
    Undocumented<0x3F, 7, Modify<AbsoluteX, RotateLeftAnd, Path::Bus>>("RLA"),  // RLA abs,X
    Row<0x40, 6, ReturnFromInterrupt>("RTI"),  // RTI
    Row<0x41, 6, Read<IndexedIndirect, ExclusiveOr, Path::Bus>>("EOR"),  // EOR (zp,X)
    Undocumented<0x43, 8, Modify<IndexedIndirect, ShiftRightEor, Path::Bus>>("SRE"),  // SRE (zp,X)
    Undocumented<0x44, 3, Read<ZeroPage, Ignore, Path::Bus>>("NOP"),  // NOP zp
    Row<0x45, 3, Read<ZeroPage, ExclusiveOr, Path::Bus>>("EOR"),  // EOR zp
    Row<0x46, 5, Modify<ZeroPage, ShiftRight, Path::Direct>>("LSR"),  // LSR zp
    Undocumented<0x47, 5, Modify<ZeroPage, ShiftRightEor, Path::Bus>>("SRE"),  // SRE zp
    Row<0x48, 3, OnStack<PushAccumulator>>("PHA"),  // PHA
    Row<0x49, 2, Read<Immediate, ExclusiveOr>>("EOR"),  // EOR #
    Row<0x4A, 2, OnAccumulator<ShiftRight>>("LSR"),  // LSR A
    Undocumented<0x4B, 2, Read<Immediate, AndThenShiftRight>>("ALR"),  // ALR #
    Row<0x4C, 3, Jump<Absolute>>("JMP"),  // JMP abs
    Row<0x4D, 4, Read<Absolute, ExclusiveOr, Path::Bus>>("EOR"),  // EOR abs
    Row<0x4E, 6, Modify<Absolute, ShiftRight, Path::Direct>>("LSR"),  // LSR abs
    Undocumented<0x4F, 6, Modify<Absolute, ShiftRightEor, Path::Bus>>("SRE"),  // SRE abs
    Row<0x50, 2, Branch<FlagV, false>>("BVC"),  // BVC
    Row<0x51, 5, Read<IndirectIndexed, ExclusiveOr, Path::Bus>>("EOR"),  // EOR (zp),Y
    Undocumented<0x53, 8, Modify<IndirectIndexed, ShiftRightEor, Path::Bus>>("SRE"),  // SRE (zp),Y
    Undocumented<0x54, 4, Read<ZeroPageX, Ignore, Path::Bus>>("NOP"),  // NOP zp,X
    Row<0x55, 4, Read<ZeroPageX, ExclusiveOr, Path::Bus>>("EOR"),  // EOR zp,X
    Row<0x56, 6, Modify<ZeroPageX, ShiftRight, Path::Direct>>("LSR"),  // LSR zp,X
    Undocumented<0x57, 6, Modify<ZeroPageX, ShiftRightEor, Path::Bus>>("SRE"),  // SRE zp,X
    Row<0x58, 2, ClearFlag<FlagI>>("CLI"),  // CLI
    Row<0x59, 4, Read<AbsoluteY, ExclusiveOr, Path::Bus>>("EOR"),  // EOR abs,Y
    Undocumented<0x5A, 2, NoOperation<1>>("NOP"),  // NOP
    Undocumented<0x5B, 7, Modify<AbsoluteY, ShiftRightEor, Path::Bus>>("SRE"),  // SRE abs,Y
    Undocumented<0x5C, 4, Read<AbsoluteX, Ignore, Path::Bus>>("NOP"),  // NOP abs,X
    Row<0x5D, 4, Read<AbsoluteX, ExclusiveOr, Path::Bus>>("EOR"),  // EOR abs,X
    Row<0x5E, 7, Modify<AbsoluteX, ShiftRight, Path::Direct>>("LSR"),  // LSR abs,X
    Undocumented<0x5F, 7, Modify<AbsoluteX, ShiftRightEor, Path::Bus>>("SRE"),  // SRE abs,X
    Row<0x60, 6, ReturnFromSubroutine>("RTS"),  // RTS
    Row<0x61, 6, Read<IndexedIndirect, AddWithCarry, Path::Bus>>("ADC"),  // ADC (zp,X)
    Undocumented<0x63, 8, Modify<IndexedIndirect, RotateRightAdd, Path::Bus>>("RRA"),  // RRA (zp,X)
    Undocumented<0x64, 3, Read<ZeroPage, Ignore, Path::Bus>>("NOP"),  // NOP zp
    Row<0x65, 3, Read<ZeroPage, AddWithCarry, Path::Bus>>("ADC"),  // ADC zp
    Row<0x66, 5, Modify<ZeroPage, RotateRight, Path::Direct>>("ROR"),  // ROR zp
    Undocumented<0x67, 5, Modify<ZeroPage, RotateRightAdd, Path::Bus>>("RRA"),  // RRA zp
    Row<0x68, 4, OnStack<PullAccumulator>>("PLA"),  // PLA
    Row<0x69, 2, Read<Immediate, AddWithCarry>>("ADC"),  // ADC #
    Row<0x6A, 2, OnAccumulator<RotateRight>>("ROR"),  // ROR A
    Undocumented<0x6B, 2, Read<Immediate, AndThenRotateRight>>("ARR"),  // ARR #
    Row<0x6C, 5, Jump<Indirect>>("JMP"),  // JMP (abs)
    Row<0x6D, 4, Read<Absolute, AddWithCarry, Path::Bus>>("ADC"),  // ADC abs
    Row<0x6E, 6, Modify<Absolute, RotateRight, Path::Direct>>("ROR"),  // ROR abs
    Undocumented<0x6F, 6, Modify<Absolute, RotateRightAdd, Path::Bus>>("RRA"),  // RRA abs
    Row<0x70, 2, Branch<FlagV, true>>("BVS"),  // BVS
    Row<0x71, 5, Read<IndirectIndexed, AddWithCarry, Path::DirectPointer>>("ADC"),  // ADC (zp),Y
    Undocumented<0x73, 8, Modify<IndirectIndexed, RotateRightAdd, Path::Bus>>("RRA"),  // RRA (zp),Y
    Undocumented<0x74, 4, Read<ZeroPageX, Ignore, Path::Bus>>("NOP"),  // NOP zp,X
    Row<0x75, 4, Read<ZeroPageX, AddWithCarry, Path::Bus>>("ADC"),  // ADC zp,X
    Row<0x76, 6, Modify<ZeroPageX, RotateRight, Path::Direct>>("ROR"),  // ROR zp,X
    Undocumented<0x77, 6, Modify<ZeroPageX, RotateRightAdd, Path::Bus>>("RRA"),  // RRA zp,X
    Row<0x78, 2, SetFlag<FlagI>>("SEI"),  // SEI
    Row<0x79, 4, Read<AbsoluteY, AddWithCarry, Path::Bus>>("ADC"),  // ADC abs,Y
    Undocumented<0x7A, 2, NoOperation<1>>("NOP"),  // NOP
    Undocumented<0x7B, 7, Modify<AbsoluteY, RotateRightAdd, Path::Bus>>("RRA"),  // RRA abs,Y
    Undocumented<0x7C, 4, Read<AbsoluteX, Ignore, Path::Bus>>("NOP"),  // NOP abs,X
    Row<0x7D, 4, Read<AbsoluteX, AddWithCarry, Path::Bus>>("ADC"),  // ADC abs,X
    Row<0x7E, 7, Modify<AbsoluteX, RotateRight, Path::Bus>>("ROR"),  // ROR abs,X
    Undocumented<0x7F, 7, Modify<AbsoluteX, RotateRightAdd, Path::Bus>>("RRA"),  // RRA abs,X
    Undocumented<0x80, 2, Read<Immediate, Ignore>>("NOP"),  // NOP #
    Row<0x81, 6, Store<IndexedIndirect, RegA, Path::DirectPointer>>("STA"),  // STA (zp,X)
    Undocumented<0x82, 2, Read<Immediate, Ignore>>("NOP"),  // NOP #
    Row<0x83, 6, NoOperation<2>, In::Stop>("NOP"),  // two-byte no-op
    Undocumented<0x83, 6, StoreValue<IndexedIndirect, AAndX, Path::Bus>>("SAX"),  // SAX (zp,X)
    Row<0x84, 3, Store<ZeroPage, RegY, Path::Bus>>("STY"),  // STY zp
    Row<0x85, 3, Store<ZeroPage, RegA, Path::Bus>>("STA"),  // STA zp
    Row<0x86, 3, Store<ZeroPage, RegX, Path::Bus>>("STX"),  // STX zp
    Undocumented<0x87, 3, StoreValue<ZeroPage, AAndX, Path::Bus>>("SAX"),  // SAX zp
    Row<0x88, 2, OnRegister<RegY, Decrement>>("DEY"),  // DEY
    Undocumented<0x89, 2, Read<Immediate, Ignore>>("NOP"),  // NOP #
    Row<0x8A, 2, Transfer<RegX, RegA>>("TXA"),  // TXA
    Undocumented<0x8B, 2, Read<Immediate, AndXUnstable>>("ANE"),  // ANE #
    Row<0x8C, 4, Store<Absolute, RegY, Path::Bus>>("STY"),  // STY abs
    Row<0x8D, 4, Store<Absolute, RegA, Path::Bus>>("STA"),  // STA abs
    Row<0x8E, 4, Store<Absolute, RegX, Path::Bus>>("STX"),  // STX abs
    Undocumented<0x8F, 4, StoreValue<Absolute, AAndX, Path::Bus>>("SAX"),  // SAX abs
    Row<0x90, 2, Branch<FlagC, false>>("BCC"),  // BCC
    Row<0x91, 6, Store<IndirectIndexed, RegA, Path::DirectPointer>>("STA"),  // STA (zp),Y
    Undocumented<0x93, 6, StoreAndHigh<IndirectIndexed, AAndX>>("SHA"),  // SHA (zp),Y
    Row<0x94, 4, Store<ZeroPageX, RegY, Path::Bus>>("STY"),  // STY zp,X
    Row<0x95, 4, Store<ZeroPageX, RegA, Path::Bus>>("STA"),  // STA zp,X
    Row<0x96, 4, Store<ZeroPageY, RegX, Path::Bus>>("STX"),  // STX zp,Y
    Undocumented<0x97, 4, StoreValue<ZeroPageY, AAndX, Path::Bus>>("SAX"),  // SAX zp,Y
    Row<0x98, 2, Transfer<RegY, RegA>>("TYA"),  // TYA
    Row<0x99, 5, Store<AbsoluteY, RegA, Path::Bus>>("STA"),  // STA abs,Y
    Row<0x9A, 2, Transfer<RegX, RegS>>("TXS"),  // TXS
    Undocumented<0x9B, 5, StoreAndHigh<AbsoluteY, StackFromAAndX>>("TAS"),  // TAS abs,Y
    Undocumented<0x9C, 5, StoreAndHigh<AbsoluteX, IndexYValue>>("SHY"),  // SHY abs,X
    Row<0x9D, 5, Store<AbsoluteX, RegA, Path::Bus>>("STA"),  // STA abs,X
    Undocumented<0x9E, 5, StoreAndHigh<AbsoluteY, IndexXValue>>("SHX"),  // SHX abs,Y
    Undocumented<0x9F, 5, StoreAndHigh<AbsoluteY, AAndX>>("SHA"),  // SHA abs,Y
    Row<0xA0, 2, Read<Immediate, Load<RegY>>>("LDY"),  // LDY #
    Row<0xA1, 6, Read<IndexedIndirect, Load<RegA>, Path::Bus>>("LDA"),  // LDA (zp,X)
    Row<0xA2, 2, Read<Immediate, Load<RegX>>>("LDX"),  // LDX #
    Undocumented<0xA3, 6, Read<IndexedIndirect, LoadAX, Path::Bus>>("LAX"),  // LAX (zp,X)
    Row<0xA4, 3, Read<ZeroPage, Load<RegY>, Path::Bus>>("LDY"),  // LDY zp
    Row<0xA5, 3, Read<ZeroPage, Load<RegA>, Path::Bus>>("LDA"),  // LDA zp
    Row<0xA6, 3, Read<ZeroPage, Load<RegX>, Path::Bus>>("LDX"),  // LDX zp
    Undocumented<0xA7, 3, Read<ZeroPage, LoadAX, Path::Bus>>("LAX"),  // LAX zp
    Row<0xA8, 2, Transfer<RegA, RegY>>("TAY"),  // TAY
    Row<0xA9, 2, Read<Immediate, Load<RegA>>>("LDA"),  // LDA #
    Row<0xAA, 2, Transfer<RegA, RegX>>("TAX"),  // TAX
    Undocumented<0xAB, 2, Read<Immediate, LoadAXUnstable>>("LXA"),  // LXA #
    Row<0xAC, 4, Read<Absolute, Load<RegY>, Path::Bus>>("LDY"),  // LDY abs
    Row<0xAD, 4, Read<Absolute, Load<RegA>, Path::Bus>>("LDA"),  // LDA abs
    Row<0xAE, 4, Read<Absolute, Load<RegX>, Path::Bus>>("LDX"),  // LDX abs
    Undocumented<0xAF, 4, Read<Absolute, LoadAX, Path::Bus>>("LAX"),  // LAX abs
    Row<0xB0, 2, Branch<FlagC, true>>("BCS"),  // BCS
    Row<0xB1, 5, Read<IndirectIndexed, Load<RegA>, Path::Bus>>("LDA"),  // LDA (zp),Y
    Undocumented<0xB3, 5, Read<IndirectIndexed, LoadAX, Path::Bus>>("LAX"),  // LAX (zp),Y
    Row<0xB4, 4, Read<ZeroPageX, Load<RegY>, Path::Bus>>("LDY"),  // LDY zp,X
    Row<0xB5, 4, Read<ZeroPageX, Load<RegA>, Path::Bus>>("LDA"),  // LDA zp,X
    Row<0xB6, 4, Read<ZeroPageY, Load<RegX>, Path::Bus>>("LDX"),  // LDX zp,Y
    Undocumented<0xB7, 4, Read<ZeroPageY, LoadAX, Path::Bus>>("LAX"),  // LAX zp,Y
    Row<0xB8, 2, ClearFlag<FlagV>>("CLV"),  // CLV
    Row<0xB9, 4, Read<AbsoluteY, Load<RegA>, Path::Bus>>("LDA"),  // LDA abs,Y
    Row<0xBA, 2, Transfer<RegS, RegX>>("TSX"),  // TSX
    Undocumented<0xBB, 4, Read<AbsoluteY, LoadAndStack, Path::Bus>>("LAS"),  // LAS abs,Y
    Row<0xBC, 4, Read<AbsoluteX, Load<RegY>, Path::Bus>>("LDY"),  // LDY abs,X
    Row<0xBD, 4, Read<AbsoluteX, Load<RegA>, Path::Bus>>("LDA"),  // LDA abs,X
    Row<0xBE, 4, Read<AbsoluteY, Load<RegX>, Path::Bus>>("LDX"),  // LDX abs,Y
    Undocumented<0xBF, 4, Read<AbsoluteY, LoadAX, Path::Bus>>("LAX"),  // LAX abs,Y
    Row<0xC0, 2, Read<Immediate, Compare<RegY>>>("CPY"),  // CPY #
    Row<0xC1, 6, Read<IndexedIndirect, Compare<RegA>, Path::Bus>>("CMP"),  // CMP (zp,X)
    Undocumented<0xC2, 2, Read<Immediate, Ignore>>("NOP"),  // NOP #
    Undocumented<0xC3, 8, Modify<IndexedIndirect, DecrementCompare, Path::Bus>>("DCP"),  // DCP (zp,X)
    Row<0xC4, 3, Read<ZeroPage, Compare<RegY>, Path::Direct>>("CPY"),  // CPY zp
    Row<0xC5, 3, Read<ZeroPage, Compare<RegA>, Path::Bus>>("CMP"),  // CMP zp
    Row<0xC6, 5, Modify<ZeroPage, Decrement, Path::Direct>>("DEC"),  // DEC zp
    Undocumented<0xC7, 5, Modify<ZeroPage, DecrementCompare, Path::Bus>>("DCP"),  // DCP zp
    Row<0xC8, 2, OnRegister<RegY, Increment>>("INY"),  // INY
    Row<0xC9, 2, Read<Immediate, Compare<RegA>>>("CMP"),  // CMP #
    Row<0xCA, 2, OnRegister<RegX, Decrement>>("DEX"),  // DEX
    Undocumented<0xCB, 2, Read<Immediate, AndXThenSubtract>>("SBX"),  // SBX #
    Row<0xCC, 4, Read<Absolute, Compare<RegY>, Path::Direct>>("CPY"),  // CPY abs
    Row<0xCD, 4, Read<Absolute, Compare<RegA>, Path::Bus>>("CMP"),  // CMP abs
    Row<0xCE, 6, Modify<Absolute, Decrement, Path::Direct>>("DEC"),  // DEC abs
    Undocumented<0xCF, 6, Modify<Absolute, DecrementCompare, Path::Bus>>("DCP"),  // DCP abs
    Row<0xD0, 2, Branch<FlagZ, false>>("BNE"),  // BNE
    Row<0xD1, 5, Read<IndirectIndexed, Compare<RegA>, Path::Bus>>("CMP"),  // CMP (zp),Y
    Undocumented<0xD3, 8, Modify<IndirectIndexed, DecrementCompare, Path::Bus>>("DCP"),  // DCP (zp),Y
    Undocumented<0xD4, 4, Read<ZeroPageX, Ignore, Path::Bus>>("NOP"),  // NOP zp,X
    Row<0xD5, 4, Read<ZeroPageX, Compare<RegA>, Path::Bus>>("CMP"),  // CMP zp,X
    Row<0xD6, 6, Modify<ZeroPageX, Decrement, Path::Direct>>("DEC"),  // DEC zp,X
    Undocumented<0xD7, 6, Modify<ZeroPageX, DecrementCompare, Path::Bus>>("DCP"),  // DCP zp,X
    Row<0xD8, 2, ClearFlag<FlagD>>("CLD"),  // CLD
    Row<0xD9, 4, Read<AbsoluteY, Compare<RegA>, Path::Bus>>("CMP"),  // CMP abs,Y
    Undocumented<0xDA, 2, NoOperation<1>>("NOP"),  // NOP
    Undocumented<0xDB, 7, Modify<AbsoluteY, DecrementCompare, Path::Bus>>("DCP"),  // DCP abs,Y
    Undocumented<0xDC, 4, Read<AbsoluteX, Ignore, Path::Bus>>("NOP"),  // NOP abs,X
    Row<0xDD, 4, Read<AbsoluteX, Compare<RegA>, Path::Bus>>("CMP"),  // CMP abs,X
    Row<0xDE, 7, Modify<AbsoluteX, Decrement, Path::Direct>>("DEC"),  // DEC abs,X
    Undocumented<0xDF, 7, Modify<AbsoluteX, DecrementCompare, Path::Bus>>("DCP"),  // DCP abs,X
    Row<0xE0, 2, Read<Immediate, Compare<RegX>>>("CPX"),  // CPX #
    Row<0xE1, 6, Read<IndexedIndirect, SubtractWithBorrow, Path::Bus>>("SBC"),  // SBC (zp,X)
    Undocumented<0xE2, 2, Read<Immediate, Ignore>>("NOP"),  // NOP #
    Undocumented<0xE3, 8, Modify<IndexedIndirect, IncrementSubtract, Path::Bus>>("ISB"),  // ISB (zp,X)
    Row<0xE4, 3, Read<ZeroPage, Compare<RegX>, Path::Direct>>("CPX"),  // CPX zp
    Row<0xE5, 3, Read<ZeroPage, SubtractWithBorrow, Path::Bus>>("SBC"),  // SBC zp
    Row<0xE6, 5, Modify<ZeroPage, Increment, Path::Direct>>("INC"),  // INC zp
    Undocumented<0xE7, 5, Modify<ZeroPage, IncrementSubtract, Path::Bus>>("ISB"),  // ISB zp
    Row<0xE8, 2, OnRegister<RegX, Increment>>("INX"),  // INX
    Row<0xE9, 2, Read<Immediate, SubtractWithBorrow>>("SBC"),  // SBC #
    Row<0xEA, 2, NoOperation<1>>("NOP"),  // NOP
    Undocumented<0xEB, 2, Read<Immediate, SubtractWithBorrow>>("SBC"),  // SBC # (a second one)
    Row<0xEC, 4, Read<Absolute, Compare<RegX>, Path::Direct>>("CPX"),  // CPX abs
    Row<0xED, 4, Read<Absolute, SubtractWithBorrow, Path::Bus>>("SBC"),  // SBC abs
    Row<0xEE, 6, Modify<Absolute, Increment, Path::Direct>>("INC"),  // INC abs
    Undocumented<0xEF, 6, Modify<Absolute, IncrementSubtract, Path::Bus>>("ISB"),  // ISB abs
    Row<0xF0, 2, Branch<FlagZ, true>>("BEQ"),  // BEQ
    Row<0xF1, 5, Read<IndirectIndexed, SubtractWithBorrow, Path::Bus>>("SBC"),  // SBC (zp),Y
    Undocumented<0xF3, 8, Modify<IndirectIndexed, IncrementSubtract, Path::Bus>>("ISB"),  // ISB (zp),Y
    Undocumented<0xF4, 4, Read<ZeroPageX, Ignore, Path::Bus>>("NOP"),  // NOP zp,X
    Row<0xF5, 4, Read<ZeroPageX, SubtractWithBorrow, Path::Bus>>("SBC"),  // SBC zp,X
    Row<0xF6, 6, Modify<ZeroPageX, Increment, Path::Direct>>("INC"),  // INC zp,X
    Undocumented<0xF7, 6, Modify<ZeroPageX, IncrementSubtract, Path::Bus>>("ISB"),  // ISB zp,X
    Row<0xF8, 2, SetFlag<FlagD>>("SED"),  // SED
    Row<0xF9, 4, Read<AbsoluteY, SubtractWithBorrow, Path::Bus>>("SBC"),  // SBC abs,Y
    Undocumented<0xFA, 2, NoOperation<1>>("NOP"),  // NOP
    Undocumented<0xFB, 7, Modify<AbsoluteY, IncrementSubtract, Path::Bus>>("ISB"),  // ISB abs,Y
    Undocumented<0xFC, 4, Read<AbsoluteX, Ignore, Path::Bus>>("NOP"),  // NOP abs,X
    Row<0xFD, 4, Read<AbsoluteX, SubtractWithBorrow, Path::Bus>>("SBC"),  // SBC abs,X
    Row<0xFE, 7, Modify<AbsoluteX, Increment, Path::Direct>>("INC"),  // INC abs,X
    Undocumented<0xFF, 7, Modify<AbsoluteX, IncrementSubtract, Path::Bus>>("ISB"),  // ISB abs,X
};
// clang-format on

// Listed in rising order; an opcode stands twice only where Stop and Run give it different rows.
constexpr bool InOpcodeOrder() {
    for (std::size_t i = 1; i < std::size(OpcodeMap); ++i) {
        const OpcodeRow& before = OpcodeMap[i - 1];
        const OpcodeRow& row = OpcodeMap[i];
        if (before.opcode > row.opcode) return false;
        if (before.opcode == row.opcode && !(before.choice == In::Stop && row.choice == In::Run)) {
            return false;
        }
    }
    return true;
}

constexpr bool Serves(const OpcodeRow& row, UndocumentedOpcodes choice) {
    return row.choice == In::Both ||
           (row.choice == In::Stop) == (choice == UndocumentedOpcodes::Stop);
}

constexpr std::size_t RowsServing(UndocumentedOpcodes choice) {
    std::size_t count = 0;
    for (const OpcodeRow& row : OpcodeMap) count += Serves(row, choice) ? 1u : 0u;
    return count;
}

static_assert(InOpcodeOrder(), "the map is in opcode order, each opcode once for each choice");
static_assert(RowsServing(UndocumentedOpcodes::Stop) == 152, "151 documented opcodes and 83h");
static_assert(RowsServing(UndocumentedOpcodes::Run) == 244,
              "151 documented and 93 undocumented opcodes: all but the twelve that halt");

struct Tables {
    std::array<OpcodeHandler, 256> handlers{};
    std::array<uint8_t, 256> cycles{};
    std::array<OpcodeDescription, 256> descriptions{};
};

constexpr Tables TablesFor(UndocumentedOpcodes choice) {
    Tables tables;
    tables.handlers.fill(&UndefinedOpcode);
    for (const OpcodeRow& row : OpcodeMap) {
        if (!Serves(row, choice)) continue;
        tables.handlers[row.opcode] = row.handler;
        tables.cycles[row.opcode] = row.cycles;
        tables.descriptions[row.opcode] = row.description;
    }
    return tables;
}

constexpr Tables kStopTables = TablesFor(UndocumentedOpcodes::Stop);
constexpr Tables kRunTables = TablesFor(UndocumentedOpcodes::Run);

static_assert(kStopTables.cycles[0x83] == 6, "the two-byte no-op charges 6 cycles");
static_assert(kRunTables.cycles[0x83] == 6, "SAX (zp,X) charges 6 cycles");

// 02h, 12h, ... 72h, 92h, B2h, D2h and F2h: every x2h except the immediate 82h, A2h, C2h, E2h.
constexpr bool HaltsTheChip(unsigned opcode) {
    return (opcode & 0x0F) == 0x02 && (opcode & 0x90) != 0x80;
}

constexpr bool OnlyTheHaltingOpcodesStop() {
    for (unsigned op = 0; op < 256; ++op) {
        if ((kRunTables.handlers[op] == &UndefinedOpcode) != HaltsTheChip(op)) return false;
    }
    return true;
}
static_assert(OnlyTheHaltingOpcodesStop(), "under Run only the twelve halting opcodes stop");

UndocumentedOpcodes choice = UndocumentedOpcodes::Stop;

}  // namespace
}  // namespace cpu

std::array<OpcodeHandler, 256> OpcodeHandlerTable = cpu::kStopTables.handlers;
std::array<uint8_t, 256> BaseCycleTable = cpu::kStopTables.cycles;
std::array<OpcodeDescription, 256> OpcodeDescriptions = cpu::kStopTables.descriptions;

void SetUndocumentedOpcodes(UndocumentedOpcodes choice) {
    const cpu::Tables& tables =
        choice == UndocumentedOpcodes::Run ? cpu::kRunTables : cpu::kStopTables;
    OpcodeHandlerTable = tables.handlers;
    BaseCycleTable = tables.cycles;
    OpcodeDescriptions = tables.descriptions;
    cpu::choice = choice;
}

UndocumentedOpcodes UndocumentedOpcodeChoice() { return cpu::choice; }

unsigned OperandAddress(const uint8_t* constSpace, unsigned a) {
    // The direct path only reads the array.
    uint8_t* const space = const_cast<uint8_t*>(constSpace);
    using cpu::Access;
    using cpu::EffectiveAddress;
    using cpu::Mode;
    using cpu::Path;
    a &= kAddressMask;
    // Path::Direct reads pointers from the array, and Access::Store charges no cycle.
    switch (OpcodeDescriptions[space[a]].mode) {
        case Mode::ZeroPage:
            return EffectiveAddress<Mode::ZeroPage, Path::Direct, Access::Store>(space, a);
        case Mode::ZeroPageX:
            return EffectiveAddress<Mode::ZeroPageX, Path::Direct, Access::Store>(space, a);
        case Mode::ZeroPageY:
            return EffectiveAddress<Mode::ZeroPageY, Path::Direct, Access::Store>(space, a);
        case Mode::Absolute:
            return EffectiveAddress<Mode::Absolute, Path::Direct, Access::Store>(space, a);
        case Mode::AbsoluteX:
            return EffectiveAddress<Mode::AbsoluteX, Path::Direct, Access::Store>(space, a);
        case Mode::AbsoluteY:
            return EffectiveAddress<Mode::AbsoluteY, Path::Direct, Access::Store>(space, a);
        case Mode::IndexedIndirect:
            return EffectiveAddress<Mode::IndexedIndirect, Path::Direct, Access::Store>(space, a);
        case Mode::IndirectIndexed:
            return EffectiveAddress<Mode::IndirectIndexed, Path::Direct, Access::Store>(space, a);
        case Mode::Indirect:
            return EffectiveAddress<Mode::Indirect, Path::Direct, Access::Store>(space, a);
        default: return 0;
    }
}

}  // namespace vexmor

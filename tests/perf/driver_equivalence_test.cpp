// The frame driver takes short cuts for speed (runs of pixels, the picture drawn only as far as
// something can see it); the plain walk in reference_driver.cpp takes none. Both run the same
// frames from the same machine, and after every frame everything observable must be the same:
// on every test, example and benchmark cartridge, and on programs made of random instructions
// and of random bytes, with random controller bytes and probe points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/frame/frame.h"
#include "tests/perf/machine_snapshot.h"
#include "tests/perf/reference_driver.h"
#include "tests/support/test_support.h"

namespace vexmor {
namespace {

std::vector<std::string> AllCartridges() {
    std::vector<std::string> paths;
    for (const char* dir :
         {VEXMOR_PERF_TEST_CART_DIR, VEXMOR_PERF_EXAMPLE_DIR, VEXMOR_PERF_BENCH_CART_DIR}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() == ".bin") paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Deterministic everywhere: mt19937's sequence is fixed by the standard, and only its raw
// output is used.
class Random {
  public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    unsigned Below(unsigned n) { return static_cast<unsigned>(engine_() % n); }
    uint8_t Byte() { return static_cast<uint8_t>(engine_()); }
    bool Chance(unsigned percent) { return Below(100) < percent; }

  private:
    std::mt19937 engine_;
};

class DriverEquivalenceTest : public test::MachineTest {
  protected:
    // Runs `frames` frames, each first by the plain walk and then, from the same start, by the
    // driver, and compares. Before each frame the controller bytes change at random, and the
    // probe is often armed at a random point. After a bad opcode the processor is moved past
    // it, so that a random program goes on.
    void CompareFrames(int frames, Random& random) {
        for (int frame = 0; frame < frames; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            Controllers.joystick = random.Byte();
            Controllers.fireButton = random.Chance(50) ? 0x00 : 0x80;
            Controllers.consoleSwitches = static_cast<uint8_t>(random.Byte() | 0x34);
            if (random.Chance(60)) {
                Probe.probeLine = static_cast<int32_t>(1 + random.Below(299));
                Probe.probeColumn = static_cast<int32_t>(random.Below(160));
                Probe.capturedObjects = kNothingCaptured;
            }
            const test::MachineSnapshot start = test::MachineSnapshot::Take(picture_);
            const RunStatus expectedStatus =
                reference::RunFrame(AddressSpace, picture_.rows.data());
            const test::MachineSnapshot expected = test::MachineSnapshot::Take(picture_);
            start.Restore(picture_);
            const RunStatus status = RunFrame(AddressSpace, picture_.rows.data());
            ASSERT_EQ(status, expectedStatus);
            // The plain walk keeps none of the driver's own bookkeeping: where the lazy drawing
            // stands in the line, the line's state for a pause, and what the probe keeps for
            // the analysis beside its objects and page zero.
            ASSERT_TRUE(
                test::SameMachine(expected, test::MachineSnapshot::Take(picture_),
                                  {"BeamPixel", "PixelsDrawn", "DriverLine", "ProbeCapture"}));
            if (status == StatusBadOpcode) Cpu.PC = static_cast<uint16_t>(Cpu.PC + 1);
        }
    }

    test::FrameBuffer picture_;
};

TEST_F(DriverEquivalenceTest, EveryCartridgeGivesTheFramesOfThePlainWalk) {
    const std::vector<std::string> paths = AllCartridges();
    ASSERT_GE(paths.size(), 15u);
    Random random(2600);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        PowerOnState();
        ASSERT_TRUE(LoadCartridgeImage(path).loaded);
        ResetMachine(AddressSpace);
        CompareFrames(20, random);
        if (HasFatalFailure()) return;
    }
}

// A program of random instructions, weighted towards what the drawing depends on: stores to
// every TIA register (also through indexed modes and address mirrors), collision and timer
// reads, read-modify-writes that change register images in place without the register
// handler, a stack moved into the TIA's page, timer writes, arithmetic in both modes, branches
// and jumps (always to the start of an instruction), and now and then BRK or an opcode that
// the processor lacks.
std::vector<uint8_t> RandomProgram(Random& random) {
    constexpr unsigned kRomEnd = 0xFF9;  // then JMP to the start, and the vectors
    std::vector<uint8_t> rom;
    std::vector<unsigned> starts;  // offsets of the instructions
    struct Patch {
        std::size_t at;  // offset of the operand
        bool relative;   // a branch's offset, else an absolute address
    };
    std::vector<Patch> patches;
    const auto add = [&](std::initializer_list<unsigned> bytes) {
        starts.push_back(static_cast<unsigned>(rom.size()));
        for (unsigned b : bytes) rom.push_back(static_cast<uint8_t>(b));
    };
    const auto tiaRegister = [&random] {
        // VSYNC with D1 ends the frame; let most frames run a while.
        unsigned reg = random.Below(0x2E);
        if (reg == VSYNC && random.Chance(90)) reg = WSYNC;
        return reg;
    };
    // Values for the registers: 0, FFh and 02h (an enable bit) stand for the edge cases, such as
    // a colour 0 or graphics with every bit set.
    const auto value = [&random] {
        const unsigned pick = random.Below(10);
        return pick < 2 ? 0x00u : pick < 3 ? 0xFFu : pick < 4 ? 0x02u : random.Byte();
    };
    // A playfield, colours and objects to start with, so that most lines show something.
    for (const unsigned reg : {PF0, PF1, PF2, COLUBK, COLUPF, COLUP0, COLUP1, CTRLPF, GRP0, GRP1,
                               ENABL, ENAM0, ENAM1, NUSIZ0, NUSIZ1}) {
        add({0xA9, value()});
        add({0x85, reg});
    }
    // A quiet program stores to the TIA seldom, so that long stretches of a line are drawn at
    // once, and an abandoned line is left with much of it undrawn.
    const bool quiet = random.Chance(30);
    while (rom.size() < kRomEnd - 8) {
        unsigned pick = random.Below(1000);
        if (quiet && pick >= 120 && pick < 360 && random.Chance(85)) pick = 600;
        if (pick < 120) {
            add({0xA9, value()});  // LDA #
        } else if (pick < 360) {
            const unsigned reg = tiaRegister();
            switch (random.Below(6)) {
                case 0: add({0x85, reg}); break;                                  // STA zp
                case 1: add({0x86, reg}); break;                                  // STX zp
                case 2: add({0x84, reg}); break;                                  // STY zp
                case 3: add({0x8D, reg | (random.Below(16) << 6), 0x00}); break;  // STA abs
                case 4: add({0x95, reg}); break;                                  // STA zp,X
                default: add({0x9D, reg, 0x00}); break;                           // STA abs,X
            }
        } else if (pick < 420) {
            add({0xA2, random.Below(8)});  // LDX #: small, for the indexed stores
            add({0xA0, value()});          // LDY #
        } else if (pick < 480) {
            switch (random.Below(4)) {
                case 0: add({0xA5, 0x30 + random.Below(16)}); break;       // LDA latches, inputs
                case 1: add({0x24, 0x30 + random.Below(8)}); break;        // BIT latches
                case 2: add({0xAD, 0x84 + random.Below(2), 0x02}); break;  // INTIM, TIMINT
                default: add({0xB5, 0x30}); break;                         // LDA zp,X
            }
        } else if (pick < 540) {
            // ASL, ROL, LSR, ROR, DEC, INC of a register image, changed in place.
            constexpr unsigned kModify[] = {0x06, 0x26, 0x46, 0x66, 0xC6, 0xE6, 0x16, 0xF6};
            add({kModify[random.Below(8)], random.Below(0x30)});
            if (random.Chance(20)) add({0x7E, random.Below(0x30), 0x00});  // ROR abs,X: the bus
        } else if (pick < 560) {
            add({0xA2, random.Below(0x30)});  // LDX #, TXS: the stack in the TIA page
            add({0x9A});
            constexpr unsigned kPush[] = {0x48, 0x08, 0x48};  // PHA, PHP
            add({kPush[random.Below(3)]});
        } else if (pick < 590) {
            add({0x8D, 0x94 + random.Below(4), 0x02});  // TIM1T-T1024T
        } else if (pick < 740) {
            constexpr unsigned kAlu[] = {0x69, 0xE9, 0x29, 0x09, 0x49, 0xC9, 0xE0, 0xC0};
            add({kAlu[random.Below(8)], random.Byte()});
            if (random.Chance(30)) add({random.Chance(50) ? 0xF8u : 0xD8u});  // SED, CLD
            if (random.Chance(30)) add({0x85, 0x80 + random.Below(0x80)});    // STA RAM
            constexpr unsigned kRegister[] = {0xE8, 0xCA, 0xAA, 0x98};        // INX, DEX, TAX, TYA
            if (random.Chance(30)) add({kRegister[random.Below(4)]});
        } else if (pick < 840) {
            constexpr unsigned kBranch[] = {0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0};
            add({kBranch[random.Below(8)], 0});
            patches.push_back({rom.size() - 1, true});
        } else if (pick < 870) {
            add({0xEA});  // NOP
        } else if (pick < 920) {
            add({0x85, WSYNC});
        } else if (pick < 935) {
            add({random.Chance(50) ? 0x4Cu : 0x20u, 0, 0});  // JMP, JSR
            patches.push_back({rom.size() - 2, false});
        } else if (pick < 937) {
            add({0x00, 0x00});  // BRK
        } else if (pick < 939) {
            add({0x02});  // no such opcode
        } else {
            add({0x85, HMOVE});
        }
    }
    // Branches go forwards mostly, to one of the next few instructions; a loop backwards may not
    // end, and then the rest of the program never runs.
    const auto startCount = static_cast<std::ptrdiff_t>(starts.size());
    for (const Patch& patch : patches) {
        if (!patch.relative) {
            const unsigned target =
                0xF000 + starts[random.Below(static_cast<unsigned>(starts.size()))];
            rom[patch.at] = static_cast<uint8_t>(target);
            rom[patch.at + 1] = static_cast<uint8_t>(target >> 8);
            continue;
        }
        // The instruction after the branch, and one a few before or after it.
        const std::ptrdiff_t next =
            std::upper_bound(starts.begin(), starts.end(), patch.at) - starts.begin();
        const auto step = static_cast<std::ptrdiff_t>(random.Below(12));
        const std::ptrdiff_t target = std::clamp<std::ptrdiff_t>(
            random.Chance(95) ? next + step : next - 2 - step, 0, startCount - 1);
        const std::ptrdiff_t offset =
            static_cast<std::ptrdiff_t>(starts[static_cast<std::size_t>(target)]) -
            static_cast<std::ptrdiff_t>(patch.at + 1);
        rom[patch.at] = static_cast<uint8_t>(std::clamp<std::ptrdiff_t>(offset, -128, 127));
    }
    rom.resize(kRomEnd, 0xEA);
    rom.insert(rom.end(), {0x4C, 0x00, 0xF0});  // JMP F000h
    // Reset at F000h; BRK at the start of an instruction.
    const unsigned brk = 0xF000 + starts[random.Below(static_cast<unsigned>(starts.size()))];
    rom.insert(rom.end(), {0x00, 0xF0, static_cast<uint8_t>(brk), static_cast<uint8_t>(brk >> 8)});
    return rom;
}

// A program of line pairs, each testing one TIA access after a long stretch of undrawn pixels:
// a first line stores random values to eight registers the drawing reads (objects placed,
// enabled, coloured), then WSYNC; the second line waits a random number of cycles and makes one
// random access, a store to any TIA register or a collision latch read kept in RAM, and ends
// with WSYNC. A register whose store did not bring the picture up to the beam, or a latch read
// that did not, shows in the pixels before the access.
std::vector<uint8_t> RandomLinePairs(Random& random) {
    constexpr unsigned kRomEnd = 0xFF9;
    constexpr uint8_t kDrawingRegisters[] = {
        NUSIZ0, NUSIZ1, COLUP0, COLUP1, COLUPF, COLUBK, CTRLPF, REFP0,  REFP1, PF0,   PF1,
        PF2,    RESP0,  RESP1,  RESM0,  RESM1,  RESBL,  GRP0,   GRP1,   ENAM0, ENAM1, ENABL,
        HMP0,   HMP1,   HMBL,   VDELP0, VDELP1, VDELBL, RESMP0, RESMP1, HMOVE, CXCLR};
    std::vector<uint8_t> rom;
    const auto add = [&rom](std::initializer_list<unsigned> bytes) {
        for (unsigned b : bytes) rom.push_back(static_cast<uint8_t>(b));
    };
    while (rom.size() < kRomEnd - 80) {
        for (int store = 0; store < 8; ++store) {
            const unsigned reg = kDrawingRegisters[random.Below(std::size(kDrawingRegisters))];
            add({0xA9, random.Chance(50) ? 0x02u : random.Byte(), 0x85, reg});  // LDA #, STA
        }
        add({0x85, WSYNC});
        if (random.Chance(50)) add({0x85, CXCLR});  // in the blank: the latches see this line only
        for (unsigned nops = random.Below(36); nops-- > 0;) add({0xEA});
        if (random.Chance(70)) {
            unsigned reg = random.Below(CXCLR + 1);
            if (reg == VSYNC) reg = COLUBK;
            add({0xA9, random.Byte(), 0x85, reg});
        } else {
            add({0xA5, CXM0P + random.Below(8), 0x85, 0x80 + random.Below(0x80)});
        }
        if (random.Chance(2)) add({random.Chance(50) ? 0x00u : 0x02u});  // BRK or no such opcode
        add({0x85, WSYNC});
    }
    rom.resize(kRomEnd, 0xEA);
    add({0x4C, 0x00, 0xF0, 0x00, 0xF0, 0x00, 0xF0});  // JMP F000h; reset and BRK at F000h
    return rom;
}

// Random bytes: most programs soon meet an opcode the processor lacks, which ends the frame in
// the middle of a line.
std::vector<uint8_t> RandomBytes(Random& random) {
    std::vector<uint8_t> rom(0x1000);
    for (uint8_t& b : rom) b = random.Byte();
    const unsigned reset = 0xF000 + random.Below(0xFF0);
    rom[0xFFC] = static_cast<uint8_t>(reset);
    rom[0xFFD] = static_cast<uint8_t>(reset >> 8);
    rom[0xFFF] = static_cast<uint8_t>(0xF0 | (rom[0xFFF] & 0x0F));
    return rom;
}

TEST_F(DriverEquivalenceTest, RandomProgramsGiveTheFramesOfThePlainWalk) {
    Random random(7800);
    // Instruction programs run longest before they repeat, line pairs repeat after some 70 pairs
    // (about two frames), and random bytes mostly stop early.
    struct Kind {
        const char* name;
        std::vector<uint8_t> (*make)(Random&);
        int programs;
        int frames;
    };
    const Kind kinds[] = {{"instructions", RandomProgram, 12, 8},
                          {"line pairs", RandomLinePairs, 40, 2},
                          {"bytes", RandomBytes, 12, 4}};
    for (const Kind& kind : kinds) {
        for (int program = 0; program < kind.programs; ++program) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(program));
            const std::vector<uint8_t> rom = kind.make(random);
            PowerOnState();
            ASSERT_TRUE(LoadCartridgeImage(rom.data(), rom.size()).loaded);
            ResetMachine(AddressSpace);
            CompareFrames(kind.frames, random);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace vexmor

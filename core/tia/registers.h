// The TIA's register names as text, for the views that show registers by name (the page-zero
// dump). Each entry is made from the enum's own identifier, so a name is written once.
#pragma once

#include <array>
#include <cstddef>

#include "core/tia/tia.h"

namespace vexmor {

struct TiaRegisterName {
    TiaRegister address;
    const char* name;
};

#define VEXMOR_NAMED(reg) \
    TiaRegisterName { reg, #reg }
// The 45 write registers, 00h-2Ch, in address order.
// clang-format off
inline constexpr std::array TiaWriteRegisterNames = {
    VEXMOR_NAMED(VSYNC),  VEXMOR_NAMED(VBLANK), VEXMOR_NAMED(WSYNC),  VEXMOR_NAMED(RSYNC),
    VEXMOR_NAMED(NUSIZ0), VEXMOR_NAMED(NUSIZ1), VEXMOR_NAMED(COLUP0), VEXMOR_NAMED(COLUP1),
    VEXMOR_NAMED(COLUPF), VEXMOR_NAMED(COLUBK), VEXMOR_NAMED(CTRLPF), VEXMOR_NAMED(REFP0),
    VEXMOR_NAMED(REFP1),  VEXMOR_NAMED(PF0),    VEXMOR_NAMED(PF1),    VEXMOR_NAMED(PF2),
    VEXMOR_NAMED(RESP0),  VEXMOR_NAMED(RESP1),  VEXMOR_NAMED(RESM0),  VEXMOR_NAMED(RESM1),
    VEXMOR_NAMED(RESBL),  VEXMOR_NAMED(AUDC0),  VEXMOR_NAMED(AUDC1),  VEXMOR_NAMED(AUDF0),
    VEXMOR_NAMED(AUDF1),  VEXMOR_NAMED(AUDV0),  VEXMOR_NAMED(AUDV1),  VEXMOR_NAMED(GRP0),
    VEXMOR_NAMED(GRP1),   VEXMOR_NAMED(ENAM0),  VEXMOR_NAMED(ENAM1),  VEXMOR_NAMED(ENABL),
    VEXMOR_NAMED(HMP0),   VEXMOR_NAMED(HMP1),   VEXMOR_NAMED(HMM0),   VEXMOR_NAMED(HMM1),
    VEXMOR_NAMED(HMBL),   VEXMOR_NAMED(VDELP0), VEXMOR_NAMED(VDELP1), VEXMOR_NAMED(VDELBL),
    VEXMOR_NAMED(RESMP0), VEXMOR_NAMED(RESMP1), VEXMOR_NAMED(HMOVE),  VEXMOR_NAMED(HMCLR),
    VEXMOR_NAMED(CXCLR),
};
// The 14 read registers, 30h-3Dh: the eight collision latches, then the input ports.
inline constexpr std::array TiaReadRegisterNames = {
    VEXMOR_NAMED(CXM0P),  VEXMOR_NAMED(CXM1P),  VEXMOR_NAMED(CXP0FB), VEXMOR_NAMED(CXP1FB),
    VEXMOR_NAMED(CXM0FB), VEXMOR_NAMED(CXM1FB), VEXMOR_NAMED(CXBLPF), VEXMOR_NAMED(CXPPMM),
    VEXMOR_NAMED(INPT0),  VEXMOR_NAMED(INPT1),  VEXMOR_NAMED(INPT2),  VEXMOR_NAMED(INPT3),
    VEXMOR_NAMED(INPT4),  VEXMOR_NAMED(INPT5),
};
// clang-format on
#undef VEXMOR_NAMED

// True when entry i of the table names the register at first + i: no register missing, none
// twice, none out of place.
template <std::size_t N>
constexpr bool EachAtItsAddress(const std::array<TiaRegisterName, N>& table, unsigned first) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].address) != first + i) return false;
    }
    return true;
}
static_assert(TiaWriteRegisterNames.size() == 45 && EachAtItsAddress(TiaWriteRegisterNames, 0x00));
static_assert(TiaWriteRegisterNames.back().address == CXCLR);
static_assert(TiaReadRegisterNames.size() == 14 && EachAtItsAddress(TiaReadRegisterNames, 0x30));

// The name of write register `reg` (00h-2Ch); null for any other number.
constexpr const char* WriteRegisterName(unsigned reg) {
    return reg < TiaWriteRegisterNames.size() ? TiaWriteRegisterNames[reg].name : nullptr;
}
// The name of the read register that A3-A0 select (30h-3Dh as 0-13); null for 14 and 15, where
// no register answers.
constexpr const char* ReadRegisterName(unsigned slot) {
    return slot < TiaReadRegisterNames.size() ? TiaReadRegisterNames[slot].name : nullptr;
}

}  // namespace vexmor

// The page-zero dump that the window's memo shows and the runner prints: the TIA write
// registers, the first four collision latches and the RAM of a page-zero snapshot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vexmor {

// Names shown in the dump, by page-zero address: the 45 write registers 00h-2Ch, and the
// collision latches 30h-33h. Other entries are empty.
extern const std::array<const char*, 0x34> RegisterNames;

// The 83 lines of the dump of a 256-byte page-zero snapshot, in display order.
std::vector<std::string> DumpPageZero(const uint8_t* pageZero);

}  // namespace vexmor

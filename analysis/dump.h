// The page-zero dump that the window's memo shows and the runner prints: the TIA write
// registers, the first four collision latches and the RAM of a page-zero snapshot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexmor {

// The 83 lines of the dump of a 256-byte page-zero snapshot, in display order.
std::vector<std::string> DumpPageZero(const uint8_t* pageZero);

}  // namespace vexmor

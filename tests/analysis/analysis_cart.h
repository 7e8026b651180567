// The test cartridge that the analysis tests read: a kernel whose stores the tests find by label.
#pragma once

namespace vexmor {

inline constexpr const char* kCart = "analysis_kernel";

}  // namespace vexmor

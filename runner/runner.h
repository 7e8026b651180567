// vexmor-run's work once its command line is parsed: load, reset, run frames, write results.
#pragma once

#include <ostream>

#include "runner/options.h"

namespace vexmor {

// Runs options.cartridge from the program-start machine, prints the asked-for results to out
// and messages to err, and returns the exit status (kExitOk, kExitFileError, kExitBadOpcode).
int RunCartridge(const RunnerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vexmor

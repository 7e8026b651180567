// The scan-line and frame driver written the plain way: a walk over the 160 pixels of every
// line that tests each condition at each pixel, with its own copies of the drawing and
// resolving operations. The core's driver must give exactly what this one gives; it shares the
// machine's state (processor, register handlers, timer, TiaState, LineBuffers) and only the
// walk and the drawing are its own.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"

namespace vexmor::reference {

RunStatus RunFrame(uint8_t* space, uint8_t* const* rows);

}  // namespace vexmor::reference

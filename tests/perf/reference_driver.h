// The scan-line driver's line written the plain way: a walk over the 160 pixels of every line
// that tests each condition at each pixel and paints and resolves pixel by pixel. The core's
// driver must give exactly what this one gives. It shares the machine's state (processor,
// register handlers, timer, TiaState, LineBuffers), the driver's timing and frame loop, and the
// rules of what is drawn; only the walk and its painting are its own.
#pragma once

#include <cstdint>

#include "core/machine/machine.h"

namespace vexmor::reference {

RunStatus RunFrame(uint8_t* space, uint8_t* const* rows);

}  // namespace vexmor::reference

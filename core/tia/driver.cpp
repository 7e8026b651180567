// Placeholder until the frame driver lands.
#include "core/tia/tia.h"

namespace vexmor {

int32_t BeamLine = 0;
int32_t NextInstructionPixel = 0;
bool WsyncHalt = false;

RunStatus RunFrame(uint8_t*, uint8_t* const*) { return 0; }
void PowerOnDriver() {}

}  // namespace vexmor

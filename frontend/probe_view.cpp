#include "frontend/probe_view.h"

#include "core/frame/frame.h"

namespace vexmor {

void ArmProbe(BeamProbe& probe, int x, int y) {
    probe.probeLine = kFrameLines - y;
    probe.probeColumn = x / 2;
}

std::string CursorPositionText(int x, int y) {
    return "Cursor Position: X " + std::to_string(x / 2) + ", Y " + std::to_string(y);
}

}  // namespace vexmor

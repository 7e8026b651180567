#include "frontend/pacing.h"

#include <limits>

namespace vexmor {

double CountAsDouble(uint64_t count) {
    return static_cast<double>(static_cast<uint32_t>(count >> 32)) * 4294967296.0 +
           static_cast<double>(static_cast<uint32_t>(count));
}

uint32_t TicksPerFrame(double ticksPerSecond, double frameRate) {
    const double ticks = ticksPerSecond / frameRate;
    if (!(ticks > 0.0)) return 0;
    constexpr double longest = std::numeric_limits<uint32_t>::max();
    return ticks >= longest ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(ticks);
}

std::chrono::nanoseconds SleepBeforePolling(double ticks, double ticksPerSecond) {
    if (!(ticksPerSecond > 0.0)) return std::chrono::nanoseconds::zero();
    const double seconds =
        ticks / ticksPerSecond - std::chrono::duration<double>(kPolledWait).count();
    if (!(seconds > 0.0)) return std::chrono::nanoseconds::zero();
    return std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}

std::string FrameRateText(double frameRate) {
    return "Frame Rate: " + std::to_string(static_cast<long long>(frameRate)) + " FPS";
}

}  // namespace vexmor

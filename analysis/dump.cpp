#include "analysis/dump.h"

#include <cstdio>

#include "core/tia/registers.h"

namespace vexmor {

namespace {

std::string RegisterLine(const TiaRegisterName& reg, const uint8_t* pageZero) {
    char line[32];
    std::snprintf(line, sizeof line, "%02X %-8s %02Xh  ", static_cast<unsigned>(reg.address),
                  reg.name, pageZero[reg.address]);
    return line;
}

}  // namespace

std::vector<std::string> DumpPageZero(const uint8_t* pageZero) {
    std::vector<std::string> lines;
    lines.reserve(83);
    for (const TiaRegisterName& reg : TiaWriteRegisterNames)
        lines.push_back(RegisterLine(reg, pageZero));
    lines.emplace_back("-------");
    // The first four collision latches, CXM0P to CXP1FB.
    for (std::size_t i = 0; i < 4; ++i)
        lines.push_back(RegisterLine(TiaReadRegisterNames[i], pageZero));
    lines.emplace_back("-------");
    for (unsigned i = 0x80; i <= 0xFC; i += 4) {
        char line[32];
        std::snprintf(line, sizeof line, "%02X %02X %02X %02X %02X", i, pageZero[i],
                      pageZero[i + 1], pageZero[i + 2], pageZero[i + 3]);
        lines.emplace_back(line);
    }
    return lines;
}

}  // namespace vexmor

#include "analysis/dump.h"

#include <cstdio>

namespace vexmor {

const std::array<const char*, 0x34> RegisterNames = {
    "VSYNC",  "VBLANK", "WSYNC",  "RSYNC",  "NUSIZ0", "NUSIZ1", "COLUP0", "COLUP1", "COLUPF",
    "COLUBK", "CTRLPF", "REFP0",  "REFP1",  "PF0",    "PF1",    "PF2",    "RESP0",  "RESP1",
    "RESM0",  "RESM1",  "RESBL",  "AUDC0",  "AUDC1",  "AUDF0",  "AUDF1",  "AUDV0",  "AUDV1",
    "GRP0",   "GRP1",   "ENAM0",  "ENAM1",  "ENABL",  "HMP0",   "HMP1",   "HMM0",   "HMM1",
    "HMBL",   "VDELP0", "VDELP1", "VDELBL", "RESMP0", "RESMP1", "HMOVE",  "HMCLR",  "CXCLR",
    "",       "",       "",       "CXM0P",  "CXM1P",  "CXP0FB", "CXP1FB",
};

namespace {

std::string RegisterLine(unsigned index, uint8_t value) {
    char line[32];
    std::snprintf(line, sizeof line, "%02X %-8s %02Xh  ", index, RegisterNames[index], value);
    return line;
}

}  // namespace

std::vector<std::string> DumpPageZero(const uint8_t* pageZero) {
    std::vector<std::string> lines;
    lines.reserve(83);
    for (unsigned i = 0x00; i <= 0x2C; ++i) lines.push_back(RegisterLine(i, pageZero[i]));
    lines.emplace_back("-------");
    for (unsigned i = 0x30; i <= 0x33; ++i) lines.push_back(RegisterLine(i, pageZero[i]));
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

#include "frontend/palette_file.h"

namespace vexmor {

std::size_t ReadPaletteBytes(std::FILE* file, PaletteFileData& data) {
    std::size_t stored = 0;
    for (uint8_t& byte : data) {
        const int c = std::fgetc(file);
        if (c == EOF) break;
        byte = static_cast<uint8_t>(c);
        ++stored;
    }
    return stored;
}

std::size_t ReadPaletteFile(const char* path, PaletteFileData& data) {
    const OwnedFile file(std::fopen(path, "rb"));
    return file ? ReadPaletteBytes(file.get(), data) : 0;
}

}  // namespace vexmor

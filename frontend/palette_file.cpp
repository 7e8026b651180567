#include "frontend/palette_file.h"

#include <algorithm>

#include "core/machine/file_read.h"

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

std::size_t ReadPaletteFile(const char* path, PaletteFileData& data, std::string* reason) {
    std::string bytes;
    const FileRead file = ReadBoundedFile(path, data.size(), bytes);
    if (!file.read) {
        if (reason != nullptr) *reason = file.reason;
        return 0;
    }
    std::copy(bytes.begin(), bytes.end(), data.begin());
    return bytes.size();
}

}  // namespace vexmor

// The picture control's palette file (*.pal): no header, 1024 bytes, 256 entries of red, green,
// blue and a spare byte, entry n for palette index n. Read without Qt so that tests and fuzz
// targets reach the reader on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace vexmor {

using PaletteFileData = std::array<uint8_t, 1024>;

// A C stream that is closed when its owner goes.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

// Reads `file` a byte at a time into data from its first byte on. The first read that meets
// the end of the file (or a read error) ends the reading, so a short file changes only the
// bytes it holds; bytes after the 1024th are not read. Nothing in the file is checked. Returns
// how many bytes were stored.
std::size_t ReadPaletteBytes(std::FILE* file, PaletteFileData& data);

// Reads the regular file at `path` into data from its first byte on, as ReadPaletteBytes would,
// when it holds at most 1024 bytes. A file that cannot be opened, a FIFO, a device, a directory
// or a larger file changes nothing and gives 0, with the reason when one is asked for.
std::size_t ReadPaletteFile(const char* path, PaletteFileData& data, std::string* reason = nullptr);

}  // namespace vexmor

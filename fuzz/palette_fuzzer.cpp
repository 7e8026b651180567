// Fuzzing of the palette-file reader: the input is the file. Whatever it holds and however
// long it is, the reader stores its first bytes, at most 1024, in order, and leaves the rest of
// the colour table as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "frontend/palette_file.h"

namespace {

uint8_t Before(std::size_t i) { return static_cast<uint8_t>(i * 13 + 7); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vexmor;
    // An empty file as the C library's own, since a memory stream cannot be empty everywhere.
    const OwnedFile file(size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb")
                                  : std::fopen("/dev/null", "rb"));
    if (!file) std::abort();

    PaletteFileData palette;
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = Before(i);
    const std::size_t stored = ReadPaletteBytes(file.get(), palette);

    const std::size_t expected = size < palette.size() ? size : palette.size();
    if (stored != expected) std::abort();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (palette[i] != (i < expected ? data[i] : Before(i))) std::abort();
    }
    return 0;
}

// Reading a file that a user names: the cartridge, a script, a symbol file, a listing, a
// palette file, a reference picture. Only a regular file is read, and only up to a bound that
// suits what it holds, so a FIFO, a device such as /dev/zero or a huge file can neither hang a
// program nor fill its memory: each is refused at once, with the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexmor {

// The bounds of the files the programs read (the README lists them).
inline constexpr std::size_t kScriptFileBound = std::size_t{1} << 20;    // 1 MB
inline constexpr std::size_t kSymbolFileBound = std::size_t{4} << 20;    // 4 MB
inline constexpr std::size_t kListingFileBound = std::size_t{16} << 20;  // 16 MB
inline constexpr std::size_t kPictureFileBound = std::size_t{1} << 20;   // 1 MB
inline constexpr std::size_t kPaletteFileBound = 1024;                   // one colour table

struct FileRead {
    bool read = false;        // false: bytes is empty and reason says why
    bool tooLarge = false;    // the file holds more than the bound
    std::uintmax_t size = 0;  // the file's size as the system gives it
    std::string reason;       // why it was not read, fit for "cannot read FILE: reason"
};

// Reads the whole of the regular file at path into bytes, when it holds at most `bound` bytes.
// A directory, a FIFO, a device or a socket is refused without waiting for it; a larger file is
// refused with the bound in the reason ("larger than 1 MB, the most this file may hold").
FileRead ReadBoundedFile(const std::string& path, std::size_t bound, std::string& bytes);

inline constexpr std::size_t kKilobyte = 1024;

// A byte count as the messages and the README give bounds: "32 KB", "4 MB", "1000 bytes".
std::string SizeText(std::size_t bytes);

}  // namespace vexmor

// The palette-file reader given what a user may pick in its Open dialog: no file, a folder, an
// empty, short, long or endless file, a FIFO. It stores what a regular file of at most 1024
// bytes holds and leaves the rest of the colour table alone; anything else changes nothing, and
// it never waits on a file.
#include "frontend/palette_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vexmor {
namespace {

namespace fs = std::filesystem;

uint8_t Before(std::size_t i) { return static_cast<uint8_t>(0xFF - i % 251); }
uint8_t InFile(std::size_t i) { return static_cast<uint8_t>(i * 7); }

class PaletteFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vexmor_palette_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, std::size_t size) {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(InFile(i)));
        return path.string();
    }

    fs::path dir_;
};

TEST_F(PaletteFileTest, StoresWhatTheFileHoldsUpToAWholeTable) {
    struct Case {
        std::string path;
        std::size_t stored;
        std::string reason;  // why nothing was stored
    };
    const std::string fifo = (dir_ / "fifo.pal").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Case cases[] = {
        {(dir_ / "missing.pal").string(), 0, "No such file or directory"},
        {dir_.string(), 0, "Is a directory"},
        {Write("empty.pal", 0), 0, ""},
        {Write("short.pal", 600), 600, ""},
        {Write("whole.pal", 1024), 1024, ""},
        {Write("long.pal", 1025), 0, "larger than 1 KB, the most this file may hold"},
        {"/dev/zero", 0, "it is a device, not a regular file"},
        {fifo, 0, "it is a FIFO, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PaletteFileData data;
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = Before(i);
        std::string reason;
        EXPECT_EQ(ReadPaletteFile(c.path.c_str(), data, &reason), c.stored);
        EXPECT_EQ(reason, c.reason);
        for (std::size_t i = 0; i < data.size(); ++i) {
            const uint8_t expected = i >= c.stored ? Before(i) : InFile(i);
            if (data[i] != expected) {
                ADD_FAILURE() << "byte " << i << " is " << int{data[i]} << ", not "
                              << int{expected};
                break;
            }
        }
    }
}

}  // namespace
}  // namespace vexmor

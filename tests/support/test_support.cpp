/*
 * Implements the shared test helpers: raw writes into the address space, the paths and labels of
 * the build's test cartridges, loading a cartridge and then resetting the machine, and saving the
 * window's picture as an image file.
 */
#include "tests/support/test_support.h"

#include <filesystem>
#include <fstream>

#include "analysis/symbols.h"

namespace vexmor::test {

void Poke(unsigned at, std::initializer_list<uint8_t> bytes) {
    // Masking each index makes a run that passes the end of the address space carry on from its
    // start.
    for (uint8_t b : bytes) AddressSpace[at++ & kAddressMask] = b;
}

std::string CartridgePath(std::string_view stem) {
    return std::string(VEXMOR_TEST_CART_DIR) + "/" + std::string(stem) + ".bin";
}

std::map<std::string, uint16_t> ReadSymbols(std::string_view stem) {
    const std::string path = std::string(VEXMOR_TEST_CART_DIR) + "/" + std::string(stem) + ".sym";
    SymbolTable symbols;
    std::string reason;
    // A failed read marks the test failed but still returns the table's entries.
    EXPECT_TRUE(ReadSymbolFile(path, symbols, reason)) << path << ": " << reason;
    return {symbols.begin(), symbols.end()};
}

uint16_t Symbol(std::string_view stem, std::string_view label) {
    const auto symbols = ReadSymbols(stem);
    const auto it = symbols.find(std::string(label));
    EXPECT_NE(it, symbols.end()) << "no label " << label << " in " << stem;
    // A missing label yields 0 so the caller can carry on after the failure is recorded.
    return it == symbols.end() ? 0 : it->second;
}

void LoadAndReset(std::string_view stem) {
    const CartridgeLoad load = LoadCartridgeImage(CartridgePath(stem));
    // ASSERT_TRUE returns from this function on failure, so a failed load skips the reset.
    ASSERT_TRUE(load.loaded) << CartridgePath(stem) << ": " << load.reason;
    ResetMachine(AddressSpace);
}

std::string FrameBuffer::Save(std::string_view name) const {
    const std::filesystem::path dir(VEXMOR_TEST_OUTPUT_DIR);
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / (std::string(name) + ".pgm");
    std::ofstream out(path, std::ios::binary);
    // Binary PGM header: 320 by 300 pixels, one byte each with a maximum of 255, then the raw
    // bytes.
    out << "P5\n320 300\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()),
              static_cast<std::streamsize>(pixels.size()));
    return path.string();
}

}  // namespace vexmor::test

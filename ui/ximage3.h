// TXImage3: an image control that also owns a fixed number of 8-bit palette bitmaps, with a
// logical palette for each, a table of row pointers for each, and one 256-entry colour table
// the palettes are built from.
//
// Other code writes pixels straight into a bitmap through its row table, one look-up per row.
// The table runs from the bitmap's bottom row upward: entry r is row (height - 1 - r), so the
// frame driver's line counter, which counts 299 down to 1 from the top, indexes it directly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/canvas.h"

namespace vexmor {

class TXImage3 : public platform::Image {
    Q_OBJECT
  public:
    // With three bitmaps.
    explicit TXImage3(QWidget* owner);
    TXImage3(QWidget* owner, int count);
    ~TXImage3() override;

    // Sizes bitmap `index` to the width rounded up to a multiple of 8 and the height rounded up
    // to an even number, and rebuilds its row table, one entry per row, bottom row first.
    void ResizeBmp(int index, int width, int height);
    // Builds logical palette `index` from the red, green and blue of paletteData and gives the
    // bitmap the palette made from it.
    void AssignPalette(int index);
    // Lets the user pick a palette file and reads its first 1024 bytes into paletteData; the
    // bitmaps keep their palettes until AssignPalette.
    void LoadPalette();
    // Turns the canvas's font by `angle` tenths of a degree.
    static void SetFontAngle(platform::Canvas* canvas, int angle);

    int32_t bitmapCount;
    QString paletteFileName;
    std::vector<std::unique_ptr<platform::PaletteBitmap>> bitmaps;
    std::vector<std::unique_ptr<platform::LogicalPalette>> logPalettes;
    std::vector<std::vector<uint8_t*>> rowTables;
    // 256 entries of red, green, blue and a spare byte.
    std::array<uint8_t, 1024> paletteData{};
};

// Offers TXImage3 on the "Samples" page of the component palette.
void Register();

}  // namespace vexmor

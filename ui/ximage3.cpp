#include "ui/ximage3.h"

#include <QFile>

#include "frontend/palette_file.h"
#include "ui/platform.h"

namespace vexmor {

namespace {

constexpr int kDefaultBitmapCount = 3;
constexpr std::size_t kUnfilledRowTable = 8;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

}  // namespace

TXImage3::TXImage3(QWidget* owner) : TXImage3(owner, kDefaultBitmapCount) {}

TXImage3::TXImage3(QWidget* owner, int count) : platform::Image(owner), bitmapCount(count) {
    for (int i = 0; i < bitmapCount; ++i) {
        bitmaps.push_back(std::make_unique<platform::PaletteBitmap>());
        rowTables.emplace_back(kUnfilledRowTable, nullptr);
        logPalettes.push_back(std::make_unique<platform::LogicalPalette>());
        bitmaps.back()->SetPalette(platform::CreatePalette(*logPalettes.back()));
    }
}

TXImage3::~TXImage3() = default;

void TXImage3::ResizeBmp(int index, int width, int height) {
    platform::PaletteBitmap& bitmap = *bitmaps[At(index)];
    bitmap.SetWidth((width + 7) & ~7);
    bitmap.SetHeight((height + 1) & ~1);
    const int rows = bitmap.Height();
    std::vector<uint8_t*>& table = rowTables[At(index)];
    table.assign(At(rows), nullptr);
    for (int r = 0; r < rows; ++r) table[At(r)] = bitmap.ScanLine(rows - 1 - r);
}

void TXImage3::AssignPalette(int index) {
    platform::LogicalPalette& record = *logPalettes[At(index)];
    for (std::size_t i = 0; i < record.entries.size(); ++i)
        record.entries[i] = {paletteData[4 * i], paletteData[4 * i + 1], paletteData[4 * i + 2], 0};
    bitmaps[At(index)]->SetPalette(platform::CreatePalette(record));
}

void TXImage3::LoadPalette() {
    platform::OpenDialog dialog(this);
    dialog.Title = QStringLiteral("Open Palette File");
    dialog.Filter = QStringLiteral("Palette files (*.pal)|*.PAL");
    dialog.FileName = paletteFileName.isEmpty() ? QStringLiteral("color1.pal") : paletteFileName;
    if (!dialog.Execute()) return;
    paletteFileName = dialog.FileName;
    ReadPaletteFile(QFile::encodeName(paletteFileName).constData(), paletteData);
}

void TXImage3::SetFontAngle(platform::Canvas* canvas, int angle) {
    platform::LogicalFont font = canvas->font.Handle();
    font.escapement = angle;
    font.orientation = angle;
    font.outputPrecision = platform::kOutputTrueTypeOnly;
    canvas->font.SetHandle(font);
}

void Register() {
    platform::RegisterComponent(QStringLiteral("Samples"), QStringLiteral("TXImage3"),
                                [](QWidget* owner) { return new TXImage3(owner); });
}

}  // namespace vexmor

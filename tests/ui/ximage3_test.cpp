// The TXImage3 control and the canvas under it: bitmaps with bottom-up row tables, palettes
// built from the colour table, the palette file reader, the font angle and registration.
#include "ui/ximage3.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "tests/ui/window_test_main.h"
#include "ui/platform.h"

namespace vexmor {

class XImage3Test : public QObject {
    Q_OBJECT

  private:
    QWidget owner_;
    QTemporaryDir files_;
    struct Shown {
        QString title;
        QString filter;
        QString fileName;
    };
    std::vector<Shown> shown_;
    QStringList answers_;

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = files_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return path;
    }

  private slots:
    void init() {
        shown_.clear();
        answers_.clear();
        platform::Platform.executeOpenDialog = [this](platform::OpenDialog& dialog) {
            shown_.push_back({dialog.Title, dialog.Filter, dialog.FileName});
            if (answers_.isEmpty()) return false;
            dialog.FileName = answers_.takeFirst();
            return !dialog.FileName.isEmpty();
        };
    }
    void cleanup() { platform::Platform = platform::SystemServices(); }

    void constructorsMakeTheirBitmaps() {
        TXImage3 three(&owner_);
        TXImage3 five(&owner_, 5);
        for (TXImage3* image : {&three, &five}) {
            QCOMPARE(static_cast<int>(image->bitmaps.size()), image->bitmapCount);
            QCOMPARE(static_cast<int>(image->rowTables.size()), image->bitmapCount);
            QCOMPARE(static_cast<int>(image->logPalettes.size()), image->bitmapCount);
            QVERIFY(image->paletteFileName.isEmpty());
            for (const auto& record : image->logPalettes) {
                QCOMPARE(record->version, uint16_t{0x0300});
                QCOMPARE(record->entryCount, uint16_t{256});
            }
            for (const auto& table : image->rowTables) QCOMPARE(table.size(), std::size_t{8});
        }
        QCOMPARE(three.bitmapCount, 3);
        QCOMPARE(five.bitmapCount, 5);
    }

    void resizeRoundsAndBuildsTheTableBottomUp_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bitmapWidth");
        QTest::addColumn<int>("bitmapHeight");
        QTest::newRow("the picture") << 320 << 300 << 320 << 300;
        QTest::newRow("rounded up") << 317 << 299 << 320 << 300;
        QTest::newRow("one pixel") << 1 << 1 << 8 << 2;
        QTest::newRow("a multiple of 8 plus one") << 9 << 4 << 16 << 4;
    }
    void resizeRoundsAndBuildsTheTableBottomUp() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bitmapWidth);
        QFETCH(int, bitmapHeight);
        TXImage3 image(&owner_);
        image.ResizeBmp(1, width, height);
        const platform::PaletteBitmap& bitmap = *image.bitmaps[1];
        QCOMPARE(bitmap.Width(), bitmapWidth);
        QCOMPARE(bitmap.Height(), bitmapHeight);
        const std::vector<uint8_t*>& table = image.rowTables[1];
        QCOMPARE(static_cast<int>(table.size()), bitmapHeight);
        for (int r = 0; r < bitmapHeight; ++r)
            QCOMPARE(table[static_cast<std::size_t>(r)], bitmap.ScanLine(bitmapHeight - 1 - r));
        QCOMPARE(image.rowTables[0].size(), std::size_t{8});  // the other bitmaps are untouched
    }

    void rowPointersWriteThePictureAndStayPut() {
        TXImage3 image(&owner_);
        image.resize(320, 300);
        image.paletteData[4 * 0x1E + 0] = 0xFC;
        image.paletteData[4 * 0x1E + 1] = 0xFC;
        image.paletteData[4 * 0x1E + 2] = 0x98;
        image.AssignPalette(0);
        image.ResizeBmp(0, 320, 300);
        const std::vector<uint8_t*> before = image.rowTables[0];
        uint8_t* const* data = image.rowTables[0].data();

        // Entry 299 is the top row; entry 1 the row above the bottom one.
        image.rowTables[0][299][10] = 0x1E;
        image.rowTables[0][1][319] = 0x1E;
        image.GetCanvas().Draw(0, 0, *image.bitmaps[0]);
        QCOMPARE(image.GetCanvas().Pixel(10, 0), qRgb(0xFC, 0xFC, 0x98));
        QCOMPARE(image.GetCanvas().Pixel(319, 298), qRgb(0xFC, 0xFC, 0x98));
        QCOMPARE(image.GetCanvas().Pixel(11, 0), qRgb(0, 0, 0));

        // Drawing, repainting and a new palette move nothing; a resize rebuilds the table.
        image.GetCanvas().StretchDraw({0, 0, 160, 150}, *image.bitmaps[0]);
        image.AssignPalette(0);
        image.repaint();
        QCOMPARE(image.rowTables[0], before);
        QCOMPARE(image.rowTables[0].data(), data);
        image.rowTables[0][5] = nullptr;
        image.ResizeBmp(0, 320, 300);
        QCOMPARE(image.rowTables[0], before);
    }

    void assignPaletteTakesRedGreenBlueOnly() {
        TXImage3 image(&owner_);
        image.paletteData[20] = 255;
        image.paletteData[23] = 99;
        image.AssignPalette(0);
        const platform::PaletteEntry entry = image.logPalettes[0]->entries[5];
        QCOMPARE(entry.red, uint8_t{255});
        QCOMPARE(entry.green, uint8_t{0});
        QCOMPARE(entry.blue, uint8_t{0});
        QCOMPARE(entry.flags, uint8_t{0});
        QCOMPARE(image.bitmaps[0]->GetPalette()[5], qRgb(255, 0, 0));
        const platform::Palette first = image.bitmaps[0]->GetPalette();
        image.paletteData[23] = 7;
        image.paletteData[3] = 200;
        image.AssignPalette(0);
        QVERIFY(image.bitmaps[0]->GetPalette() == first);
        QCOMPARE(image.bitmaps[1]->GetPalette()[5], qRgb(0, 0, 0));  // only bitmap 0
    }

    void loadPaletteShowsItsDialogAndReadsTheFile() {
        TXImage3 image(&owner_);
        QByteArray bytes(1024, '\0');
        bytes[20] = char(255);
        bytes[23] = 99;
        const QString path = WriteFile(QStringLiteral("red5.pal"), bytes);
        answers_ << path;
        image.LoadPalette();
        answers_ << QString();
        image.LoadPalette();

        QCOMPARE(shown_.size(), std::size_t{2});
        QCOMPARE(shown_[0].title, QStringLiteral("Open Palette File"));
        QCOMPARE(shown_[0].filter, QStringLiteral("Palette files (*.pal)|*.PAL"));
        QCOMPARE(shown_[0].fileName, QStringLiteral("color1.pal"));
        QCOMPARE(shown_[1].fileName, path);
        QCOMPARE(image.paletteFileName, path);  // a cancel keeps the chosen file
        QCOMPARE(image.paletteData[23], uint8_t{99});
        QCOMPARE(image.bitmaps[0]->GetPalette()[5], qRgb(0, 0, 0));  // not applied yet
        image.AssignPalette(0);
        QCOMPARE(image.bitmaps[0]->GetPalette()[5], qRgb(255, 0, 0));
    }

    void shortMissingAndLongFiles_data() {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("bytesChanged");
        QTest::newRow("600 bytes: entries 0 to 149") << 600 << 600;
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("missing") << -1 << 0;
        QTest::newRow("longer than 1024 bytes: refused") << 1500 << 0;
    }
    void shortMissingAndLongFiles() {
        QFETCH(int, fileSize);
        QFETCH(int, bytesChanged);
        TXImage3 image(&owner_);
        image.paletteData.fill(0xAA);
        const QString path = fileSize < 0 ? files_.filePath(QStringLiteral("none.pal"))
                                          : WriteFile(QStringLiteral("p%1.pal").arg(fileSize),
                                                      QByteArray(fileSize, '\x11'));
        answers_ << path;
        image.LoadPalette();
        QCOMPARE(image.paletteFileName, path);
        for (int i = 0; i < 1024; ++i)
            QCOMPARE(image.paletteData[static_cast<std::size_t>(i)],
                     uint8_t{i < bytesChanged ? uint8_t{0x11} : uint8_t{0xAA}});
    }

    void cancelChangesNothing() {
        TXImage3 image(&owner_);
        image.paletteData.fill(0x5A);
        image.LoadPalette();
        QCOMPARE(shown_.size(), std::size_t{1});
        QVERIFY(image.paletteFileName.isEmpty());
        QCOMPARE(image.paletteData[0], uint8_t{0x5A});
        QCOMPARE(image.paletteData[1023], uint8_t{0x5A});
    }

    void fontAngleTurnsTheText() {
        TXImage3 image(&owner_);
        image.resize(120, 120);
        platform::Canvas& canvas = image.GetCanvas();
        const auto inkExtent = [&canvas] {
            int left = 1000, right = -1, top = 1000, bottom = -1;
            for (int y = 0; y < canvas.Height(); ++y)
                for (int x = 0; x < canvas.Width(); ++x)
                    if (qAlpha(canvas.Pixel(x, y)) != 0 &&
                        canvas.Pixel(x, y) != qRgb(255, 255, 255)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            return QSize(right - left + 1, bottom - top + 1);
        };
        canvas.brush.color = qRgb(255, 255, 255);
        canvas.FillRect({0, 0, 120, 120});
        canvas.TextOut(10, 10, QStringLiteral("WWWWWW"));
        const QSize level = inkExtent();
        QVERIFY2(level.width() > 2 * level.height(), "level text is wide");

        TXImage3::SetFontAngle(&canvas, 900);
        QCOMPARE(canvas.font.Handle().escapement, 900);
        QCOMPARE(canvas.font.Handle().orientation, 900);
        QCOMPARE(canvas.font.Handle().outputPrecision, platform::kOutputTrueTypeOnly);
        canvas.FillRect({0, 0, 120, 120});
        canvas.TextOut(20, 110, QStringLiteral("WWWWWW"));
        const QSize turned = inkExtent();
        QVERIFY2(turned.height() > 2 * turned.width(), "text at 90 degrees runs upward");
    }

    void registerOffersTheControlOnTheSamplesPage() {
        Register();
        Register();
        const std::vector<platform::RegisteredComponent> samples =
            platform::ComponentsOnPage(QStringLiteral("Samples"));
        QCOMPARE(samples.size(), std::size_t{1});
        QCOMPARE(samples[0].className, QStringLiteral("TXImage3"));
        std::unique_ptr<QWidget> made(samples[0].create(&owner_));
        auto* image = qobject_cast<TXImage3*>(made.get());
        QVERIFY(image != nullptr);
        QCOMPARE(image->bitmapCount, 3);
        QVERIFY(platform::ComponentsOnPage(QStringLiteral("Standard")).empty());
    }

    void canvasStretchesCopiesAndDrawsLines() {
        platform::Image image(&owner_);
        image.resize(8, 8);
        platform::Canvas& canvas = image.GetCanvas();
        canvas.brush.color = qRgb(0, 0, 255);
        canvas.FillRect({0, 0, 8, 8});
        platform::PaletteBitmap bitmap;
        bitmap.SetWidth(2);
        bitmap.SetHeight(2);
        platform::Palette palette{};
        palette[1] = qRgb(255, 0, 0);
        palette[2] = qRgb(0, 255, 0);
        bitmap.SetPalette(palette);
        bitmap.ScanLine(0)[0] = 1;
        bitmap.ScanLine(0)[1] = 2;
        bitmap.ScanLine(1)[0] = 2;
        bitmap.ScanLine(1)[1] = 1;
        canvas.StretchDraw({0, 0, 4, 4}, bitmap);
        QCOMPARE(canvas.Pixel(1, 1), qRgb(255, 0, 0));
        QCOMPARE(canvas.Pixel(2, 1), qRgb(0, 255, 0));
        QCOMPARE(canvas.Pixel(1, 3), qRgb(0, 255, 0));
        QCOMPARE(canvas.Pixel(3, 3), qRgb(255, 0, 0));
        QCOMPARE(canvas.Pixel(4, 4), qRgb(0, 0, 255));

        platform::Image target(&owner_);
        target.resize(8, 8);
        platform::Canvas& to = target.GetCanvas();
        to.brush.color = qRgb(0, 0, 0);
        to.FillRect({0, 0, 8, 8});
        // Source pixels -2..5 doubled: the two beyond the left and top edges stay black.
        to.CopyRect({0, 0, 8, 8}, canvas, {-2, -2, 2, 2});
        QCOMPARE(to.Pixel(3, 3), qRgb(0, 0, 0));
        QCOMPARE(to.Pixel(4, 4), qRgb(255, 0, 0));
        QCOMPARE(to.Pixel(7, 7), qRgb(255, 0, 0));

        to.pen.color = qRgb(255, 255, 255);
        to.MoveTo(1, 0);
        to.LineTo(1, 5);
        QCOMPARE(to.Pixel(1, 0), qRgb(255, 255, 255));
        QCOMPARE(to.Pixel(1, 4), qRgb(255, 255, 255));
        QCOMPARE(to.Pixel(1, 5), qRgb(0, 0, 0));  // the end point is not drawn
    }
};

}  // namespace vexmor

VEXMOR_WINDOW_TEST(XImage3Test);
#include "ximage3_test.moc"

// Drawing services of the window layer: rectangles, 8-bit palette bitmaps whose rows are plain
// memory, logical palettes and fonts, and the canvas that draws them onto an image control.
//
// A palette bitmap owns its pixel storage outright, so the row pointers handed to the frame
// driver stay valid until the bitmap's size changes; drawing a bitmap reads that storage and
// never copies, shares or moves it.
#pragma once

#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

namespace vexmor::platform {

// A rectangle by its edges; right and bottom are one past the last pixel.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// One entry of a logical palette.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
};

// The record a palette is created from: a version word, an entry count and the entries, 1028
// bytes in all.
struct LogicalPalette {
    uint16_t version = 0x0300;
    uint16_t entryCount = 256;
    std::array<PaletteEntry, 256> entries{};
};
static_assert(sizeof(LogicalPalette) == 1028);

// A palette as a bitmap uses it: the colour of each of the 256 indices.
using Palette = std::array<QRgb, 256>;
Palette CreatePalette(const LogicalPalette& record);

// A bitmap of one byte a pixel, each a palette index. Rows lie top to bottom, each padded to
// a multiple of four bytes. A change of width or height gives the bitmap new storage (keeping
// the pixels that both sizes share); nothing else does.
class PaletteBitmap {
  public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width) { Reshape(width, height_); }
    void SetHeight(int height) { Reshape(width_, height); }
    const Palette& GetPalette() const { return palette_; }
    void SetPalette(const Palette& palette) { palette_ = palette; }
    // The first byte of a row, row 0 at the top.
    uint8_t* ScanLine(int row) { return pixels_.data() + Offset(row); }
    const uint8_t* ScanLine(int row) const { return pixels_.data() + Offset(row); }
    QRgb ColourAt(int x, int y) const { return palette_[ScanLine(y)[x]]; }

  private:
    void Reshape(int width, int height);
    std::size_t Offset(int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride_);
    }

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<uint8_t> pixels_;
    Palette palette_{};
};

// A font as the window system describes it; a negative height is a pixel height, and the
// escapement and orientation are tenths of a degree, counter-clockwise.
struct LogicalFont {
    QString faceName = QStringLiteral("MS Sans Serif");
    int height = -11;
    int weight = 400;
    bool italic = false;
    int escapement = 0;
    int orientation = 0;
    uint8_t outputPrecision = 0;
};
inline constexpr uint8_t kOutputTrueTypeOnly = 7;

// The font a canvas writes with, reached through its handle.
class CanvasFont {
  public:
    const LogicalFont& Handle() const { return handle_; }
    void SetHandle(const LogicalFont& font) { handle_ = font; }
    QRgb color = qRgb(0, 0, 0);

  private:
    LogicalFont handle_;
};

// Drawing onto an image control's picture. Copies and stretches pick the nearest source pixel,
// so an enlarged picture shows sharp squares.
class Canvas {
  public:
    Canvas(QImage& surface, QWidget& owner) : surface_(surface), owner_(owner) {}

    struct Brush {
        QRgb color = qRgb(255, 255, 255);
    } brush;
    struct Pen {
        QRgb color = qRgb(0, 0, 0);
        int width = 1;
    } pen;
    CanvasFont font;

    void FillRect(const Rect& rect);
    // Halves the colours of `rect` towards a middle grey, so that even black shows it dimmed.
    void Dim(const Rect& rect);
    void Draw(int x, int y, const PaletteBitmap& bitmap);
    void StretchDraw(const Rect& rect, const PaletteBitmap& bitmap);
    // Copies the source canvas's rectangle `from` stretched onto `to`; the parts of `from` that
    // lie outside the source picture leave their part of `to` as it was.
    void CopyRect(const Rect& to, const Canvas& source, const Rect& from);
    void MoveTo(int x, int y);
    // A line from the pen position up to, not including, (x, y), which becomes the position.
    void LineTo(int x, int y);
    // Text whose top left corner is at (x, y), turned by the font's escapement.
    void TextOut(int x, int y, const QString& text);

    int Width() const { return surface_.width(); }
    int Height() const { return surface_.height(); }
    QRgb Pixel(int x, int y) const { return surface_.pixel(x, y); }

  private:
    template <typename Sample>
    void Stretch(const Rect& to, const Rect& from, Sample sample);
    void FillPenDot(int left, int top);

    QImage& surface_;
    QWidget& owner_;
    std::vector<int> columns_;  // source column of each destination column, kept for reuse
    int penX_ = 0;
    int penY_ = 0;
};

// An image control: a picture of the control's size, drawn through its canvas and shown as it
// stands. It reports the mouse in its own pixels.
class Image : public QWidget {
    Q_OBJECT
  public:
    explicit Image(QWidget* parent);
    // The canvas of a picture as large as the control is now; a resized control keeps what its
    // picture showed where both sizes overlap.
    Canvas& GetCanvas();

  signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void FitSurface();

    QImage surface_;
    Canvas canvas_;
};

// A sunken frame drawn round a group of controls; it takes no input.
class Bevel : public QWidget {
  public:
    explicit Bevel(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A panel with a lowered outer and a raised inner bevel.
class Panel : public QWidget {
  public:
    explicit Panel(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A one-line label that grows to show its whole caption and never shrinks below the width it
// was laid out with.
class Label : public QLabel {
  public:
    Label(QWidget* parent, const QRect& bounds, const QString& caption);
    void SetCaption(const QString& caption);

  private:
    int layoutWidth_;
};

}  // namespace vexmor::platform

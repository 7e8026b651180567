/*
 * Implements the window layer's drawing: palette creation, resizing of palette bitmaps, the canvas
 * operations, and the small widgets that host or frame them. The drawing calls clip to the
 * surface, write into the QImage the canvas refers to, and then ask the owning widget to repaint.
 * That QImage is the Image control's own member, which the control resizes lazily before it is
 * drawn on or painted.
 */
#include "ui/canvas.h"

#include <qdrawutil.h>

#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace vexmor::platform {

// Entries past entryCount, or past 256, stay zero, which is fully transparent black; the flags
// byte is not used.
Palette CreatePalette(const LogicalPalette& record) {
    Palette palette{};
    const std::size_t count = std::min<std::size_t>(record.entryCount, palette.size());
    for (std::size_t i = 0; i < count; ++i) {
        const PaletteEntry& e = record.entries[i];
        palette[i] = qRgb(e.red, e.green, e.blue);
    }
    return palette;
}

// Negative sizes become 0, and an unchanged size returns before reallocating. The stride rounds
// the width up to a multiple of four: 30 gives 32, 33 gives 36. The shared rows are copied while
// stride_ still holds the old stride, which ScanLine needs to find them. New pixels are index 0.
void PaletteBitmap::Reshape(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    const int stride = (width + 3) & ~3;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(stride) *
                                static_cast<std::size_t>(height));
    const int keepRows = std::min(height, height_);
    const auto keepBytes = static_cast<std::size_t>(std::min(width, width_));
    for (int row = 0; row < keepRows; ++row)
        std::copy_n(
            ScanLine(row), keepBytes,
            pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride));
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    stride_ = stride;
}

namespace {

QRgb* SurfaceRow(QImage& surface, int y) { return reinterpret_cast<QRgb*>(surface.scanLine(y)); }

}  // namespace

// Nearest neighbour: pixel d of `to` shows pixel from.left + d * from.Width() / to.Width() of
// the source, and likewise down the rows.
template <typename Sample>
void Canvas::Stretch(const Rect& to, const Rect& from, Sample sample) {
    // An empty destination or source draws nothing and asks for no repaint.
    if (to.Width() <= 0 || to.Height() <= 0 || from.Width() <= 0 || from.Height() <= 0) return;
    const int left = std::max(to.left, 0);
    const int right = std::min(to.right, surface_.width());
    const int top = std::max(to.top, 0);
    const int bottom = std::min(to.bottom, surface_.height());
    for (int y = top; y < bottom; ++y) {
        // Source coordinates come from the unclipped `to`, so clipping does not shift the picture:
        // with `to` 64 wide and `from` 32 wide, destination column 5 reads from.left + 5 * 32 / 64
        // = from.left + 2.
        const int sy = from.top + (y - to.top) * from.Height() / to.Height();
        QRgb* row = SurfaceRow(surface_, y);
        for (int x = left; x < right; ++x) {
            const int sx = from.left + (x - to.left) * from.Width() / to.Width();
            if (const std::optional<QRgb> colour = sample(sx, sy)) row[x] = *colour;
        }
    }
    owner_.update();
}

void Canvas::FillRect(const Rect& rect) {
    const QRgb colour = brush.color;
    // The sample ignores its coordinates, so every clipped pixel gets the brush colour.
    Stretch(rect, rect, [colour](int, int) { return std::optional<QRgb>(colour); });
}

void Canvas::Dim(const Rect& rect) {
    const int left = std::max(rect.left, 0);
    const int right = std::min(rect.right, surface_.width());
    // Each channel is halved and 0x30 added: 0x00 becomes 0x30 and 0xFF becomes 0x7F + 0x30 =
    // 0xAF, so no channel carries into the next. Alpha is forced opaque.
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, surface_.height()); ++y) {
        QRgb* row = SurfaceRow(surface_, y);
        for (int x = left; x < right; ++x)
            row[x] = 0xFF000000u | (((row[x] >> 1) & 0x7F7F7Fu) + 0x303030u);
    }
    owner_.update();
}

void Canvas::Draw(int x, int y, const PaletteBitmap& bitmap) {
    StretchDraw({x, y, x + bitmap.Width(), y + bitmap.Height()}, bitmap);
}

// The frame is drawn this way once a pass, so the loop looks up each row and the column map
// once and converts a pixel with one palette look-up.
void Canvas::StretchDraw(const Rect& rect, const PaletteBitmap& bitmap) {
    if (rect.Width() <= 0 || rect.Height() <= 0 || bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return;
    const int left = std::max(rect.left, 0);
    const int right = std::min(rect.right, surface_.width());
    const int top = std::max(rect.top, 0);
    const int bottom = std::min(rect.bottom, surface_.height());
    if (left >= right) return;
    // A member vector, so its storage is reused between calls. Columns are measured from the
    // unclipped rect.left, as in Stretch.
    columns_.resize(static_cast<std::size_t>(right - left));
    for (int x = left; x < right; ++x)
        columns_[static_cast<std::size_t>(x - left)] =
            (x - rect.left) * bitmap.Width() / rect.Width();
    const QRgb* colours = bitmap.GetPalette().data();
    const int* columns = columns_.data();
    const int width = right - left;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* source = bitmap.ScanLine((y - rect.top) * bitmap.Height() / rect.Height());
        QRgb* row = SurfaceRow(surface_, y) + left;
        for (int x = 0; x < width; ++x) row[x] = colours[source[columns[x]]];
    }
    owner_.update();
}

void Canvas::CopyRect(const Rect& to, const Canvas& source, const Rect& from) {
    Stretch(to, from, [&source](int x, int y) -> std::optional<QRgb> {
        if (x < 0 || y < 0 || x >= source.Width() || y >= source.Height()) return std::nullopt;
        return source.surface_.pixel(x, y);
    });
}

void Canvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void Canvas::LineTo(int x, int y) {
    // Bresenham from the pen position, leaving out the end point as the window system does.
    const int dx = std::abs(x - penX_);
    const int dy = -std::abs(y - penY_);
    const int sx = penX_ < x ? 1 : -1;
    const int sy = penY_ < y ? 1 : -1;
    // half centres the dot on the line: a width of 3 gives half 1, so each dot covers the point
    // and one pixel either side; widths 1 and 2 give half 0.
    const int half = (pen.width - 1) / 2;
    int error = dx + dy;
    int cx = penX_;
    int cy = penY_;
    // A step in x comes when twice the error reaches dy, and in y when it is at most dx; both at
    // once is a diagonal step. The loop ends on reaching (x, y) before drawing it, so with the pen
    // already there nothing is drawn.
    while (cx != x || cy != y) {
        FillPenDot(cx - half, cy - half);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            cx += sx;
        }
        if (twice <= dx) {
            error += dx;
            cy += sy;
        }
    }
    MoveTo(x, y);
    owner_.update();
}

void Canvas::FillPenDot(int left, int top) {
    // A width below 1 still paints one pixel. No repaint is requested here; LineTo asks once the
    // whole line is drawn.
    const int width = std::max(pen.width, 1);
    for (int y = std::max(top, 0); y < std::min(top + width, surface_.height()); ++y) {
        QRgb* row = SurfaceRow(surface_, y);
        for (int x = std::max(left, 0); x < std::min(left + width, surface_.width()); ++x)
            row[x] = pen.color;
    }
}

void Canvas::TextOut(int x, int y, const QString& text) {
    // The height is used as a pixel size whatever its sign, at least 1, and the weight is clamped
    // to 100 to 900 to fit QFont::Weight.
    const LogicalFont& handle = font.Handle();
    QFont qfont(handle.faceName);
    qfont.setStyleHint(QFont::SansSerif);
    qfont.setPixelSize(std::max(std::abs(handle.height), 1));
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(handle.weight, 100, 900)));
    qfont.setItalic(handle.italic);
    if (handle.outputPrecision == kOutputTrueTypeOnly) qfont.setStyleStrategy(QFont::PreferOutline);
    QPainter painter(&surface_);
    painter.setFont(qfont);
    painter.setPen(QColor::fromRgb(font.color));
    painter.translate(x, y);
    // Escapement is counter-clockwise, while QPainter turns clockwise with y pointing down; hence
    // the negated tenths, so 900 turns the text 90 degrees upward.
    painter.rotate(-handle.escapement / 10.0);
    // Drawing at the ascent puts the baseline below (x, y), so (x, y) is the text's top left.
    painter.drawText(0, QFontMetrics(qfont).ascent(), text);
    owner_.update();
}

// surface_ is declared before canvas_, so it exists when the canvas takes a reference to it.
// FitSurface assigns into that same object, so the reference stays valid for the control's life.
Image::Image(QWidget* parent)
    : QWidget(parent),
      surface_(1, 1, QImage::Format_ARGB32_Premultiplied),
      canvas_(surface_, *this) {
    surface_.fill(Qt::transparent);
    setMouseTracking(true);
}

Canvas& Image::GetCanvas() {
    FitSurface();
    return canvas_;
}

// A hidden control is resized without a resize event, so the picture follows the size whenever
// it is drawn on or shown.
void Image::FitSurface() {
    if (surface_.size() == size()) return;
    // The old picture is drawn at the top left of the transparent new one, so a larger control
    // shows it in its corner and a smaller one crops it.
    QImage resized(size(), QImage::Format_ARGB32_Premultiplied);
    resized.fill(Qt::transparent);
    QPainter(&resized).drawImage(0, 0, surface_);
    surface_ = resized;
}

void Image::paintEvent(QPaintEvent*) {
    FitSurface();
    QPainter(this).drawImage(0, 0, surface_);
}

void Image::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void Image::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseMove(event->modifiers(), at.x(), at.y());
}

// Ignoring the mouse lets clicks reach the controls the frame surrounds.
Bevel::Bevel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void Bevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    qDrawShadeRect(&painter, rect(), palette(), true, 1, 0);
}

Panel::Panel(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
    qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
}

Label::Label(QWidget* parent, const QRect& bounds, const QString& caption)
    : QLabel(parent), layoutWidth_(bounds.width()) {
    setTextFormat(Qt::PlainText);
    setGeometry(bounds);
    SetCaption(caption);
}

void Label::SetCaption(const QString& caption) {
    setText(caption);
    // Only the width changes, to the larger of the laid-out width and the width the new text asks
    // for.
    resize(std::max(layoutWidth_, sizeHint().width()), height());
}

}  // namespace vexmor::platform
